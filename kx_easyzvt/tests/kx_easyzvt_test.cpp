// The controller against the real registry file (in a temporary XDG_DATA_HOME; under Windows the real
// registry of the test's own Wine prefix), the real easyZVT stand-in and the real plug-in. The activity watch polls
// every 20 ms here instead of 500 ms.
#include "kx_easyzvt/easyzvt.h"
#include "kx_easyzvt/easyzvt_fields.h"
#include "kx_easyzvt/windows_registry.h"
#include "kx_easyzvt_plugin/kx_easyzvt_plugin.h"
#include "kx_plugin/plugin_host.h"

#include <QCoroTask>
#include <QFile>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace kx::easyzvt;
using namespace std::chrono_literals;

using Edit = std::function<void(EasyZvtRegInput&)>;
// Makes the type known to QVariant, which addColumn and QFETCH need to carry an edit function
// through a test table.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(kx::easyzvt::EasyZvtValue)

namespace {

constexpr auto testPoll = 20ms;
constexpr int jobTimeoutMs = 20000; // only keeps a broken run from hanging

// Every log line as the application's handler would print it: "<logger>: <message>".
QStringList& logLines()
{
    // The list is created on first use and shared by the message handler and the tests; init
    // empties it before each test row.
    static QStringList lines;
    return lines;
}

// Receives each message in place of the handler that was installed before and passes nothing on,
// so log output of a test is found in logLines and not on the console.
void captureLog(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    logLines() << QString::fromUtf8(context.category ? context.category : "default") + QStringLiteral(": ") + message;
}

// Counts polls through the log, relying on one line with this prefix for each poll. The three
// watch messages defined below all begin with it. Clearing logLines therefore also sets the poll
// count back to 0.
int pollCount()
{
    int polls = 0;
    for (const QString& line : logLines())
        polls += line.startsWith(QStringLiteral("KxEasyzvt: _notifyInactivity(): ")) ? 1 : 0;
    return polls;
}

int countLines(const QString& line)
{
    // Compares whole lines, so a change in a message's wording makes the count 0.
    return static_cast<int>(logLines().count(line));
}

// The registry writes of the controller, without the logger prefix.
QStringList registryWrites()
{
    // The prefix "default: " has 9 characters, so what is kept begins at the function name, as in
    // "setEasyZvtRegValueInt(Betrag, 1250)". This shows which writes the controller made, in
    // order, and how it logged their values.
    QStringList writes;
    for (const QString& line : logLines()) {
        if (line.startsWith(QStringLiteral("default: setEasyZvtRegValue")))
            writes << line.mid(9);
    }
    return writes;
}

// These texts must equal the controller's log messages character by character, since the tests
// tell the states of the watch apart by counting them.
const QString noFlagYet =
    QStringLiteral("KxEasyzvt: _notifyInactivity(): start() called but no activity-flag in the registry yet...");
const QString flagSet = QStringLiteral("KxEasyzvt: _notifyInactivity(): activity-flag in the registry set...");
const QString notActive =
    QStringLiteral("KxEasyzvt: _notifyInactivity(): not active anymore. Cancelling timer and updating data.");
const QString timerInitiated = QStringLiteral("KxEasyzvt: notifyWhenInactive(): timer initiated");

// Records when it was told, as "active@<polls so far>" and "inactive@<polls so far>".
class Listener : public KxEasyzvtActivityAware
{
public:
    // The poll number in each entry fixes when a notification came, which a plain count of calls
    // would not show.
    QStringList events;
    // Empty unless a test sets it, hence the check before the call: calling an empty std::function
    // throws. It runs after the event is recorded and may change the controller's listeners.
    std::function<void()> onActive;

    void easyzvtBecameActive() override
    {
        events << QStringLiteral("active@%1").arg(pollCount());
        if (onActive)
            onActive();
    }
    void easyzvtBecameInactive() override { events << QStringLiteral("inactive@%1").arg(pollCount()); }
};

// Writes through the registry layer, past the controller, as another program would. A failing
// QVERIFY leaves only this helper; the test is marked as failed but goes on running.
void plantText(std::string_view name, const std::string& text)
{
    QVERIFY(setRegistryValueString(hkeyCurrentUser, easyZvtRegKeyPath, name, text));
}

void plantNumber(std::string_view name, std::int64_t number)
{
    QVERIFY(setRegistryValueInt(hkeyCurrentUser, easyZvtRegKeyPath, name, number));
}

// Runs `action` right after the controller's poll number `poll` (the controller's own handler runs first).
void afterPoll(KxEasyzvt& easyzvt, int poll, std::function<void()> action)
{
    // Takes the timer that the controller owns as a child object, so it must already exist before
    // the first start.
    auto* timer = easyzvt.findChild<QTimer*>();
    QVERIFY(timer);
    // The counter sits behind a shared pointer because the lambda's captures are constant when it
    // is called. It counts from the moment of connecting, so connect before starting the watch.
    auto ticks = std::make_shared<int>(0);
    // Qt calls the slots of a signal in the order they were connected, which is why the
    // controller's handler has finished by then. With the controller as context, the connection
    // ends when it is destroyed.
    QObject::connect(timer, &QTimer::timeout, &easyzvt, [ticks, poll, action = std::move(action)] {
        // Equality makes the action run once. Later ticks, also those of a second job on the same
        // timer, go past the number without effect.
        if (++*ticks == poll)
            action();
    });
}

} // namespace

