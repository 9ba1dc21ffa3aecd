/*
 * Runs easyZVT jobs through registry values: it caches the input and output records, starts the
 * program and polls until the job is over. start() takes the program path from the cached output
 * record, so readRegOutput() has to have found the paths first; without them the job is simulated.
 * A start arms _timer, and each timeout goes to _notifyInactivity(), which weighs the "Aktiv"
 * flag, the outputs and the launched process. _endJob() then stops the timer, rereads the outputs
 * and tells the listeners. Registry access is driven by the field tables, so reading and writing
 * need no code per value.
 */
#include "kx_easyzvt/easyzvt.h"

#include "kx_easyzvt/easyzvt_fields.h"
#include "kx_easyzvt/easyzvt_registry.h"
#include "kx_easyzvt/program_processes.h"
#include "kx_easyzvt/windows_registry.h"
#include "kx_easyzvt/windows_shell.h"
#include "kx_easyzvt_plugin/kx_easyzvt_plugin.h"
#include "kx_plugin/plugin_host.h"

#include <QCoroFuture>
#include <QLoggingCategory>
#include <QPromise>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

using namespace kx::easyzvt;

namespace {
Q_LOGGING_CATEGORY(lc, "KxEasyzvt")

// The registry layer's write lines go to the application's log, under no logger of their own.
void logRegistryLine(std::string_view line)
{
    qDebug().noquote() << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

// Fills a record by walking its field table; the kind of a field selects the typed registry read.
// Texts and flags pass the fallback from their table row, while a missing number comes back as -1.
// Codes of enumerations arrive as text or number and are converted inside field.set().
template <typename Record> Record readRecord()
{
    // Has to outlive the loop: a job writing its results between two reads could otherwise leave a
    // record with values of two jobs. On Windows the reads still go to the registry one by one.
    const kx::easyzvt::RegistryReadBatch oneState;
    Record record;
    for (const EasyZvtField<Record>& field : easyZvtFields<Record>()) {
        switch (field.kind()) {
        case EasyZvtKind::text:
            field.set(record, getEasyZvtRegValueString(field.valueName(), std::get<std::string>(field.fallback())));
            break;
        case EasyZvtKind::number:
            field.set(record, getEasyZvtRegValueInt(field.valueName()));
            break;
        case EasyZvtKind::flag:
            field.set(record, getEasyZvtRegValueBool(field.valueName(), std::get<bool>(field.fallback())));
            break;
        }
    }
    return record;
}

// A REG_DWORD holds 0 … 4294967295; -1 stands for a value that was missing, and nothing else may be cut to
// 32 bits on its way to easyZVT.
bool writable(const EasyZvtValue& value)
{
    // Texts and flags pass unchecked. 4294967296, for example, is refused because its low 32 bits
    // are 0, and -1 because it would be stored as 4294967295.
    const auto* number = std::get_if<std::int64_t>(&value);
    return number == nullptr || (*number >= 0 && *number <= std::int64_t{0xFFFFFFFF});
}

// Codes are written in their own kind: text codes as texts, number codes as numbers.
void writeValue(const EasyZvtField<EasyZvtRegInput>& field, const EasyZvtValue& value)
{
    // writable() refuses nothing but numbers, so the std::get<std::int64_t> in the log line cannot
    // meet another alternative.
    if (!writable(value)) {
        qCDebug(lc).noquote() << u"updateRegInput(): "_s +
                                     QString::fromUtf8(field.valueName().data(), qsizetype(field.valueName().size())) +
                                     u" left as it is: "_s + QString::number(std::get<std::int64_t>(value)) +
                                     u" is no REG_DWORD value"_s;
        return;
    }
    switch (field.kind()) {
    case EasyZvtKind::text:
        setEasyZvtRegValueString(field.valueName(), std::get<std::string>(value));
        break;
    case EasyZvtKind::number:
        setEasyZvtRegValueInt(field.valueName(), std::get<std::int64_t>(value));
        break;
    case EasyZvtKind::flag:
        setEasyZvtRegValueBoolAsInt(field.valueName(), std::get<bool>(value));
        break;
    }
}
} // namespace

KxEasyzvt::KxEasyzvt(QObject* parent) : KxEasyzvt(pollInterval, parent) {}

// _regOutput starts as a default record rather than null, so it can be dereferenced before the
// first read. Its paths are empty, hence easyZvtInstalled() is false until readRegOutput() has
// found them.
KxEasyzvt::KxEasyzvt(std::chrono::milliseconds testPollInterval, QObject* parent)
    : QObject(parent), _regOutput(std::make_shared<const EasyZvtRegOutput>()), _timer(this)
{
    setEasyZvtRegistryLogSink(&logRegistryLine);
    _timer.setInterval(testPollInterval);
    connect(&_timer, &QTimer::timeout, this, &KxEasyzvt::_notifyInactivity);
}

KxEasyzvt::~KxEasyzvt() = default;

EasyZvtRegInput KxEasyzvt::_readRegInput() const
{
    return readRecord<EasyZvtRegInput>();
}

EasyZvtRegOutput KxEasyzvt::_readRegOutput() const
{
    return readRecord<EasyZvtRegOutput>();
}

// Refreshes the cached input; changed() is emitted only when a field differs.
void KxEasyzvt::readRegInput()
{
    EasyZvtRegInput input = _readRegInput();
    if (input == _regInput)
        return;
    _regInput = std::move(input);
    emit changed();
}

// Returns whether the outputs differ from the cached ones.
bool KxEasyzvt::readRegOutput()
{
    EasyZvtRegOutput output = _readRegOutput();
    if (output == *_regOutput)
        return false;
    // The record is replaced, not modified: whoever shares the old pointer keeps an unchanged
    // snapshot.
    _regOutput = std::make_shared<const EasyZvtRegOutput>(std::move(output));
    emit changed();
    return true;
}

// Compares against a fresh read instead of the cache, so values another program has changed
// meanwhile are seen, and writes just the fields that differ.
void KxEasyzvt::updateRegInput(EasyZvtRegInput input)
{
    _regInput = _readRegInput();
    if (_regInput == input)
        return;
    for (const EasyZvtField<EasyZvtRegInput>& field : easyZvtFields<EasyZvtRegInput>()) {
        const EasyZvtValue wanted = field.get(input);
        if (wanted != field.get(_regInput))
            writeValue(field, wanted);
    }
    _regInput = std::move(input);
    emit changed();
}

// Writes a single field and leaves the others as the registry has them. A value of the wrong kind,
// out of range or already stored is not written, but what the fresh read found is still taken into
// the cache.
void KxEasyzvt::updateRegInputValue(const EasyZvtField<EasyZvtRegInput>& field, const EasyZvtValue& value)
{
    EasyZvtRegInput fresh = _readRegInput();
    // The kind is checked first: writeValue() and field.set() take the value with std::get, which
    // throws on another alternative.
    if (kindOf(value) == field.kind() && writable(value) && field.get(fresh) != value) {
        writeValue(field, value);
        field.set(fresh, value);
    }
    if (fresh == _regInput)
        return;
    _regInput = std::move(fresh);
    emit changed();
}

EasyZvtRegInput KxEasyzvt::regInputCopy() const
{
    return EasyZvtRegInput::copyWith(_regInput);
}

// Judged by the cached outputs, not by a new registry read; both paths have to be present.
bool KxEasyzvt::easyZvtInstalled() const
{
    return !_regOutput->start.empty() && !_regOutput->startUpdate.empty();
}

// A pending start counts as active, which bridges the time between launching easyZVT and its
// setting of "Aktiv".
bool KxEasyzvt::active() const
{
    return _startPending || getEasyZvtRegValueBool("Aktiv", false);
}

// Starts a job and the polling that follows it. It launches easyZVT when both paths are known,
// simulates a job when they are not, and refuses while the program launched earlier still runs.
KxEasyzvtStart KxEasyzvt::start()
{
    KxEasyzvtStart result;
    result.path = QString::fromStdString(_regOutput->startUpdate);
    if (!easyZvtInstalled()) {
        result.outcome = KxEasyzvtStart::Outcome::simulated;
    } else if (launchedProgramRunning()) {
        // A second easyZVT would run the same registry job at the same time as the first.
        qCWarning(lc).noquote() << "start(): the easyZVT started before is still running; not starting another";
        result.outcome = KxEasyzvtStart::Outcome::alreadyRunning;
        return result;
    } else {
        kx::easyzvt::LaunchResult launch = launchProgram(_regOutput->startUpdate);
        if (!launch.started) {
            // A failed launch leaves the job state alone, as the refusal above does: outcome keeps
            // its default, this call arms no timer and the listeners hear nothing.
            result.error = QString::fromStdString(launch.errorText);
            qCWarning(lc).noquote() << QStringLiteral("start(): easyZVT could not be started: ") + result.path +
                                           QStringLiteral(": ") + result.error;
            return result;
        }
        result.outcome = KxEasyzvtStart::Outcome::launched;
        // May be null although the launch succeeded, namely when the shell handed back no process;
        // _notifyInactivity() then has to go by time.
        _program = std::move(launch.program);
    }
    // The job state is set before the listeners are told, so a listener that asks active() in its
    // callback already gets true.
    _startPending = true;
    _seenActive = false;
    _overdue.reset();
    _simulatedJob = result.outcome == KxEasyzvtStart::Outcome::simulated;
    _lastJobSimulated = _simulatedJob;
    _simulationTicks = 0;
    // Baseline for _notifyInactivity(): while the start is pending, outputs that differ from it
    // show that a job ran, even if no poll caught "Aktiv" at 1.
    _outputAtStart = _readRegOutput();
    _startedAt = std::chrono::steady_clock::now();
    notifyWhenInactive();
    _tellActivityListeners([](KxEasyzvtActivityAware* listener) { listener->easyzvtBecameActive(); });
    return result;
}

// False also when no process was handed back, so it does not prove that easyZVT is not running.
bool KxEasyzvt::launchedProgramRunning() const
{
    return _program && _program->running();
}

std::optional<std::chrono::seconds> KxEasyzvt::overdueStart() const
{
    return _startPending ? _overdue : std::nullopt;
}

// Clears a flag that was left standing. Passing false to _followActivityFlag() at once drops the
// stale mark without waiting for a poll.
void KxEasyzvt::resetActivity()
{
    qCInfo(lc).noquote() << "resetActivity(): \"Aktiv\" set to 0 by the operator";
    setEasyZvtRegValueBoolAsInt("Aktiv", false);
    _followActivityFlag(false);
    emit changed();
}

void KxEasyzvt::notifyWhenInactive()
{
    // Starting a running QTimer would restart its interval, and repeated calls could keep pushing
    // the next poll back.
    if (_timer.isActive())
        return;
    qCDebug(lc).noquote() << "notifyWhenInactive(): timer initiated";
    _timer.start();
}

// Tracks how long "Aktiv" has been 1 and marks it stale when it has stood for staleActivityAfter
// and neither the launched process nor a program at either path runs. A poll that finds the flag
// at 0 restarts the measurement.
void KxEasyzvt::_followActivityFlag(bool active)
{
    bool stale = false;
    if (!active) {
        _activeSince.reset();
    } else {
        const auto now = std::chrono::steady_clock::now();
        if (!_activeSince)
            _activeSince = now;
        // Looked for only once the flag has stood long enough: a scan of the processes is not free.
        stale = now - *_activeSince >= staleActivityAfter && !launchedProgramRunning() &&
                !programRunning(_regOutput->start) && !programRunning(_regOutput->startUpdate);
    }
    // Emits on a change of the mark only, so a flag that stays stale does not log and signal at
    // each poll.
    if (stale != _activityStale) {
        _activityStale = stale;
        if (stale)
            qCWarning(lc).noquote() << "_notifyInactivity(): \"Aktiv\" stays 1 and no easyZVT program is running";
        emit changed();
    }
}

// One poll. A simulated job is handled first and apart from the registry. Otherwise a set flag
// means busy; a cleared flag ends the job unless a start is still pending with unchanged outputs,
// where the process or the elapsed time decides.
void KxEasyzvt::_notifyInactivity()
{
    if (_simulatedJob) {
        // Simulation: busy for four polls, finished on the fifth, whatever "Aktiv" holds.
        _startPending = false;
        if (++_simulationTicks < 5) {
            qCDebug(lc).noquote() << "_notifyInactivity(): simulated job busy...";
            return;
        }
        _simulationTicks = 0;
        // Cleared before _endJob(), because a listener may call start() from there and set it
        // again for the next job.
        _simulatedJob = false;
        qCDebug(lc).noquote() << "_notifyInactivity(): not active anymore. Cancelling timer and updating data.";
        _endJob();
        return;
    }

    // The outputs are read before the flag: a job that set its flag between the two reads is then
    // seen active rather than taken for one that already ended.
    const bool outputsChanged = _startPending && _readRegOutput() != _outputAtStart;
    const bool flag = getEasyZvtRegValueBool("Aktiv", false);
    _followActivityFlag(flag);
    if (flag) {
        _startPending = false;
        _seenActive = true;
        qCDebug(lc).noquote() << "_notifyInactivity(): activity-flag in the registry set...";
        return;
    }
    if (_startPending && !outputsChanged) {
        // Cut to whole seconds: polls 7.2 s and 7.8 s after the start both give 7, so once
        // overdue, changed() is emitted at most once per second value.
        const auto waited =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - _startedAt);
        if (launchedProgramRunning()) {
            // However long it takes (an update first, a slow machine): the job is not over while it runs.
            if (waited >= startTimeout && _overdue != waited) {
                _overdue = waited;
                emit changed();
            }
            qCDebug(lc).noquote() << "_notifyInactivity(): start() called but no activity-flag in the registry yet...";
            return;
        }
        // With a process to follow, its end settles the matter without waiting for the timeout.
        if (!_program && waited < startTimeout) {
            // Handed to the shell without a process to follow: only time can tell.
            qCDebug(lc).noquote() << "_notifyInactivity(): start() called but no activity-flag in the registry yet...";
            return;
        }
        qCWarning(lc).noquote() << "_notifyInactivity(): easyZVT ended without taking up the job.";
        _endJob();
        return;
    }
    if (_startPending) {
        // Finished before any poll saw it active: its results are there.
        qCDebug(lc).noquote() << "_notifyInactivity(): the job ended without being seen active. Updating data.";
        _endJob();
        return;
    }
    // Reached when an earlier poll saw the flag set, or when notifyWhenInactive() was called
    // without a start and the flag is 0.
    qCDebug(lc).noquote() << "_notifyInactivity(): not active anymore. Cancelling timer and updating data.";
    _endJob();
}

