#include "platform/KeychainSecureStore.h"

#include <QRegularExpression>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#include <wincred.h>
#endif

// Runs twice on Linux: inside a private D-Bus session with a real gnome-keyring (KX_SECRET_SERVICE=1),
// and with no session bus at all, where secrets must stay in memory. On Windows once, against the
// Credential Manager.
class KeychainSecureStoreTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void writeReadRemove();
    void temporaryArguments_areGoneBeforeTheTaskResumes();
    void valuesOutliveTheStoreObjectOnlyInARealKeyring();
    void sameKeyOfTwoServices_areTwoEntries();

private:
    // A write says whether the secret outlives the process: only a real secret service keeps it.
    SecureStore::WriteResult expectedWrite() const
    {
        return _realService ? SecureStore::WriteResult::stored : SecureStore::WriteResult::inMemoryOnly;
    }

    bool _realService = false;
    QString _service = QStringLiteral("kx_storeapp_test");
};

void KeychainSecureStoreTest::initTestCase()
{
    _realService = qEnvironmentVariableIntValue("KX_SECRET_SERVICE") == 1;
    if (!_realService)
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

void KeychainSecureStoreTest::writeReadRemove()
{
    KeychainSecureStore store(_service);
    if (!_realService)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^no secret service available")));
    QCOMPARE(QCoro::waitFor(store.write(QStringLiteral("terminal-1"), QStringLiteral("s3cr€t"))), expectedWrite());
    QCOMPARE(store.isUsingMemory(), !_realService);
    QCOMPARE(QCoro::waitFor(store.read(QStringLiteral("terminal-1"))),
             std::optional<QString>(QStringLiteral("s3cr€t")));
    QCOMPARE(QCoro::waitFor(store.write(QStringLiteral("terminal-1"), QStringLiteral("changed"))), expectedWrite());
    QCOMPARE(QCoro::waitFor(store.read(QStringLiteral("terminal-1"))),
             std::optional<QString>(QStringLiteral("changed")));
    QCOMPARE(QCoro::waitFor(store.read(QStringLiteral("never-written"))), std::nullopt);
    QVERIFY(QCoro::waitFor(store.remove(QStringLiteral("terminal-1"))));
    QCOMPARE(QCoro::waitFor(store.read(QStringLiteral("terminal-1"))), std::nullopt);
    QVERIFY(QCoro::waitFor(store.remove(QStringLiteral("terminal-1"))));
}

void KeychainSecureStoreTest::temporaryArguments_areGoneBeforeTheTaskResumes()
{
    KeychainSecureStore store(_service);
    if (!_realService)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^no secret service available")));
    const QString value(64, QLatin1Char('x'));
    // Named tasks, as every awaited task of ours: the key and value built for the call are destroyed at the
    // end of each statement, while the secret service is still at work.
    QCoro::Task<SecureStore::WriteResult> writing =
        store.write(QStringLiteral("terminal-%1").arg(2), QString(64, QLatin1Char('x')));
    QCOMPARE(QCoro::waitFor(std::move(writing)), expectedWrite());
    QCoro::Task<std::optional<QString>> reading = store.read(QStringLiteral("terminal-%1").arg(2));
    QCOMPARE(QCoro::waitFor(std::move(reading)), std::optional<QString>(value));
    QCoro::Task<bool> removing = store.remove(QStringLiteral("terminal-%1").arg(2));
    QVERIFY(QCoro::waitFor(std::move(removing)));
    QCOMPARE(QCoro::waitFor(store.read(QStringLiteral("terminal-2"))), std::nullopt);
}

void KeychainSecureStoreTest::valuesOutliveTheStoreObjectOnlyInARealKeyring()
{
    {
        KeychainSecureStore first(_service);
        if (!_realService)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^no secret service available")));
        QCOMPARE(QCoro::waitFor(first.write(QStringLiteral("cashguard_password"), QStringLiteral("9071x"))),
                 expectedWrite());
    }
    KeychainSecureStore second(_service);
    if (!_realService)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^no secret service available")));
    const std::optional<QString> read = QCoro::waitFor(second.read(QStringLiteral("cashguard_password")));
    if (_realService)
        QCOMPARE(read, std::optional<QString>(QStringLiteral("9071x")));
    else
        QCOMPARE(read, std::nullopt); // memory only: nothing was written anywhere
}

// Another program's entry of the same key (a terminal id such as "T1") is not ours to read or overwrite.
void KeychainSecureStoreTest::sameKeyOfTwoServices_areTwoEntries()
{
    KeychainSecureStore ours(_service);
    KeychainSecureStore theirs(QStringLiteral("other_program"));
    if (!_realService) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^no secret service available")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^no secret service available")));
    }
    QCOMPARE(QCoro::waitFor(ours.write(QStringLiteral("T1"), QStringLiteral("ours"))), expectedWrite());
    QCOMPARE(QCoro::waitFor(theirs.write(QStringLiteral("T1"), QStringLiteral("theirs"))), expectedWrite());
    QCOMPARE(QCoro::waitFor(ours.read(QStringLiteral("T1"))), std::optional<QString>(QStringLiteral("ours")));
    QCOMPARE(QCoro::waitFor(theirs.read(QStringLiteral("T1"))), std::optional<QString>(QStringLiteral("theirs")));
#ifdef Q_OS_WIN
    // The Credential Manager has no services: the entry's own name carries the program's.
    PCREDENTIALW credential = nullptr;
    QVERIFY(CredReadW(L"kx_storeapp_test/T1", CRED_TYPE_GENERIC, 0, &credential));
    CredFree(credential);
    QVERIFY(!CredReadW(L"T1", CRED_TYPE_GENERIC, 0, &credential));
#endif
    QVERIFY(QCoro::waitFor(theirs.remove(QStringLiteral("T1"))));
    QCOMPARE(QCoro::waitFor(ours.read(QStringLiteral("T1"))), std::optional<QString>(QStringLiteral("ours")));
    QVERIFY(QCoro::waitFor(ours.remove(QStringLiteral("T1"))));
}

QTEST_GUILESS_MAIN(KeychainSecureStoreTest)
#include "KeychainSecureStoreTest.moc"