// Qt Test runs the private slots in their declared order and calls init and cleanup around each
// data row. A slot ending in _data supplies the rows for the slot of the same name, so the two
// names must be changed together.
class KxEasyzvtTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void simulatedJob_activeAtOnceInactiveOnTheFifthPoll_data();
    void simulatedJob_activeAtOnceInactiveOnTheFifthPoll();
    void standinJob_resultsAreReadWhenAktivFalls_data();
    void standinJob_resultsAreReadWhenAktivFalls();
    void jobShorterThanAPoll_stillEnds();
    void updateRegInput_writesExactlyWhatDiffers_data();
    void updateRegInput_writesExactlyWhatDiffers();
    void updateRegInput_neverWritesANumberARegDwordCannotHold_data();
    void updateRegInput_neverWritesANumberARegDwordCannotHold();
    void updateRegInputValue_writesTheOneValueOverTheRegistryAsItStands_data();
    void updateRegInputValue_writesTheOneValueOverTheRegistryAsItStands();
    void cancelWhileWaiting_noEndIsReported();
    void start_programThatCannotRun_startsNoJob_data();
    void start_programThatCannotRun_startsNoJob();
    void launchedProgramEndsWithoutTheJob_endIsReported();
    void staleFlag_toldAndReset();
    void notifyWhenInactive_fromIdleEndsOnTheFirstPoll();
    void readRegOutput_falseWhenNothingChanged();
    void easyZvtInstalled_needsBothPaths_data();
    void easyZvtInstalled_needsBothPaths();
    void listeners_orderDuplicatesAndRemovalDuringNotification();
    void windowsBuildNumber_fromTheRegistry();
    void platformVersion_throughThePlugin();

private:
    // Replaced for each test row, so a registry file written by one row is gone before the next.
    std::unique_ptr<QTemporaryDir> _home;
};

void KxEasyzvtTest::initTestCase()
{
    // The tests read debug messages, so these must be enabled. Of two matching rules the later one
    // wins, which keeps Qt's own debug messages out of the list.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true\nqt.*.debug=false"));
    qInstallMessageHandler(&captureLog);
}