// Ends the watch in a fixed order: the timer stops first, the outputs are reread next, and the
// listeners come last. They therefore find the new results, and one that calls start() finds the
// timer stopped and can arm it again.
void KxEasyzvt::_endJob()
{
    _timer.stop();
    _startPending = false;
    _overdue.reset();
    emit changed();
    readRegOutput();
    _tellActivityListeners([](KxEasyzvtActivityAware* listener) { listener->easyzvtBecameInactive(); });
}

// Gives up watching without touching the registry or the program. Listeners get no
// easyzvtBecameInactive(); watchCancelled() is emitted instead. _program is kept, so start() still
// refuses while that process runs.
void KxEasyzvt::cancelNotifyWhenInactive()
{
    _startPending = false;
    _simulatedJob = false;
    _overdue.reset();
    _timer.stop();
    emit changed();
    emit watchCancelled();
}

// Null and duplicates are ignored. The pointers are not owned, so a listener has to be removed
// before it is destroyed.
void KxEasyzvt::addActivityAwareListener(KxEasyzvtActivityAware* listener)
{
    if (listener && std::find(_activityAwareListeners.begin(), _activityAwareListeners.end(), listener) ==
                        _activityAwareListeners.end())
        _activityAwareListeners.push_back(listener);
}

void KxEasyzvt::removeActivityAwareListener(KxEasyzvtActivityAware* listener)
{
    std::erase(_activityAwareListeners, listener);
}

