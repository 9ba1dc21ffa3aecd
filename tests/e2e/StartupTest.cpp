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

QTEST_GUILESS_MAIN(StartupTest)
#include "StartupTest.moc"