void KxEasyzvtTest::init()
{
    // The new directory comes first, because the registry file and the environment variable below
    // point into it.
    _home = std::make_unique<QTemporaryDir>();
    QVERIFY(_home->isValid());
#ifdef Q_OS_WIN
    // Each test starts with easyZVT's key present and empty, as the registry file below.
    RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Gub\\Zvt");
    // The results of these deletions are not looked at, since a key that does not exist yet is the
    // normal case in a new prefix.
    RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\kx_storeapp\\easyzvt_standin");
    HKEY key = nullptr;
    QCOMPARE(RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\Gub\\Zvt", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                             nullptr),
             LSTATUS(ERROR_SUCCESS));
    RegCloseKey(key);
#else
    // Set before a test creates its controller, so that the registry file is looked for in this
    // test's directory.
    qputenv("XDG_DATA_HOME", _home->path().toUtf8());
    QVERIFY(QDir(_home->path()).mkpath(QStringLiteral("kx_registry")));
    QFile file(_home->filePath(QStringLiteral("kx_registry/registry.json")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // In the raw string the doubled backslashes reach the file as they are, and JSON reads each
    // pair as one, which gives the key SOFTWARE\Gub\Zvt. The key is there but has no values.
    file.write(R"({"HKEY_CURRENT_USER": {"SOFTWARE\\Gub\\Zvt": {}}})");
    file.close();
#endif
    for (const char* name :
         {"KX_STANDIN_OUTCOME", "KX_STANDIN_RECEIPT_NUMBER", "KX_STANDIN_RESULT_CODE", "KX_STANDIN_RESULT_TEXT",
          "KX_STANDIN_RECEIPT_TEXT", "KX_STANDIN_MERCHANT_RECEIPT_TEXT", "KX_STANDIN_START_DELAY_MS"})
        qunsetenv(name);
    // With polls every 20 ms, 300 ms of work spans about 15 polls, enough for the watch to see the
    // activity flag set. Tests that need another length overwrite it afterwards.
    qputenv("KX_STANDIN_WORK_MS", "300");
    // Done last, so the poll count starts at 0 for the test.
    logLines().clear();
}

void KxEasyzvtTest::cleanup()
{
    // The controllers live inside the test functions and are gone by now, so nothing still reads
    // from the directory when it is deleted.
    _home.reset();
}

void KxEasyzvtTest::simulatedJob_activeAtOnceInactiveOnTheFifthPoll_data()
{
    // Negative numbers are markers and not counts: -1 plants "Aktiv" as 0 and -2 plants it as 1
    // before the job.
    QTest::addColumn<int>("cancelAfterPolls"); // a first job abandoned after this many polls; 0 for none
    QTest::addColumn<int>("expectedPolls");

    QTest::newRow("fresh counter") << 0 << 5;
    // Every simulated job takes its own five polls, whatever an abandoned one counted.
    QTest::newRow("two polls left over") << 2 << 5;
    // A counter carried over from the abandoned job would stand at 4 and end the next job on its
    // first poll instead of its fifth.
    QTest::newRow("four polls left over") << 4 << 5;
    // Whatever "Aktiv" holds: an earlier run leaves it at 0.
    QTest::newRow("Aktiv stored as 0") << -1 << 5;
    QTest::newRow("Aktiv stored as 1") << -2 << 5;
}

void KxEasyzvtTest::simulatedJob_activeAtOnceInactiveOnTheFifthPoll()
{
    QFETCH(int, cancelAfterPolls);
    QFETCH(int, expectedPolls);

    KxEasyzvt easyzvt(testPoll, nullptr);
    // The registry has no program paths here, so after this read the controller finds no
    // installation, and start simulates the job instead of launching a program.
    easyzvt.readRegOutput();
    QVERIFY(!easyzvt.easyZvtInstalled());

    if (cancelAfterPolls < 0)
        plantNumber("Aktiv", cancelAfterPolls == -1 ? 0 : 1);
    if (cancelAfterPolls > 0) {
        // Connected before start, so the hook's count and the controller's polls begin together.
        afterPoll(easyzvt, cancelAfterPolls, [&easyzvt] { easyzvt.cancelNotifyWhenInactive(); });
        easyzvt.start();
        QTRY_COMPARE_WITH_TIMEOUT(pollCount(), cancelAfterPolls, jobTimeoutMs);
        // A stopped timer means that no further poll can slip in between clearing the log and the
        // second job.
        QVERIFY(!easyzvt.findChild<QTimer*>()->isActive());
        // Sets pollCount back to 0, so the numbers in the listener's events belong to the second
        // job alone.
        logLines().clear();
    }

    Listener listener;
    easyzvt.addActivityAwareListener(&listener);
    QSignalSpy changed(&easyzvt, &KxEasyzvt::changed);
    easyzvt.start();
    // No event loop has run since start, so the listener was told from within the call and before
    // the first poll.
    QCOMPARE(listener.events, QStringList{QStringLiteral("active@0")});
    QVERIFY(easyzvt.active());
    // Starting notifies the listeners but does not emit changed, as no record has been read again
    // yet.
    QCOMPARE(changed.count(), 0);

    QTRY_COMPARE_WITH_TIMEOUT(listener.events.size(), 2, jobTimeoutMs);
    // The number includes the poll that ended the job: its log line is written before the
    // listeners are told, so the fifth poll gives 5.
    QCOMPARE(listener.events.at(1), QStringLiteral("inactive@%1").arg(expectedPolls));
    QCOMPARE(countLines(notActive), 1);
    // Once the pending start is cleared, the registry flag alone tells.
    QCOMPARE(easyzvt.active(), cancelAfterPolls == -2);
    // The mark outlives the job, so the kind of job can still be asked for after its end.
    QVERIFY(easyzvt.jobSimulated());
    // The end read the outputs again: an empty key reads as the fallbacks.
    QCOMPARE(easyzvt.regOutput()->ergebnis, -1);
    QVERIFY(changed.count() >= 1);
    // The watch has stopped: starting it again initiates a new timer.
    logLines().clear();
    easyzvt.notifyWhenInactive();
    QCOMPARE(countLines(timerInitiated), 1);
    // Stops the watch that was started just for this check before the controller goes away.
    easyzvt.cancelNotifyWhenInactive();
    // The listener is declared after the controller and so destroyed before it. Removing it first
    // leaves the controller without a pointer to a dead object.
    easyzvt.removeActivityAwareListener(&listener);
}

void KxEasyzvtTest::standinJob_resultsAreReadWhenAktivFalls_data()
{
    QTest::addColumn<QByteArrayList>("script"); // NAME=value for the stand-in's environment
    QTest::addColumn<int>("funktion");
    QTest::addColumn<qint64>("ergebnis");
    QTest::addColumn<QString>("ergebnisText");
    QTest::addColumn<qint64>("belegNr");
    QTest::addColumn<QString>("drucktext");
    QTest::addColumn<QString>("haendlerbeleg");

    QTest::newRow("approved") << QByteArrayList{"KX_STANDIN_RECEIPT_NUMBER=812",
                                                "KX_STANDIN_RECEIPT_TEXT=Kunde\\nDanke",
                                                "KX_STANDIN_MERCHANT_RECEIPT_TEXT=Haendler"}
                              << 0 << qint64(0) << QStringLiteral("Zahlung erfolgt") << qint64(812)
                              << QStringLiteral("Kunde\r\nDanke") << QStringLiteral("Haendler");
    // A declined job still has a receipt number, while both receipt texts stay empty because the
    // script sets none.
    QTest::newRow("declined") << QByteArrayList{"KX_STANDIN_OUTCOME=decline", "KX_STANDIN_RESULT_CODE=100",
                                                "KX_STANDIN_RESULT_TEXT=Karte gesperrt", "KX_STANDIN_RECEIPT_NUMBER=55"}
                              << 0 << qint64(100) << QStringLiteral("Karte gesperrt") << qint64(55) << QString()
                              << QString();
    QTest::newRow("reprint") << QByteArrayList{} << 5 << qint64(0) << QStringLiteral("Druckwiederholung erfolgt")
                             << qint64(0) << QStringLiteral("*** DUPLIKAT ***\r\n")
                             << QStringLiteral("*** DUPLIKAT ***\r\n");
    // The delay of 600 ms is about 30 polls long, so the watch has to go through polls without an
    // activity flag and must not take them for the end of the job.
    QTest::newRow("slow start") << QByteArrayList{"KX_STANDIN_START_DELAY_MS=600", "KX_STANDIN_RECEIPT_NUMBER=9",
                                                  "KX_STANDIN_RECEIPT_TEXT=K", "KX_STANDIN_MERCHANT_RECEIPT_TEXT=H"}
                                << 0 << qint64(0) << QStringLiteral("Zahlung erfolgt") << qint64(9)
                                << QStringLiteral("K") << QStringLiteral("H");
}

void KxEasyzvtTest::standinJob_resultsAreReadWhenAktivFalls()
{
    QFETCH(QByteArrayList, script);
    QFETCH(int, funktion);
    QFETCH(qint64, ergebnis);
    QFETCH(QString, ergebnisText);
    QFETCH(qint64, belegNr);
    QFETCH(QString, drucktext);
    QFETCH(QString, haendlerbeleg);

    for (const QByteArray& setting : script)
        qputenv(setting.left(setting.indexOf('=')).constData(), setting.mid(setting.indexOf('=') + 1));
    // Both paths are needed, because the controller counts the program as installed only when
    // START and START_UPDATE are set.
    plantText("START", KX_EASYZVT_STANDIN_PATH);
    plantText("START_UPDATE", KX_EASYZVT_STANDIN_PATH);

    KxEasyzvt easyzvt(testPoll, nullptr);
    easyzvt.readRegInput();
    easyzvt.readRegOutput();
    QVERIFY(easyzvt.easyZvtInstalled());

    EasyZvtRegInput job = easyzvt.regInputCopy();
    job.funktion = fromValue<EasyZvtFunktion>(funktion);
    job.betrag = 1250;
    // The job must be in the registry before start, since the program takes its function and
    // amount from there.
    easyzvt.updateRegInput(job);

    Listener listener;
    easyzvt.addActivityAwareListener(&listener);
    easyzvt.start();
    QCOMPARE(listener.events, QStringList{QStringLiteral("active@0")});
    // Runs the event loop until the second event, the end of the job. The limit keeps a broken run
    // from waiting forever and is no expected duration.
    QTRY_COMPARE_WITH_TIMEOUT(listener.events.size(), 2, jobTimeoutMs);

    QVERIFY(countLines(flagSet) >= 1);
    // The comparison is made with a QByteArray, because comparing two char pointers would compare
    // addresses and not the tag's text.
    if (QTest::currentDataTag() == QByteArray("slow start"))
        QVERIFY(countLines(noFlagYet) >= 1);
    // The test does not read the outputs itself after the job, so the values checked here show
    // that the end of the watch has done so.
    const auto output = easyzvt.regOutput();
    QCOMPARE(output->ergebnis, ergebnis);
    QCOMPARE(QString::fromStdString(output->ergebnisText), ergebnisText);
    QCOMPARE(output->belegNr, belegNr);
    // The amount from the input record has to return in the outputs for each row, the declined one
    // and the reprint included.
    QCOMPARE(output->betrag, qint64(1250));
    QCOMPARE(QString::fromStdString(output->drucktext), drucktext);
    QCOMPARE(QString::fromStdString(output->haendlerbeleg), haendlerbeleg);
    QVERIFY(!output->aktiv);
    QVERIFY(!easyzvt.active());
    easyzvt.removeActivityAwareListener(&listener);
}

void KxEasyzvtTest::jobShorterThanAPoll_stillEnds()
{
    // The job is over before the first poll ever sees "Aktiv" at 1; its results must still end the watch.
    qputenv("KX_STANDIN_WORK_MS", "0");
    // Gives the outputs something that differs from the record read before the start; that
    // difference is what shows the job has run.
    qputenv("KX_STANDIN_RECEIPT_NUMBER", "77");
    plantText("START", KX_EASYZVT_STANDIN_PATH);
    plantText("START_UPDATE", KX_EASYZVT_STANDIN_PATH);
    // A poll interval of 1500 ms leaves the program time to finish before the first poll, which
    // the 20 ms used elsewhere would not.
    KxEasyzvt easyzvt(std::chrono::milliseconds(1500), nullptr);
    easyzvt.readRegInput();
    // Without this read the controller would have no paths to launch and no earlier outputs to
    // compare the results with.
    easyzvt.readRegOutput();
    EasyZvtRegInput job = easyzvt.regInputCopy();
    job.funktion = EasyZvtFunktion::Zahlung;
    job.betrag = 300;
    easyzvt.updateRegInput(job);

    Listener listener;
    easyzvt.addActivityAwareListener(&listener);
    easyzvt.start();
    QTRY_COMPARE_WITH_TIMEOUT(listener.events.size(), 2, jobTimeoutMs);
    QCOMPARE(easyzvt.regOutput()->belegNr, qint64(77));
    QVERIFY(!easyzvt.active());
    easyzvt.removeActivityAwareListener(&listener);
    qunsetenv("KX_STANDIN_WORK_MS");
    qunsetenv("KX_STANDIN_RECEIPT_NUMBER");
}

void KxEasyzvtTest::updateRegInput_writesExactlyWhatDiffers_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QStringList>("writes");

    // The edit leaves the record as it was read, so an update must produce no write, not even of a
    // value that is absent and was read as its fallback.
    QTest::newRow("nothing changed") << Edit([](EasyZvtRegInput&) {}) << QStringList{};
    QTest::newRow("only betrag") << Edit([](EasyZvtRegInput& input) { input.betrag = 1250; })
                                 << QStringList{QStringLiteral("setEasyZvtRegValueInt(Betrag, 1250)")};
    // The edits are made in another order than the expected writes, which follow the field table.
    // The password is written, but its log line shows only asterisks.
    QTest::newRow("several, in table order, password hidden") << Edit([](EasyZvtRegInput& input) {
        input.sprache = EasyZvtSprache::NL;
        input.kassedruck = true;
        input.betrag = 1250;
        input.passwort = "geheim-4711";
        input.typ = EasyZvtTyp::Clover;
        input.com = EasyZvtCom::COM;
    }) << QStringList{QStringLiteral("setEasyZvtRegValueString(COM, COM)"),
                      QStringLiteral("setEasyZvtRegValueInt(Typ, 4)"),
                      QStringLiteral("setEasyZvtRegValueString(Passwort, ***)"),
                      QStringLiteral("setEasyZvtRegValueInt(Betrag, 1250)"),
                      QStringLiteral("setEasyZvtRegValueInt(Kassedruck, 1)"),
                      QStringLiteral("setEasyZvtRegValueString(Sprache, NL)")};
    // The test plants StornoBetrag as 990 and Abmelden as 1, so 0 and false are real changes here
    // and must not be taken for unset values.
    QTest::newRow("a flag back to false and a number to zero")
        << Edit([](EasyZvtRegInput& input) {
               input.abmelden = false;
               input.stornoBetrag = 0;
           })
        << QStringList{QStringLiteral("setEasyZvtRegValueInt(StornoBetrag, 0)"),
                       QStringLiteral("setEasyZvtRegValueInt(Abmelden, 0)")};
}

void KxEasyzvtTest::updateRegInput_writesExactlyWhatDiffers()
{
    QFETCH(Edit, edit);
    QFETCH(QStringList, writes);

    // Values that easyZVT's configuration left there.
    plantText("IP", "192.168.0.20");
    plantNumber("StornoBetrag", 990);
    plantNumber("Abmelden", 1);
    // Clears the log so that registryWrites covers nothing but the update.
    logLines().clear();

    // The controller has read nothing yet: the comparison is with the registry, not with its initial record.
    KxEasyzvt easyzvt(testPoll, nullptr);
    // A second controller reads the registry, so the input record rests on the planted values
    // while the controller under test still holds its initial record. Compared with that record,
    // IP would look changed and be written.
    KxEasyzvt reader(testPoll, nullptr);
    reader.readRegInput();
    EasyZvtRegInput input = reader.regInputCopy();
    edit(input);

    QSignalSpy changed(&easyzvt, &KxEasyzvt::changed);
    easyzvt.updateRegInput(input);
    QCOMPARE(registryWrites(), writes);
    // One signal for the whole update, however many values were written, and none when nothing
    // was.
    QCOMPARE(changed.count(), writes.isEmpty() ? 0 : 1);
    QVERIFY(easyzvt.regInputCopy() == input);
    for (const QString& line : logLines())
        QVERIFY2(!line.contains(QStringLiteral("geheim")), qPrintable(line));

    // What was written reads back as the record handed over.
    KxEasyzvt check(testPoll, nullptr);
    check.readRegInput();
    QVERIFY(check.regInputCopy() == input);
    // This value was planted and not edited, so it must still be what the other program left
    // there.
    QCOMPARE(getRegistryValueString(hkeyCurrentUser, easyZvtRegKeyPath, "IP"), std::string("192.168.0.20"));

    // Handing the same record over again writes nothing and tells nobody.
    logLines().clear();
    changed.clear();
    // The first update brought the registry in line with the record, so the second finds no
    // difference.
    easyzvt.updateRegInput(input);
    QVERIFY(registryWrites().isEmpty());
    QCOMPARE(changed.count(), 0);
}

void KxEasyzvtTest::updateRegInput_neverWritesANumberARegDwordCannotHold_data()
{
    QTest::addColumn<qint64>("number");
    // This is the number an absent value reads as, so a record read from a sparse key carries it
    // without anyone having entered it.
    QTest::newRow("missing (-1)") << qint64(-1);
    QTest::newRow("negative") << qint64(-5);
    QTest::newRow("above 32 bits") << qint64(99999999999);
}

void KxEasyzvtTest::updateRegInput_neverWritesANumberARegDwordCannotHold()
{
    QFETCH(qint64, number);
    // Real values are planted so the test can tell a skipped write from one that stored something
    // else.
    plantNumber("Betrag", 1250);
    plantNumber("KasseNr", 3);
    KxEasyzvt easyzvt(testPoll, nullptr);
    easyzvt.readRegInput();
    EasyZvtRegInput input = easyzvt.regInputCopy();
    // Two numbers that cannot be stored travel with a valid address, which shows that they are
    // left out one by one and do not stop the rest of the update.
    input.betrag = number;
    input.kasseNr = number;
    input.ip = "10.0.0.9";
    logLines().clear();

    easyzvt.updateRegInput(input);
    // Only the address appears. A REG_DWORD holds 0 to 4294967295, and each of the three test
    // numbers lies outside that range.
    QCOMPARE(registryWrites(), QStringList{QStringLiteral("setEasyZvtRegValueString(IP, 10.0.0.9)")});
    QCOMPARE(getRegistryValueInt(hkeyCurrentUser, easyZvtRegKeyPath, "Betrag"), qint64(1250));
    // Not cut to 32 bits either: 99999999999 would reach easyZVT as 1215752191.
    QCOMPARE(getRegistryValueInt(hkeyCurrentUser, easyZvtRegKeyPath, "KasseNr"), qint64(3));
}

void KxEasyzvtTest::updateRegInputValue_writesTheOneValueOverTheRegistryAsItStands_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<EasyZvtValue>("value");
    QTest::addColumn<QStringList>("writes");
    QTest::newRow("a number") << QStringLiteral("portKasse") << EasyZvtValue(std::int64_t{4711})
                              << QStringList{QStringLiteral("setEasyZvtRegValueInt(PortKasse, 4711)")};
    QTest::newRow("a number code") << QStringLiteral("typ") << EasyZvtValue(std::int64_t{4})
                                   << QStringList{QStringLiteral("setEasyZvtRegValueInt(Typ, 4)")};
    QTest::newRow("a flag") << QStringLiteral("kassedruck") << EasyZvtValue(true)
                            << QStringList{QStringLiteral("setEasyZvtRegValueInt(Kassedruck, 1)")};
    QTest::newRow("card data, masked") << QStringLiteral("kartennummer")
                                       << EasyZvtValue(std::string("4111111111111111"))
                                       << QStringList{QStringLiteral("setEasyZvtRegValueString(Kartennummer, ***)")};
    // 777 is what the test plants after the controller has read the registry. Comparing with the
    // controller's older record, where the amount was absent, would cause a needless write.
    QTest::newRow("what the registry holds")
        << QStringLiteral("betrag") << EasyZvtValue(std::int64_t{777}) << QStringList{};
    QTest::newRow("missing (-1)") << QStringLiteral("stornoBelegNr") << EasyZvtValue(std::int64_t{-1}) << QStringList{};
    QTest::newRow("above 32 bits") << QStringLiteral("kasseNr") << EasyZvtValue(std::int64_t{99999999999})
                                   << QStringList{};
    // A number is no valid address. It is dropped and not turned into text or into the fallback,
    // so the planted address stays.
    QTest::newRow("of another kind") << QStringLiteral("ip") << EasyZvtValue(std::int64_t{1}) << QStringList{};
}

