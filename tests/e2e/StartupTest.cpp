#include "AppProcess.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

class StartupTest : public QObject
{
    Q_OBJECT
private slots:
    void firstStart_storesAutostartAndRegistersTheExecutable();
    void secondStart_handsItsArgumentsOverAndExits();
    void afterAKill_theNextStartRunsAsTheOnlyInstance();
    void callsAtOnceAfterStart_probeIsAnsweredAndStatusWaitsForTheStoredList();

};

void StartupTest::firstStart_storesAutostartAndRegistersTheExecutable()
{
    AppHome home;
    auto app = home.start();
    QVERIFY(app->waitForStarted());
    const QString preferences = home.path("config/kx_storeapp/preferences.json");
    QTRY_VERIFY_WITH_TIMEOUT(QJsonDocument::fromJson(readAllFrom(preferences)).object().value(QStringLiteral("autostart")) ==
                                 QJsonValue(true),
                             5000);
    const QString entry = home.path("config/autostart/kx_storeapp.desktop");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(entry), 5000);
    const QByteArray desktop = readAllFrom(entry);
    QVERIFY2(desktop.contains("\nExec=" + QFileInfo(QStringLiteral(KX_STOREAPP_BINARY)).absoluteFilePath().toUtf8() + "\n"),
             desktop.constData());
    app->kill();
    app->waitForFinished();
}

void StartupTest::secondStart_handsItsArgumentsOverAndExits()
{
    AppHome home;
    auto first = home.start();
    QByteArray firstLog;
    QVERIFY(waitForLog(*first, firstLog, "main: main(): started"));

    // It hands over and exits rather than waiting or running as a second server.
    auto second = home.start({QStringLiteral("--open"), QStringLiteral("zwei Wörter")});
    QVERIFY(second->waitForFinished(3000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QVERIFY(waitForLog(*first, firstLog, "main: onSecondWindow: [--open, zwei W\xc3\xb6rter]\n"));
    QCOMPARE(first->state(), QProcess::Running);
    first->kill();
    first->waitForFinished();
}

void StartupTest::afterAKill_theNextStartRunsAsTheOnlyInstance()
{
    AppHome home;
    auto crashed = home.start();
    QByteArray log;
    QVERIFY(waitForLog(*crashed, log, "main: main(): started"));
    crashed->kill(); // SIGKILL: the lock and the socket file stay behind
    crashed->waitForFinished();

    auto next = home.start();
    QByteArray nextLog;
    QVERIFY(waitForLog(*next, nextLog, "main: main(): started"));
    auto third = home.start({QStringLiteral("again")});
    QVERIFY(third->waitForFinished(3000));
    QCOMPARE(third->exitCode(), 0);
    QVERIFY(waitForLog(*next, nextLog, "main: onSecondWindow: [again]"));
    next->kill();
    next->waitForFinished();
}

// The port opens before the stored transactions are read: a status call that comes at once must get
// the stored result, never "Transaction not found" or "pending".
void StartupTest::callsAtOnceAfterStart_probeIsAnsweredAndStatusWaitsForTheStoredList()
{
    AppHome home;
    const quint16 port = freePort();
    QDir().mkpath(home.path("config/kx_storeapp"));
    writeFile(home.path("config/kx_storeapp/preferences.json"), "{\"http_port\": " + QByteArray::number(port) + "}");
    QProcess maker;
    maker.start(QStringLiteral(KX_MAKE_TRANSACTIONS_BINARY), {home.path("Documents"), QStringLiteral("500")});
    QVERIFY(maker.waitForFinished(30000));
    const QList<QByteArray> made = maker.readAllStandardOutput().split('\n');
    QVERIFY(made.size() >= 2);
    const QByteArray statusBody = made[0];
    const QString storedId = QString::fromUtf8(made[1]);

    auto app = home.start();
    QVERIFY(app->waitForStarted());
    HttpAnswer status;
    QElapsedTimer timer;
    timer.start();
    while (status.status == 0 && timer.elapsed() < 10000) {
        status = exchange(port, postRequest("/T1/transaction_status", statusBody) + postRequest("/x/server_status", {}));
        if (status.status == 0)
            QTest::qWait(2);
    }
    QCOMPARE(status.status, 200);
    const QJsonObject answer = QJsonDocument::fromJson(status.body).object();
    QCOMPARE(answer.value(QStringLiteral("id")).toString(), storedId);
    QCOMPARE(answer.value(QStringLiteral("status")).toString(), QStringLiteral("success"));
    QCOMPARE(exchange(port, postRequest("/x/server_status", {})).body, QByteArray("server ok"));
    app->kill();
    app->waitForFinished();
}

QTEST_GUILESS_MAIN(StartupTest)
#include "StartupTest.moc"
