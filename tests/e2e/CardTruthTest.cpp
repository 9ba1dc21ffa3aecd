#include "support/HttpWire.h"
#include "support/RunningApp.h"

#include "kx_easyzvt/easyzvt_registry.h"
#include "kx_easyzvt/windows_registry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

// What the POS hears when easyZVT is missing, refuses to start, starts late, crashes, is left marked busy,
// is only simulated, or finishes while the application is down. easyZVT is a copy of the stand-in in the
// application's home, so that it can be renamed or made unrunnable between two payments. In none of the
// cases does the POS hear "success" unless the stand-in charged that amount in that job, and the next
// payment always runs.
class CardTruthTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and each data row, also after a failed one.
    void cleanup();
    void programGoneOrRefused_jobFailsAtOnceAndTheNextRuns_data();
    void programGoneOrRefused_jobFailsAtOnceAndTheNextRuns();
    void programExitsWithoutTheJob_notCharged();
    void slowStart_waitedForAndNoSecondEasyZvt();
    void crashThenAktivResetByHand_noOldReceipt();
    void aktivLeftAtOneAtStart_queueGoesOnOnceReset();
    void aktivLeftAtOneWithNoProgram_isLogged();
    void simulationWithAktivZero_endsWithoutSuccess();
    void restartAfterEasyZvtFinished_takesItsResult();

private:
    // The stand-in copied to <home>/easyzvt/easyZVT and installed from there; terminal T1; the registry
    // of this process pointed at the application's.
    bool startWithCopiedEasyZvt(RunningApp& app, const QStringList& standinSettings = {});
    // startWithCopiedEasyZvt(), then a first payment P1 of 12.50 through the copy, which must succeed with
    // receipt 1; the caller returns when this failed.
    void startAndPayFirst(RunningApp& app);
    static QString easyZvtPath(const RunningApp& app) { return app.path("easyzvt/easyZVT"); }
    [[nodiscard]] static bool setStandin(std::string_view name, const std::string& text)
    {
        return kx::easyzvt::setRegistryValueString(kx::easyzvt::hkeyCurrentUser,
                                                   "SOFTWARE\\kx_storeapp\\easyzvt_standin", name, text);
    }
    // Returns the answer to the start request. "success" there means that the payment was
    // accepted, not that the card was charged; that comes from finalStatus(). The amount is in
    // cents, so 9900 is printed as 99,00 EUR. The id goes into the JSON text unescaped and must
    // not contain quotes or backslashes.
    static QJsonObject pay(quint16 port, const QByteArray& id, int cents)
    {
        return post(port, "/T1/transaction_start",
                    "{\"id\":\"" + id + "\",\"price\":" + QByteArray::number(cents) +
                        ",\"type\":\"payment\",\"cashPoint\":1}");
    }
    // Asks at least once, then every 250 ms while the status is "pending". When the time runs out,
    // the last pending answer is returned and the caller's comparison fails. An answer without a
    // status ends the loop too, because it reads as an empty string.
    static QJsonObject finalStatus(quint16 port, const QByteArray& id, int timeoutMs = 30000)
    {
        const QByteArray body = "{\"id\":\"" + id + "\",\"type\":\"payment\"}";
        QElapsedTimer timer;
        timer.start();
        QJsonObject answer = post(port, "/T1/transaction_status", body);
        while (answer.value(QStringLiteral("status")).toString() == QLatin1String("pending") &&
               timer.elapsed() < timeoutMs) {
            QTest::qWait(250);
            answer = post(port, "/T1/transaction_status", body);
        }
        return answer;
    }
    static QString status(const QJsonObject& answer) { return answer.value(QStringLiteral("status")).toString(); }
    // A missing transactionId reads as 0, the same value the tests expect where there is no
    // receipt.
    static int receipt(const QJsonObject& answer) { return answer.value(QStringLiteral("transactionId")).toInt(); }
    static QString message(const QJsonObject& answer) { return answer.value(QStringLiteral("message")).toString(); }
    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 15000)
    {
        return QTest::qWaitFor(condition, timeoutMs);
    }
};