void KxEasyzvtTest::updateRegInputValue_writesTheOneValueOverTheRegistryAsItStands()
{
    QFETCH(QString, member);
    QFETCH(EasyZvtValue, value);
    QFETCH(QStringList, writes);
    KxEasyzvt easyzvt(testPoll, nullptr);
    // From here on the controller's record is out of date, because the next lines change the
    // registry behind it.
    easyzvt.readRegInput();
    // Changed outside after the controller read them: they stay as they are now.
    plantNumber("Betrag", 777);
    plantText("IP", "10.9.8.7");
    plantNumber("Funktion", 3);
    logLines().clear();
    QSignalSpy changed(&easyzvt, &KxEasyzvt::changed);

    // The test table holds the member name, since a field belongs to the tables and has to be
    // looked up by name.
    const auto* field = findEasyZvtField<EasyZvtRegInput>(member.toStdString());
    QVERIFY(field);
    easyzvt.updateRegInputValue(*field, value);

    QCOMPARE(registryWrites(), writes);
    QCOMPARE(getRegistryValueInt(hkeyCurrentUser, easyZvtRegKeyPath, "Betrag"), qint64(777));
    QCOMPARE(getRegistryValueString(hkeyCurrentUser, easyZvtRegKeyPath, "IP"), std::string("10.9.8.7"));
    QCOMPARE(getRegistryValueInt(hkeyCurrentUser, easyZvtRegKeyPath, "Funktion"), qint64(3));
    // The controller now holds what the registry holds.
    QCOMPARE(changed.count(), 1);
    // The rows without a write also expect one signal, because the update took in the values
    // changed outside.
    QCOMPARE(easyzvt.regInputCopy().betrag, qint64(777));
    // In the rows without a write the value was refused or was already there, so there is nothing
    // new to compare.
    if (!writes.isEmpty())
        QVERIFY(field->get(easyzvt.regInputCopy()) == value);
    KxEasyzvt check(testPoll, nullptr);
    check.readRegInput();
    // A controller that starts from nothing must arrive at the same record, which shows that the
    // first one holds no value the registry does not.
    QVERIFY(check.regInputCopy() == easyzvt.regInputCopy());
}

