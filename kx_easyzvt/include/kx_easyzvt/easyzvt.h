#pragma once
// The application's one handle on easyZVT: the last known input and output parameters, writing changed
// inputs to the registry, starting easyZVT through the shell, and the activity watch that tells listeners
// when a job has begun and when it has ended. Without an installed easyZVT a job is simulated: nothing is
// launched and the watch reports the end on its fifth poll.

#include "kx_easyzvt/easyzvt_activity_aware.h"
#include "kx_easyzvt/easyzvt_fields.h"
#include "kx_easyzvt/easyzvt_reginput.h"
#include "kx_easyzvt/easyzvt_regoutput.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kx::plugin {
class KxBinaryMessenger;
}

namespace kx::easyzvt {
class LaunchedProgram;
}

// What KxEasyzvt::start did.
struct KxEasyzvtStart
{
    enum class Outcome
    {
        launched,       // the program was started; the watch waits for its job
        simulated,      // not installed: nothing was launched, the watch ends the job on its fifth poll
        failed,         // the program could not be started (missing, not executable, refused)
        alreadyRunning, // the easyZVT we launched earlier still runs; nothing new was launched
    };
    Outcome outcome = Outcome::failed;
    QString path;
    QString error; // for failed: what the system said
};

// The answer of KxEasyzvt::platformVersion: the text, or what the channel reported instead.
struct KxPlatformVersion
{
    std::optional<QString> version;
    QString error; // e.g. "notImplemented" or "missing-plugin: No plug-in answered on the channel kx_easyzvt"
};

class KxEasyzvt : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds pollInterval{500};
    // How long a started easyZVT may show no activity flag before the dashboard says so. A job whose
    // program we know ends only with that program; one handed over without a process is given up then.
    static constexpr std::chrono::seconds startTimeout{60};
    // How long "Aktiv" may stand at 1 with no easyZVT program running before it counts as left over.
    static constexpr std::chrono::seconds staleActivityAfter{10};

    explicit KxEasyzvt(QObject* parent = nullptr);
    // For tests only: a shorter activity watch, so that simulated and stand-in jobs end in milliseconds.
    KxEasyzvt(std::chrono::milliseconds testPollInterval, QObject* parent);
    ~KxEasyzvt() override;

    // Reads the 38 input values; a result that differs from the last one replaces it and emits changed().
    void readRegInput();
    // Reads the 48 output values. False when they equal the current record; otherwise the record is
    // replaced, changed() is emitted and the result is true.
    bool readRegOutput();
    // Writes the values of `input` that differ from the registry as it stands (easyZVT's own values that the
    // caller left as read stay untouched), then keeps `input` and emits changed(). Nothing is written or
    // told when the registry already holds `input`.
    // A number a REG_DWORD cannot hold (the -1 of a missing value, say) is never written: it is left as it is.
    void updateRegInput(kx::easyzvt::EasyZvtRegInput input);
    // Writes the one input value `field` with `value` (in the field's registry form), and nothing else: the
    // other values are read afresh, never written back from an older copy. Nothing is written when the
    // registry holds that value already, or when `value` is not of the field's kind or is a number that a
    // REG_DWORD cannot hold. Emits changed() when the record differs from the last one known.
    void updateRegInputValue(const kx::easyzvt::EasyZvtField<kx::easyzvt::EasyZvtRegInput>& field,
                             const kx::easyzvt::EasyZvtValue& value);

    kx::easyzvt::EasyZvtRegInput regInputCopy() const;
    // Replaced, never changed in place: a reader may keep an old record. Never null.
    std::shared_ptr<const kx::easyzvt::EasyZvtRegOutput> regOutput() const { return _regOutput; }

    // Both "START" and "START_UPDATE" hold a path.
    bool easyZvtInstalled() const;
    // True while a start waits for easyZVT; otherwise the registry flag "Aktiv".
    bool active() const;

    // Opens "START_UPDATE" when installed, starts the watch and tells the activity listeners at once. A
    // program that cannot be started, or an earlier one of ours that still runs, starts no job: nothing is
    // watched and no listener is told.
    KxEasyzvtStart start();
    // Starts the 500 ms activity watch unless it runs already.
    void notifyWhenInactive();
    // Stops the watch without reporting an end; emits changed() and watchCancelled().
    void cancelNotifyWhenInactive();

    // The latest job: "Aktiv" was seen at 1 while it ran; it was only simulated.
    bool jobSeenActive() const { return _seenActive; }
    bool jobSimulated() const { return _simulatedJob || _lastJobSimulated; }
    // The easyZVT that start() launched is still running.
    bool launchedProgramRunning() const;
    // How long the launched easyZVT has run without beginning its job, once that is startTimeout or more.
    std::optional<std::chrono::seconds> overdueStart() const;
    // "Aktiv" has stood at 1 for staleActivityAfter while watched, and no easyZVT program is running.
    bool activityStale() const { return _activityStale; }
    // Sets "Aktiv" to 0 after the operator confirmed that easyZVT is not running; the watch then ends.
    void resetActivity();

    // Listeners are told in the order they were added; adding one twice keeps one entry.
    void addActivityAwareListener(KxEasyzvtActivityAware* listener);
    void removeActivityAwareListener(KxEasyzvtActivityAware* listener);

    // CurrentBuildNumber of Windows; -1 when it is missing or not a plain decimal number.
    static std::int64_t windowsBuildNumber();
    // Asks the plug-in on the channel "kx_easyzvt" with "getPlatformVersion" ("Windows 10+", "Windows 8" …).
    // A null answer is the empty text; a missing plug-in, an error or not implemented come back as an error.
    // The messenger is the plug-in host's own long-lived object, so it comes as a pointer rather than a copy;
    // the task touches it only before it first waits, never after resuming.
    static QCoro::Task<KxPlatformVersion> platformVersion(kx::plugin::KxBinaryMessenger* messenger);

signals:
    void changed();
    // The watch was stopped without an end being reported.
    void watchCancelled();

private:
    void _notifyInactivity();
    void _endJob();
    void _followActivityFlag(bool active);
    kx::easyzvt::EasyZvtRegInput _readRegInput() const;
    kx::easyzvt::EasyZvtRegOutput _readRegOutput() const;
    template <typename Notify> void _tellActivityListeners(Notify notify);

    kx::easyzvt::EasyZvtRegInput _regInput;
    std::shared_ptr<const kx::easyzvt::EasyZvtRegOutput> _regOutput;
    QTimer _timer;
    std::vector<KxEasyzvtActivityAware*> _activityAwareListeners;
    bool _startPending = false;
    int _simulationTicks = 0;
    // What the outputs held when the job was started, and when: a job that ends between two polls is
    // never seen active, but its results show, and a start that never shows activity is given up.
    kx::easyzvt::EasyZvtRegOutput _outputAtStart;
    std::chrono::steady_clock::time_point _startedAt;
    std::unique_ptr<kx::easyzvt::LaunchedProgram> _program;
    bool _simulatedJob = false;
    bool _lastJobSimulated = false;
    bool _seenActive = false;
    std::optional<std::chrono::seconds> _overdue;
    // Since when the polls have read "Aktiv" at 1 without a break.
    std::optional<std::chrono::steady_clock::time_point> _activeSince;
    bool _activityStale = false;
};