bool CardTruthTest::startWithCopiedEasyZvt(RunningApp& app, const QStringList& standinSettings)
{
    // This changes the environment of the whole test process, so cleanup() has to take it back
    // before the next test, which has a home of its own.
    qputenv("XDG_DATA_HOME", app.path("data").toLocal8Bit());
    // QFile::copy() does not overwrite an existing file, so this can succeed just once per home.
    // It carries the permissions over, which keeps the copy executable.
    if (!QDir().mkpath(app.path("easyzvt")) ||
        !QFile::copy(QStringLiteral(KX_EASYZVT_STANDIN_BINARY), easyZvtPath(app)))
        return false;
    // The copy installs itself in the application's environment, so that the registration lands in
    // the application's registry and names the copy rather than the original binary. It has to
    // happen before app.start().
    QProcess install;
    install.setProcessEnvironment(app.environment());
    install.start(easyZvtPath(app), {QStringLiteral("--install")});
    if (!install.waitForFinished(10000) || install.exitCode() != 0)
        return false;
    // The tests compare message texts, so the application is set to English.
    if (!app.writePreferences(RunningApp::englishTexts) ||
        !app.writeDocument(QStringLiteral("ec_terminals.json"),
                           R"({"all":[{"terminalId":"T1","name":"Counter","ip":"192.0.2.10","kasseDruck":true}]})"))
        return false;
    // The caller's settings follow the default, so that a test can give its own
    // KX_STANDIN_WORK_MS, as the restart test does with 4000.
    app.setEnvironmentVariables(QStringList{QStringLiteral("KX_STANDIN_WORK_MS=800")} + standinSettings);
    return app.start();
}

// Leaves a real result behind in the registry: receipt 1 over 12,50. The tests that follow it can
// then recognise an old result passed off as that of a later payment.
void CardTruthTest::startAndPayFirst(RunningApp& app)
{
    QVERIFY2(startWithCopiedEasyZvt(app), qPrintable(app.lastError()));
    const QJsonObject started =
        postWhenUp(app.port(), "/T1/transaction_start", R"({"id":"P1","price":1250,"type":"payment","cashPoint":1})");
    QCOMPARE(status(started), QStringLiteral("success"));
    const QJsonObject first = finalStatus(app.port(), "P1");
    QCOMPARE(status(first), QStringLiteral("success"));
    QCOMPARE(receipt(first), 1);
}

void CardTruthTest::cleanup()
{
    qunsetenv("XDG_DATA_HOME");
}

void CardTruthTest::programGoneOrRefused_jobFailsAtOnceAndTheNextRuns_data()
{
    // Both rows end in a program that cannot be launched: in one the file is absent from its path,
    // in the other it is there without the right to execute.
    QTest::addColumn<bool>("renamed");
    QTest::newRow("program renamed (uninstalled, quarantined)") << true;
    QTest::newRow("program not executable") << false;
}