void KxEasyzvtTest::cancelWhileWaiting_noEndIsReported()
{
    // Started, but the program never takes the job up: the watch waits for "Aktiv" while it runs.
    plantText("START", KX_EASYZVT_STANDIN_PATH);
    plantText("START_UPDATE", KX_EASYZVT_STANDIN_PATH);
    qputenv("KX_STANDIN_OUTCOME", "idle");
    qputenv("KX_STANDIN_WORK_MS", "3000");
    KxEasyzvt easyzvt(testPoll, nullptr);
    easyzvt.readRegOutput();
    Listener listener;
    easyzvt.addActivityAwareListener(&listener);

    QVERIFY(easyzvt.start().outcome == KxEasyzvtStart::Outcome::launched);
    // Waits for several polls, so the watch is known to go on without the flag instead of ending
    // at the first look.
    QTRY_VERIFY_WITH_TIMEOUT(countLines(noFlagYet) >= 3, jobTimeoutMs);
    // The flag is not set, so the answer comes from the start that is still pending.
    QVERIFY(easyzvt.active());
    QCOMPARE(countLines(flagSet) + countLines(notActive), 0);

    QSignalSpy changed(&easyzvt, &KxEasyzvt::changed);
    easyzvt.cancelNotifyWhenInactive();
    // The signal tells observers that active has changed, although the listeners hear of no end.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(listener.events, QStringList{QStringLiteral("active@0")});
    QVERIFY(!easyzvt.findChild<QTimer*>()->isActive());

    // From now on the registry flag alone decides.
    QVERIFY(!easyzvt.active());
    // No read is called between planting and asking, so active looks at the registry itself each
    // time.
    plantNumber("Aktiv", 1);
    QVERIFY(easyzvt.active());
    // Exactly 1 means active, in line with how flags are read elsewhere.
    plantNumber("Aktiv", 2);
    QVERIFY(!easyzvt.active());
    easyzvt.removeActivityAwareListener(&listener);
    // The one we started still runs: no second one is started beside it.
    QVERIFY(easyzvt.launchedProgramRunning());
    // Cancelling stops the watch and not the program, so a new start has to notice the running one
    // and refuse.
    QVERIFY(easyzvt.start().outcome == KxEasyzvtStart::Outcome::alreadyRunning);
    // Waits for the program to end, so it does not run on into the next test and its registry.
    QTRY_VERIFY_WITH_TIMEOUT(!easyzvt.launchedProgramRunning(), jobTimeoutMs);
}

