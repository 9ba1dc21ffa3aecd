/*
 * Runs the real program through its start sequence: registering for autostart, handing over to an
 * instance that already runs, the default language, recovery after a kill, and calls that arrive
 * while it is still loading. Each test has a RunningApp of its own, so unlike tests that share one
 * program these do not depend on their order. What happened is read from outside, through files,
 * the registry, the program's log, exit codes and HTTP answers. As most of it happens some time
 * after launch, the checks wait with a time limit.
 */
#include "support/HttpWire.h"
#include "support/RunningApp.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

class StartupTest : public QObject
{
    Q_OBJECT
private slots:
    void firstStart_storesAutostartAndRegistersTheExecutable();
    void secondStart_handsItsArgumentsOverAndExits();
    void firstStart_showsTheWindow_andThePosGetsItsLanguage();
    void afterAKill_theNextStartRunsAsTheOnlyInstance();
    void callsAtOnceAfterStart_probeIsAnsweredAndStatusWaitsForTheStoredList();
};

void StartupTest::firstStart_storesAutostartAndRegistersTheExecutable()
{
    RunningApp app;
    QVERIFY2(app.launch(), qPrintable(app.lastError()));
    const QString preferences = app.path("config/kx_storeapp/preferences.json");
    // A file that is missing or only half written parses to an empty object, whose value differs
    // from true, so the check simply tries again.
    QTRY_VERIFY_WITH_TIMEOUT(
        QJsonDocument::fromJson(readAllFrom(preferences)).object().value(QStringLiteral("autostart")) ==
            QJsonValue(true),
        5000);
#ifdef Q_OS_WIN
    // The per-user Run value, named after the application, holds the executable's path.
    const QString run = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run");
    const QString executable = QFileInfo(QStringLiteral(KX_STOREAPP_BINARY)).absoluteFilePath();
    // Separators and letter case are evened out first, since Windows paths may differ in both and
    // still name the same file.
    const auto registered = [&] {
        return QDir::fromNativeSeparators(app.registryValue(run, QStringLiteral("kx_storeapp")).toString())
                   .compare(executable, Qt::CaseInsensitive) == 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(registered(), 5000);
    // Switched off in the settings, the next start removes it.
    app.stop();
    // Written while the program is stopped, so that the next start finds the changed setting.
    QVERIFY(app.writePreferences(R"("autostart": false)"));
    QVERIFY2(app.start(), qPrintable(app.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(app.registryValue(run, QStringLiteral("kx_storeapp")).isNull(), 5000);
    // The rest checks the desktop entry used on other systems; it is compiled on Windows too but
    // not reached.
    return;
#endif
    const QString entry = app.path("config/autostart/kx_storeapp.desktop");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(entry), 5000);
    const QByteArray desktop = readAllFrom(entry);
    // The line breaks on both sides make this match the whole Exec line: the bare path, with
    // nothing before or after it.
    QVERIFY2(
        desktop.contains("\nExec=" + QFileInfo(QStringLiteral(KX_STOREAPP_BINARY)).absoluteFilePath().toUtf8() + "\n"),
        desktop.constData());
}

void StartupTest::secondStart_handsItsArgumentsOverAndExits()
{
    RunningApp first;
    QVERIFY2(first.launch(), qPrintable(first.lastError()));
    // Wait until the first instance is up; otherwise the second could win the race and become the
    // running one.
    QVERIFY(first.waitForLog("main: main(): started"));

    // It hands over and exits rather than waiting or running as a second server.
    auto second = first.launchAnother({QStringLiteral("--open"), QStringLiteral("zwei Wörter")});
    QVERIFY(second->waitForFinished(3000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    // The space shows that the argument arrives in one piece, and the two bytes c3 b6 are the
    // UTF-8 form of ö.
    QVERIFY(first.waitForLog("main: onSecondWindow: [--open, zwei W\xc3\xb6rter]\n"));
    QVERIFY(first.waitForLog("AppWidget: bringToFront(): window raised\n"));
    // Being called by a second start must not end the first.
    QCOMPARE(first.process().state(), QProcess::Running);
}

void StartupTest::firstStart_showsTheWindow_andThePosGetsItsLanguage()
{
    RunningApp app;
    QVERIFY(app.writePreferences());
    QVERIFY2(app.start(), qPrintable(app.lastError()));
    QVERIFY(app.waitForLog("AppWidget: _build(): page shown: /"));
    // Nothing chose a language: the window is German, and so are the texts the POS receives.
    const QJsonObject refused =
        post(app.port(), "/T-unknown/transaction_start", R"({"id":"P1","price":100,"type":"payment","cashPoint":1})");
    QCOMPARE(refused.value(QStringLiteral("status")).toString(), QStringLiteral("error"));
    QCOMPARE(refused.value(QStringLiteral("message")).toString(),
             QStringLiteral("Terminal nicht gefunden. Bitte anlegen."));
}

void StartupTest::afterAKill_theNextStartRunsAsTheOnlyInstance()
{
    RunningApp app;
    QVERIFY2(app.launch(), qPrintable(app.lastError()));
    QVERIFY(app.waitForLog("main: main(): started"));
    app.process().kill(); // SIGKILL: the lock and the socket file stay behind
    // The killed process has to be gone before the next launch, which is meant to meet only what
    // it left behind.
    app.process().waitForFinished();

    QVERIFY2(app.launch(), qPrintable(app.lastError()));
    QVERIFY(app.waitForLog("main: main(): started"));
    // That this start hands over and exits shows that the restarted program took over the role of
    // the only instance, despite the leftovers.
    auto third = app.launchAnother({QStringLiteral("again")});
    QVERIFY(third->waitForFinished(3000));
    QCOMPARE(third->exitCode(), 0);
    QVERIFY(app.waitForLog("main: onSecondWindow: [again]"));
}

// The port opens before the stored transactions are read: a status call that comes at once must get
// the stored result, never "Transaction not found" or "pending".
void StartupTest::callsAtOnceAfterStart_probeIsAnsweredAndStatusWaitsForTheStoredList()
{
#ifndef KX_MAKE_TRANSACTIONS_BINARY
    QSKIP("the list maker is one of the Linux benchmark tools");
#else
    RunningApp app;
    const quint16 port = app.port();
    QVERIFY(app.writePreferences());
    QProcess maker;
    maker.start(QStringLiteral(KX_MAKE_TRANSACTIONS_BINARY), {app.path("Documents"), QStringLiteral("500")});
    QVERIFY(maker.waitForFinished(30000));
    // The first line of the output is the body for a status call, the second the id that its
    // answer must carry.
    const QList<QByteArray> made = maker.readAllStandardOutput().split('\n');
    QVERIFY(made.size() >= 2);
    const QByteArray statusBody = made[0];
    const QString storedId = QString::fromUtf8(made[1]);

    QVERIFY2(app.launch(), qPrintable(app.lastError()));
    HttpAnswer status;
    QElapsedTimer timer;
    timer.start();
    // A status of 0 means that no HTTP answer came, as while the port is still closed. Trying
    // again every 2 ms makes the first answered call fall as early as possible after the port
    // opens.
    while (status.status == 0 && timer.elapsed() < 10000) {
        // Both requests go out together on one connection, so the probe follows directly behind a
        // status call that may have to wait for the list.
        status =
            exchange(port, postRequest("/T1/transaction_status", statusBody) + postRequest("/x/server_status", {}));
        if (status.status == 0)
            QTest::qWait(2);
    }
    QCOMPARE(status.status, 200);
    const QJsonObject answer = QJsonDocument::fromJson(status.body).object();
    QCOMPARE(answer.value(QStringLiteral("id")).toString(), storedId);
    QCOMPARE(answer.value(QStringLiteral("status")).toString(), QStringLiteral("success"));
    QCOMPARE(exchange(port, postRequest("/x/server_status", {})).body, QByteArray("server ok"));
#endif
}

QTEST_GUILESS_MAIN(StartupTest)
#include "StartupTest.moc"