void CardTruthTest::programGoneOrRefused_jobFailsAtOnceAndTheNextRuns()
{
    QFETCH(bool, renamed);
    RunningApp app;
    startAndPayFirst(app);
    // A failed QVERIFY or QCOMPARE inside startAndPayFirst() returns from that helper alone.
    // Without this check the test would go on with an application that may not be running.
    if (QTest::currentTestFailed())
        return;
    const quint16 port = app.port();

    const QString path = easyZvtPath(app);
    // A successful rename() also changes the name this object holds, so path keeps the original
    // name for the later steps.
    QFile program(path);
    if (renamed)
        QVERIFY(program.rename(path + QStringLiteral(".quarantined")));
    else
        QVERIFY(program.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // The start is still accepted; the failure shows up in the status of the job.
    QCOMPARE(status(pay(port, "P2", 9900)), QStringLiteral("success"));
    QElapsedTimer timer;
    timer.start();
    const QJsonObject failed = finalStatus(port, "P2");
    // At once, not after a start limit.
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(status(failed), QStringLiteral("error"));
    // Receipt 1 here would be P1's result reported a second time.
    QCOMPARE(receipt(failed), 0);
    QVERIFY2(message(failed).contains(path), qPrintable(message(failed)));
    QVERIFY(message(failed).contains(QLatin1String("not charged")));
    QCOMPARE(failed.value(QStringLiteral("drucktext")).toString(), QString());

    // The renamed file is moved back by its full names; the other case gets its execute permission
    // back. The application is not restarted, so it has to find the program again by itself.
    if (renamed)
        QVERIFY(QFile::rename(path + QStringLiteral(".quarantined"), path));
    else
        QVERIFY(program.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QCOMPARE(status(pay(port, "P3", 500)), QStringLiteral("success"));
    const QJsonObject next = finalStatus(port, "P3");
    QCOMPARE(status(next), QStringLiteral("success"));
    // P1 took receipt 1, so 2 means that P2 used no number and P3 is the second charge.
    QCOMPARE(receipt(next), 2);
    QVERIFY(next.value(QStringLiteral("drucktext")).toString().contains(QLatin1String("5,00 EUR")));
}

void CardTruthTest::programExitsWithoutTheJob_notCharged()
{
    RunningApp app;
    startAndPayFirst(app);
    if (QTest::currentTestFailed())
        return;
    const quint16 port = app.port();

    QVERIFY(setStandin("Outcome", "exit"));
    QCOMPARE(status(pay(port, "P2", 9900)), QStringLiteral("success"));
    const QJsonObject failed = finalStatus(port, "P2");
    QCOMPARE(status(failed), QStringLiteral("error"));
    QCOMPARE(receipt(failed), 0);
    QCOMPARE(message(failed), QStringLiteral("easyZVT did not carry out the job. The card was not charged."));
    // 12,50 is P1's amount. Finding it here would mean that the receipt text of the previous job
    // was handed out again.
    QVERIFY(!failed.value(QStringLiteral("drucktext")).toString().contains(QLatin1String("12,50")));

    QVERIFY(setStandin("Outcome", "approve"));
    QCOMPARE(status(pay(port, "P3", 700)), QStringLiteral("success"));
    const QJsonObject next = finalStatus(port, "P3");
    QCOMPARE(status(next), QStringLiteral("success"));
    QCOMPARE(receipt(next), 2);
}

void CardTruthTest::slowStart_waitedForAndNoSecondEasyZvt()
{
    RunningApp app;
    startAndPayFirst(app);
    if (QTest::currentTestFailed())
        return;
    const quint16 port = app.port();

    // An updater first: the job begins after 70 s.
    QVERIFY(setStandin("StartDelayMs", "70000"));
    QCOMPARE(status(pay(port, "P2", 9900)), QStringLiteral("success"));
    // The wait ends long before the 70 s are over, so this log line comes from the launch and not
    // from the end of the job. It marks the point from which the delay can be reset without
    // touching P2.
    QVERIFY(waitFor([&] { return app.log().contains("job Zahlung, amount 9900"); }));
    // P3's launch must not inherit the delay, or it would outlast the 30 s that finalStatus()
    // allows it.
    QVERIFY(setStandin("StartDelayMs", "0"));
    QCOMPARE(status(pay(port, "P3", 300)), QStringLiteral("success"));
    // This ends about 5 s before P2's job begins. A pending status then shows that the application
    // has not given up on the slow program.
    QTest::qWait(65000);
    QCOMPARE(status(post(port, "/T1/transaction_status", R"({"id":"P2","type":"payment"})")),
             QStringLiteral("pending"));

    // About 5 s of delay and 0.8 s of work remain, well within the 30 s.
    const QJsonObject slow = finalStatus(port, "P2", 30000);
    QCOMPARE(status(slow), QStringLiteral("success"));
    QCOMPARE(receipt(slow), 2);
    QVERIFY(slow.value(QStringLiteral("drucktext")).toString().contains(QLatin1String("99,00 EUR")));
    const QJsonObject next = finalStatus(port, "P3");
    QCOMPARE(status(next), QStringLiteral("success"));
    QCOMPARE(receipt(next), 3);
    // One easyZVT after the other: P3's job began only after P2's had ended.
    const QByteArray log = app.log();
    // One entry means that P2 was launched once, however long it took. It also makes sure that the
    // search below has a valid starting point.
    QCOMPARE(log.count("job Zahlung, amount 9900"), 1);
    // P1's job has already logged a "finished" line, so the search starts at P2's entry.
    const qsizetype slowJobFinished = log.indexOf("easyzvt_standin: finished", log.indexOf("job Zahlung, amount 9900"));
    QVERIFY(slowJobFinished > 0);
    // indexOf() gives -1 when P3's job is absent from the log, which fails this comparison as
    // well.
    QVERIFY(log.indexOf("job Zahlung, amount 300") > slowJobFinished);
}

void CardTruthTest::crashThenAktivResetByHand_noOldReceipt()
{
    RunningApp app;
    startAndPayFirst(app);
    if (QTest::currentTestFailed())
        return;
    const quint16 port = app.port();

    QVERIFY(setStandin("Outcome", "crash"));
    QCOMPARE(status(pay(port, "P2", 4500)), QStringLiteral("success"));
    // The crash must have happened before the status is looked at; otherwise "pending" would
    // merely describe a job still at work.
    QVERIFY(waitFor([&] { return app.log().contains("crashing with"); }));
    // One second gives the application time to notice the vanished program. P2 must stay pending
    // even so, because "Aktiv" is still 1 and the outcome is unknown.
    QTest::qWait(1000);
    QCOMPARE(status(post(port, "/T1/transaction_status", R"({"id":"P2","type":"payment"})")),
             QStringLiteral("pending"));
    QVERIFY(setStandin("Outcome", "approve"));
    // Plays the person who resets the value by hand. It ends the wait but brings no result, so P2
    // must end as an error and not with P1's outputs.
    QVERIFY(kx::easyzvt::setEasyZvtRegValueInt("Aktiv", 0));

    const QJsonObject crashed = finalStatus(port, "P2");
    QCOMPARE(status(crashed), QStringLiteral("error"));
    QCOMPARE(receipt(crashed), 0);
    QVERIFY2(message(crashed).contains(QLatin1String("without reporting a result")), qPrintable(message(crashed)));
    QVERIFY(!crashed.value(QStringLiteral("drucktext")).toString().contains(QLatin1String("12,50")));

    QCOMPARE(status(pay(port, "P3", 800)), QStringLiteral("success"));
    // Receipt 2 shows that the crashed job took no number and that the queue runs again.
    QCOMPARE(receipt(finalStatus(port, "P3")), 2);
}

void CardTruthTest::aktivLeftAtOneAtStart_queueGoesOnOnceReset()
{
    RunningApp app;
    qputenv("XDG_DATA_HOME", app.path("data").toLocal8Bit());
    QVERIFY2(app.installEasyZvtStandin(), qPrintable(app.lastError()));
    // easyZVT crashed before the application started.
    QVERIFY(kx::easyzvt::setEasyZvtRegValueInt("Aktiv", 1));
    // Cash payments are simulated here, so the cash payment C1 needs no CashGuard server.
    QVERIFY(app.writePreferences(R"("cashguard_sim_mode": true, )" + QByteArray(RunningApp::englishTexts)));
    QVERIFY(app.writeDocument(QStringLiteral("ec_terminals.json"),
                              R"({"all":[{"terminalId":"T1","name":"Counter","ip":"192.0.2.10"}]})"));
    QVERIFY(
        app.writeDocument(QStringLiteral("cg_devices.json"), R"({"all":[{"id":"CG1","name":"Kasse","cId":"C1"}]})"));
    app.setEnvironmentVariables({QStringLiteral("KX_STANDIN_WORK_MS=800")});
    QVERIFY2(app.start(), qPrintable(app.lastError()));
    const quint16 port = app.port();

    QCOMPARE(
        status(postWhenUp(port, "/T1/transaction_start", R"({"id":"P1","price":1250,"type":"payment","cashPoint":1})")),
        QStringLiteral("success"));
    // The cash payment is started behind the blocked card payment, and it has to finish too once
    // "Aktiv" is reset.
    QCOMPARE(status(post(port, "/CG1/transaction_start", R"({"id":"C1","price":500,"type":"payment","cashPoint":1})")),
             QStringLiteral("success"));
    QTest::qWait(4000);
    QCOMPARE(status(post(port, "/T1/transaction_status", R"({"id":"P1","type":"payment"})")),
             QStringLiteral("pending"));
    QVERIFY(!app.log().contains("job Zahlung"));

    QVERIFY(kx::easyzvt::setEasyZvtRegValueInt("Aktiv", 0));
    const QJsonObject paid = finalStatus(port, "P1");
    QCOMPARE(status(paid), QStringLiteral("success"));
    // No payment was made before in this home, so P1 gets the first receipt number.
    QCOMPARE(receipt(paid), 1);
    const QJsonObject cash = waitForFinalStatus(port, "/CG1/transaction_status", R"({"id":"C1","type":"payment"})");
    QCOMPARE(status(cash), QStringLiteral("success"));
}

void CardTruthTest::aktivLeftAtOneWithNoProgram_isLogged()
{
    RunningApp app;
    qputenv("XDG_DATA_HOME", app.path("data").toLocal8Bit());
    QVERIFY2(app.installEasyZvtStandin(), qPrintable(app.lastError()));
    QVERIFY(kx::easyzvt::setEasyZvtRegValueInt("Aktiv", 1));
    QVERIFY(app.writePreferences(RunningApp::englishTexts));
    QVERIFY(app.writeDocument(QStringLiteral("ec_terminals.json"),
                              R"({"all":[{"terminalId":"T1","name":"Counter","ip":"192.0.2.10"}]})"));
    QVERIFY2(app.start(), qPrintable(app.lastError()));
    QCOMPARE(status(postWhenUp(app.port(), "/T1/transaction_start",
                               R"({"id":"P1","price":1250,"type":"payment","cashPoint":1})")),
             QStringLiteral("success"));
    // Ten seconds of "Aktiv" at 1 with no easyZVT running: the dashboard offers the reset.
    QVERIFY(waitFor([&] { return app.log().contains("\"Aktiv\" stays 1 and no easyZVT program is running"); }, 20000));
    // The application reports the state but does not settle the payment by itself: P1 waits until
    // "Aktiv" is reset.
    QCOMPARE(status(post(app.port(), "/T1/transaction_status", R"({"id":"P1","type":"payment"})")),
             QStringLiteral("pending"));
}

void CardTruthTest::simulationWithAktivZero_endsWithoutSuccess()
{
    RunningApp app;
    qputenv("XDG_DATA_HOME", app.path("data").toLocal8Bit());
    // easyZVT's key from an earlier real run: outputs of a real payment, "Aktiv" 0, no program paths.
    QVERIFY(QDir().mkpath(app.path("data/kx_registry")));
    QFile registry(app.path("data/kx_registry/registry.json"));
    QVERIFY(registry.open(QIODevice::WriteOnly));
    // The old amount is 1250, the same as the price of the payments below. Comparing amounts would
    // therefore not reveal that the result is old: if it were taken over, S1 would end with
    // receipt 77. The doubled backslashes are JSON escapes for single ones.
    registry.write(R"({"HKEY_CURRENT_USER": {"SOFTWARE\\Gub\\Zvt": {
        "Aktiv": {"type": "REG_DWORD", "data": 0}, "Ergebnis": {"type": "REG_DWORD", "data": 0},
        "BelegNr": {"type": "REG_DWORD", "data": 77}, "Betrag": {"type": "REG_DWORD", "data": 1250}}}})");
    // Closing writes the buffered text to disk, which must be done before the application starts
    // and reads it.
    registry.close();
    QVERIFY(app.writePreferences(RunningApp::englishTexts));
    QVERIFY(app.writeDocument(QStringLiteral("ec_terminals.json"),
                              R"({"all":[{"terminalId":"T1","name":"Counter","ip":"192.0.2.10"}]})"));
    QVERIFY2(app.start(), qPrintable(app.lastError()));
    const quint16 port = app.port();
    // The second round shows that a simulated payment does not block the queue and that its
    // leftovers do not turn the next one into a success.
    for (const char* const id : {"S1", "S2"}) {
        QCOMPARE(status(postWhenUp(port, "/T1/transaction_start",
                                   "{\"id\":\"" + QByteArray(id) +
                                       "\",\"price\":1250,\"type\":\"payment\",\"cashPoint\":1}")),
                 QStringLiteral("success"));
        const QJsonObject simulated = finalStatus(port, id);
        QCOMPARE(status(simulated), QStringLiteral("error"));
        QCOMPARE(receipt(simulated), 0);
        QVERIFY2(message(simulated).contains(QLatin1String("simulated")), qPrintable(message(simulated)));
    }
}