void KxEasyzvtTest::start_programThatCannotRun_startsNoJob_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("missing") << QStringLiteral("missing");
    // The text serves both as the file name and as the mark that tells the test to create the
    // file.
    QTest::newRow("not executable") << QStringLiteral("plain file");
}

void KxEasyzvtTest::start_programThatCannotRun_startsNoJob()
{
    QFETCH(QString, program);
    const QString path = _home->filePath(program);
    if (program == QLatin1String("plain file")) {
        // The file gets no permission to execute and its content is no program, so the path exists
        // but cannot be started.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a program");
    }
    plantText("START", path.toStdString());
    plantText("START_UPDATE", path.toStdString());
    KxEasyzvt easyzvt(testPoll, nullptr);
    easyzvt.readRegOutput();
    Listener listener;
    easyzvt.addActivityAwareListener(&listener);

    // The failure is known as soon as start returns, so the caller can report it without waiting
    // for a poll.
    const KxEasyzvtStart started = easyzvt.start();
    QVERIFY(started.outcome == KxEasyzvtStart::Outcome::failed);
    QCOMPARE(started.path, path);
    QVERIFY(!started.error.isEmpty());
    // Listeners told of a beginning would wait for an end that cannot come, as no watch is
    // running.
    QVERIFY(listener.events.isEmpty());
    QVERIFY(!easyzvt.active());
    QVERIFY(!easyzvt.findChild<QTimer*>()->isActive());
    easyzvt.removeActivityAwareListener(&listener);
}

