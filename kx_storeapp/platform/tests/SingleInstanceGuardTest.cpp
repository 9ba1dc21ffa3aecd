#include "platform/SingleInstanceGuard.h"

#include <QFile>
#include <QFuture>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>

class SingleInstanceGuardTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void secondGuard_handsItsArgumentsToTheFirst();
    void lockOfACrashedInstance_isTakenOver();
    void nobodyListening_sendGivesUp();

private:
    QTemporaryDir _runtime;
};

void SingleInstanceGuardTest::initTestCase()
{
    // A runtime folder is expected to be open to its owner alone, mode 0700, and Qt checks this
    // when it resolves the location.
    QFile::setPermissions(_runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", _runtime.path().toLocal8Bit());
}

void SingleInstanceGuardTest::secondGuard_handsItsArgumentsToTheFirst()
{
    SingleInstanceGuard first(QStringLiteral("guard_test_a"));
    QVERIFY(first.tryBecomePrimary());
    QSignalSpy received(&first, &SingleInstanceGuard::secondInstance);

    SingleInstanceGuard second(QStringLiteral("guard_test_a"));
    QVERIFY(!second.tryBecomePrimary());
    // Sent from a thread of its own, as from another process: a Windows pipe takes the bytes only while
    // the first one's loop reads them.
    QFuture<bool> sending = QtConcurrent::run([&second] {
        return second.sendToPrimary({QStringLiteral("--flag"), QStringLiteral("wört mit Leerzeichen"), QString()});
    });
    QVERIFY(received.wait(3000));
    QVERIFY(sending.result());
    QCOMPARE(received.first().first().toStringList(),
             (QStringList{QStringLiteral("--flag"), QStringLiteral("wört mit Leerzeichen"), QString()}));

    // Another identifier is another application.
    SingleInstanceGuard other(QStringLiteral("guard_test_b"));
    QVERIFY(other.tryBecomePrimary());
}

void SingleInstanceGuardTest::lockOfACrashedInstance_isTakenOver()
{
    // What a killed instance leaves: a lock naming a process that no longer runs, and its socket file.
    QFile lock(_runtime.filePath(QStringLiteral("guard_test_c.lock")));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write("2147483000\nkx_storeapp\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    QFile socket(_runtime.filePath(QStringLiteral("guard_test_c")));
    QVERIFY(socket.open(QIODevice::WriteOnly));
    socket.close();

    SingleInstanceGuard guard(QStringLiteral("guard_test_c"));
    QVERIFY(guard.tryBecomePrimary());
    QSignalSpy received(&guard, &SingleInstanceGuard::secondInstance);
    SingleInstanceGuard later(QStringLiteral("guard_test_c"));
    QVERIFY(!later.tryBecomePrimary());
    QFuture<bool> sending = QtConcurrent::run([&later] { return later.sendToPrimary({QStringLiteral("x")}); });
    QVERIFY(received.wait(3000));
    QVERIFY(sending.result());
}

void SingleInstanceGuardTest::nobodyListening_sendGivesUp()
{
    SingleInstanceGuard lonely(QStringLiteral("guard_test_d"));
    QVERIFY(!lonely.sendToPrimary({QStringLiteral("x")}, 200));
}

QTEST_GUILESS_MAIN(SingleInstanceGuardTest)
#include "SingleInstanceGuardTest.moc"