void CardTruthTest::restartAfterEasyZvtFinished_takesItsResult()
{
    RunningApp app;
    QVERIFY2(startWithCopiedEasyZvt(app, {QStringLiteral("KX_STANDIN_WORK_MS=4000")}), qPrintable(app.lastError()));
    const quint16 port = app.port();
    QCOMPARE(
        status(postWhenUp(port, "/T1/transaction_start", R"({"id":"P1","price":2500,"type":"payment","cashPoint":1})")),
        QStringLiteral("success"));
    // The kill must hit a job in progress. The 4 s of work leave time to see "Aktiv" at 1.
    QVERIFY(
        waitFor([&] { return app.registryValue(QStringLiteral("SOFTWARE\\Gub\\Zvt"), QStringLiteral("Aktiv")) == 1; }));
    app.process().kill();
    QVERIFY(app.process().waitForFinished());
    // easyZVT goes on without us and finishes.
    QVERIFY(waitFor([&] {
        return app.registryValue(QStringLiteral("SOFTWARE\\kx_storeapp\\easyzvt_standin"), QStringLiteral("Status")) ==
               QStringLiteral("finished");
    }));
    // The amount ties the waiting result to P1, whose price was 2500.
    QCOMPARE(app.registryValue(QStringLiteral("SOFTWARE\\Gub\\Zvt"), QStringLiteral("Betrag")), QJsonValue(2500));

    // The next launch goes back to the short work time; P1's job is over and is not affected.
    app.setEnvironmentVariables({QStringLiteral("KX_STANDIN_WORK_MS=800")});
    QVERIFY2(app.start(), qPrintable(app.lastError()));
    const QJsonObject charged = finalStatus(port, "P1");
    QCOMPARE(status(charged), QStringLiteral("success"));
    // Still the first number: running P1 again after the restart would have charged the card twice
    // and given 2.
    QCOMPARE(receipt(charged), 1);
    QVERIFY(charged.value(QStringLiteral("drucktext")).toString().contains(QLatin1String("25,00 EUR")));
    QVERIFY(!app.log().contains("we have a pending transaction. Cancelling it."));

    QCOMPARE(status(pay(port, "P2", 600)), QStringLiteral("success"));
    // Receipt 2 for the next payment confirms that P1 was charged once.
    QCOMPARE(receipt(finalStatus(port, "P2")), 2);
}

QTEST_GUILESS_MAIN(CardTruthTest)
#include "CardTruthTest.moc"