void KxEasyzvtTest::launchedProgramEndsWithoutTheJob_endIsReported()
{
    // A program that exits without ever setting "Aktiv" and leaves the outputs alone: the job is over
    // when it is gone, long before the start limit, and it was never seen active.
    plantText("START", KX_EASYZVT_STANDIN_PATH);
    plantText("START_UPDATE", KX_EASYZVT_STANDIN_PATH);
    qputenv("KX_STANDIN_OUTCOME", "idle");
    // 600 ms keep the program alive long enough to be seen running, and it then exits with the
    // outputs unchanged.
    qputenv("KX_STANDIN_WORK_MS", "600");
    KxEasyzvt easyzvt(testPoll, nullptr);
    easyzvt.readRegOutput();
    Listener listener;
    easyzvt.addActivityAwareListener(&listener);

    QVERIFY(easyzvt.start().outcome == KxEasyzvtStart::Outcome::launched);
    QTRY_VERIFY_WITH_TIMEOUT(easyzvt.launchedProgramRunning(), jobTimeoutMs);
    // The second event is the end. Neither the flag nor a changed output can have caused it, which
    // leaves the end of the program as the sign.
    QTRY_COMPARE_WITH_TIMEOUT(listener.events.size(), 2, jobTimeoutMs);
    QVERIFY(!easyzvt.launchedProgramRunning());
    // Lets a caller tell this ending from that of a job that really ran, since the listeners get
    // the same notification for both.
    QVERIFY(!easyzvt.jobSeenActive());
    QVERIFY(!easyzvt.jobSimulated());
    QCOMPARE(countLines(flagSet), 0);
    easyzvt.removeActivityAwareListener(&listener);
}

void KxEasyzvtTest::staleFlag_toldAndReset()
{
    // "Aktiv" left at 1 by a program that is gone: after a while the controller says so, and a reset ends
    // the watch.
    plantText("START", KX_EASYZVT_STANDIN_PATH);
    plantText("START_UPDATE", KX_EASYZVT_STANDIN_PATH);
    plantNumber("Aktiv", 1);
    KxEasyzvt easyzvt(testPoll, nullptr);
    easyzvt.readRegOutput();
    Listener listener;
    easyzvt.addActivityAwareListener(&listener);
    // Only the watch is started, no program, so the flag comes from nobody this controller
    // launched.
    easyzvt.notifyWhenInactive();
    // About 50 polls with the flag set do not count as stale yet, as a real job may take that
    // long.
    QTest::qWait(1000);
    QVERIFY(!easyzvt.activityStale());
    QTRY_VERIFY_WITH_TIMEOUT(easyzvt.activityStale(), 15000);
    // Being stale is only a state to ask for: the watch goes on, and no listener has been told of
    // an end.
    QVERIFY(listener.events.isEmpty());

    easyzvt.resetActivity();
    QVERIFY(!easyzvt.activityStale());
    // The single event is the end. Watching without a start gives no notice of a beginning, so one
    // event is expected and not two.
    QTRY_COMPARE_WITH_TIMEOUT(listener.events.size(), 1, jobTimeoutMs);
    QVERIFY(!easyzvt.active());
    easyzvt.removeActivityAwareListener(&listener);
}

void KxEasyzvtTest::notifyWhenInactive_fromIdleEndsOnTheFirstPoll()
{
    // The paths only make the program count as installed, so that this is not treated as a
    // simulated job. Nothing is launched, so the file need not exist.
    plantText("START", "/opt/easyZVT");
    plantText("START_UPDATE", "/opt/easyZVT");
    KxEasyzvt easyzvt(testPoll, nullptr);
    easyzvt.readRegOutput();
    Listener listener;
    easyzvt.addActivityAwareListener(&listener);

    easyzvt.notifyWhenInactive();
    // The second call meets a running watch and must not begin another, hence the single log line
    // below.
    easyzvt.notifyWhenInactive();
    QCOMPARE(countLines(timerInitiated), 1);
    QVERIFY(listener.events.isEmpty());
    // With neither the flag nor a pending start, the first poll already finds nothing active.
    QTRY_COMPARE_WITH_TIMEOUT(listener.events, QStringList{QStringLiteral("inactive@1")}, jobTimeoutMs);
    easyzvt.removeActivityAwareListener(&listener);
}

void KxEasyzvtTest::readRegOutput_falseWhenNothingChanged()
{
    KxEasyzvt easyzvt(testPoll, nullptr);
    QSignalSpy changed(&easyzvt, &KxEasyzvt::changed);

    // The initial record (numbers 0) differs from what an empty key reads (numbers -1).
    QVERIFY(easyzvt.readRegOutput());
    QCOMPARE(changed.count(), 1);
    // The registry is read again, but an equal record must not be announced, so observers are not
    // woken for nothing.
    QVERIFY(!easyzvt.readRegOutput());
    QCOMPARE(changed.count(), 1);

    // Holds on to the current record, to see below whether a later read alters what earlier
    // callers were given.
    const auto before = easyzvt.regOutput();
    plantNumber("BelegNr", 812);
    QVERIFY(easyzvt.readRegOutput());
    QCOMPARE(changed.count(), 2);
    QCOMPARE(easyzvt.regOutput()->belegNr, qint64(812));
    // Replaced, not changed in place.
    QCOMPARE(before->belegNr, qint64(-1));
    QVERIFY(!easyzvt.readRegOutput());
    QCOMPARE(changed.count(), 2);
}

void KxEasyzvtTest::easyZvtInstalled_needsBothPaths_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("startUpdate");
    QTest::addColumn<bool>("installed");

    QTest::newRow("neither") << QString() << QString() << false;
    QTest::newRow("only START") << QStringLiteral("C:\\GUB\\easyZVT.exe") << QString() << false;
    QTest::newRow("only START_UPDATE") << QString() << QStringLiteral("C:\\GUB\\easyZVT.exe") << false;
    // The paths need not lead to existing files, since only the presence of both values counts.
    QTest::newRow("both") << QStringLiteral("C:\\GUB\\easyZVT.exe") << QStringLiteral("C:\\GUB\\update.exe") << true;
}