template <typename Notify> void KxEasyzvt::_tellActivityListeners(Notify notify)
{
    // A listener that adds or removes listeners from its callback must not invalidate this walk: walk a copy
    // and skip whoever was removed meanwhile (and may be gone).
    const std::vector<KxEasyzvtActivityAware*> listeners = _activityAwareListeners;
    // Listeners added during the walk are not in the copy and hear of the next event first.
    for (KxEasyzvtActivityAware* listener : listeners) {
        if (std::find(_activityAwareListeners.begin(), _activityAwareListeners.end(), listener) !=
            _activityAwareListeners.end())
            notify(listener);
    }
}

std::int64_t KxEasyzvt::windowsBuildNumber()
{
    // The qualification is needed: the bare name would find this member and recurse without end.
    return kx::easyzvt::windowsBuildNumber();
}

// Asks the plugin for the platform version and turns the callback into an awaitable future. The
// messenger must not be null and has to live until the first suspension.
QCoro::Task<KxPlatformVersion> KxEasyzvt::platformVersion(kx::plugin::KxBinaryMessenger* messenger)
{
    using kx::plugin::MethodResponse;

    // The messenger answers exactly once, possibly before invokeMethod returns; the future holds the answer
    // until it is awaited.
    auto promise = std::make_shared<QPromise<MethodResponse>>();
    QFuture<MethodResponse> answer = promise->future();
    promise->start();
    {
        // The channel refers to the messenger: it ends before the first wait, so nothing after resuming
        // touches the caller's object.
        kx::plugin::KxMethodChannel channel(*messenger, kx::plugin::kxEasyzvtChannel);
        // The callback shares ownership of the promise, so it can fulfil it whether it runs inside
        // invokeMethod or later.
        channel.invokeMethod("getPlatformVersion", {}, [promise](MethodResponse response) {
            promise->addResult(std::move(response));
            promise->finish();
        });
    }
    const MethodResponse response = co_await answer;

    KxPlatformVersion result;
    // An empty answer counts as success with an empty version; a value that is neither empty nor
    // text becomes an error.
    switch (response.kind) {
    case MethodResponse::Kind::success:
        if (std::holds_alternative<std::monostate>(response.value))
            result.version = QString();
        else if (const auto* text = std::get_if<std::string>(&response.value))
            result.version = QString::fromStdString(*text);
        else
            result.error = QStringLiteral("unexpected-value: getPlatformVersion answered with no text");
        break;
    case MethodResponse::Kind::error:
        result.error = QString::fromStdString(response.errorCode + ": " + response.errorMessage);
        break;
    case MethodResponse::Kind::notImplemented:
        result.error = QStringLiteral("notImplemented");
        break;
    }
    if (result.error.size() > 0)
        qCDebug(lc).noquote() << u"platformVersion(): "_s + result.error;
    co_return result;
}