void KxEasyzvtTest::easyZvtInstalled_needsBothPaths()
{
    QFETCH(QString, start);
    QFETCH(QString, startUpdate);
    QFETCH(bool, installed);

    // An empty column leaves the value out of the registry instead of storing an empty text.
    if (!start.isEmpty())
        plantText("START", start.toStdString());
    if (!startUpdate.isEmpty())
        plantText("START_UPDATE", startUpdate.toStdString());
    KxEasyzvt easyzvt(testPoll, nullptr);
    // Even with both paths planted the answer is no, because the controller has not read the
    // outputs yet.
    QVERIFY(!easyzvt.easyZvtInstalled());
    easyzvt.readRegOutput();
    QCOMPARE(easyzvt.easyZvtInstalled(), installed);
}

void KxEasyzvtTest::listeners_orderDuplicatesAndRemovalDuringNotification()
{
    KxEasyzvt easyzvt(testPoll, nullptr);
    QStringList calls;
    struct Named : Listener
    {
        QString name;
        // A local class cannot use the enclosing function's variables, so the shared list is
        // handed in as a pointer.
        QStringList* calls = nullptr;
        void easyzvtBecameActive() override
        {
            *calls << name;
            // The name is recorded before the base class runs onActive, so the order in the list
            // is that of the calls even when the callback removes listeners.
            Listener::easyzvtBecameActive();
        }
    };
    Named first, second, third;
    first.name = QStringLiteral("first");
    second.name = QStringLiteral("second");
    third.name = QStringLiteral("third");
    for (Named* listener : {&first, &second, &third})
        listener->calls = &calls;

    easyzvt.addActivityAwareListener(&second);
    easyzvt.addActivityAwareListener(&first);
    // Adding a listener again changes nothing: it keeps its first place and is told once.
    easyzvt.addActivityAwareListener(&second);
    easyzvt.addActivityAwareListener(&third);
    // A listener that removes another from its callback: the removed one is not told any more.
    first.onActive = [&] { easyzvt.removeActivityAwareListener(&third); };

    easyzvt.start();
    // Listeners are told in the order they were added. The third one is missing because the first
    // removed it while the round was under way.
    QCOMPARE(calls, (QStringList{QStringLiteral("second"), QStringLiteral("first")}));

    calls.clear();
    easyzvt.removeActivityAwareListener(&second);
    // Removing a listener that is no longer registered must do no harm.
    easyzvt.removeActivityAwareListener(&second);
    // The simulated job of the first start has not ended, as no event loop ran in between. A new
    // start tells the listeners again all the same.
    easyzvt.start();
    QCOMPARE(calls, QStringList{QStringLiteral("first")});
    // Ends the watch before the listeners go out of scope.
    easyzvt.cancelNotifyWhenInactive();
    easyzvt.removeActivityAwareListener(&first);
}

void KxEasyzvtTest::windowsBuildNumber_fromTheRegistry()
{
#ifdef Q_OS_WIN
    // The system's own value, read here without the registry layer.
    wchar_t build[32] = {};
    // The size is given in bytes and not in characters, as RegGetValueW expects.
    DWORD size = sizeof(build);
    QCOMPARE(RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", L"CurrentBuildNumber",
                          RRF_RT_REG_SZ, nullptr, build, &size),
             LSTATUS(ERROR_SUCCESS));
    QVERIFY(KxEasyzvt::windowsBuildNumber() > 0);
    QCOMPARE(KxEasyzvt::windowsBuildNumber(), qint64(QString::fromWCharArray(build).toLongLong()));
    return;
#endif
    // The registry file made by init has no HKEY_LOCAL_MACHINE part, so the build number is absent
    // and reads as -1.
    QCOMPARE(KxEasyzvt::windowsBuildNumber(), qint64(-1));
    QFile file(_home->filePath(QStringLiteral("kx_registry/registry.json")));
    // Replaces the whole file, so this test has no easyZVT key afterwards; it does not need one.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(R"({"HKEY_LOCAL_MACHINE": {"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion":
                   {"CurrentBuildNumber": {"type": "REG_SZ", "data": "22631"}}}})");
    file.close();
    // The value is stored as text, as Windows does, and has to come back as a number. The second
    // call sees the new file, so the first answer was not kept.
    QCOMPARE(KxEasyzvt::windowsBuildNumber(), qint64(22631));
}

void KxEasyzvtTest::platformVersion_throughThePlugin()
{
    {
        // Each block has its own host, so the plug-in registered in the first cannot answer in the
        // second.
        kx::plugin::KxPluginHost host;
        QVERIFY(host.registerPlugin(KX_EASYZVT_PLUGIN_PATH, kx::plugin::kxEasyzvtPluginRegisterFunction));
        // waitFor runs an event loop until the coroutine is finished, so the test can stay an
        // ordinary function. The host must live until then, because its messenger carries the
        // question.
        const KxPlatformVersion answer = QCoro::waitFor(KxEasyzvt::platformVersion(&host.messenger()));
        QVERIFY2(answer.version.has_value(), qPrintable(answer.error));
        QVERIFY(!answer.version->isEmpty());
        QVERIFY(answer.error.isEmpty());
    }
    {
        kx::plugin::KxPluginHost host;
        // The literal is joined to the path macro at compile time and gives a file name that does
        // not exist, so the registration has to report failure.
        QVERIFY(!host.registerPlugin(KX_EASYZVT_PLUGIN_PATH ".missing", kx::plugin::kxEasyzvtPluginRegisterFunction));
        const KxPlatformVersion answer = QCoro::waitFor(KxEasyzvt::platformVersion(&host.messenger()));
        QVERIFY(!answer.version.has_value());
        // Without a plug-in the call still returns an answer: no version, and an error whose
        // beginning callers can recognise.
        QVERIFY2(answer.error.startsWith(QStringLiteral("missing-plugin")), qPrintable(answer.error));
    }
}

// Supplies a main function with a QCoreApplication and no graphical interface. The application
// object is needed for the event loop that drives the controller's timers.
QTEST_GUILESS_MAIN(KxEasyzvtTest)
#include "kx_easyzvt_test.moc"
