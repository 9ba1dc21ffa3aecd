/*
 * Runs EcTerminalService against real files in a temporary directory and checks where terminals
 * and their passwords end up. The fixture is rebuilt before each test, and a second service
 * started over the same directory plays an application restart. The in-memory secret store lets a
 * test choose the write result and the delay; one test uses KeychainSecureStore with no session
 * bus to reach instead. File writes and password saves end later, in the event loop, so the tests
 * wait for them before they read the file or drop the service.
 */
#include "services/terminal/EcTerminalService.h"
#include "kx_json/kx_json.h"
#include "kx_storage_repository/KxStorageRepository.h"
#include "kx_storage_repository/PreferencesKeyValueStore.h"
#include "kx_uuid/KxUuid.h"
#include "platform/KeychainSecureStore.h"
#include "support/MemorySecureStore.h"

#include <QCoroTask>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
using kx::json::Json;

// A file that cannot be opened gives null, and ["all"] on that is null too, with size 0. The
// polling checks below then see a mismatch and try again instead of ending the test.
Json readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = file.readAll();
    // The last argument turns exceptions off: content that does not parse gives a discarded value
    // instead.
    return Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
}

// The address is what gets this terminal accepted: the tests that expect a refusal leave it out or
// clear it. The identifier stays empty until saveTerminal() sets it.
EcTerminal lanTerminal(const std::string& password)
{
    EcTerminal terminal;
    terminal.name = "Counter";
    terminal.ip = "192.0.2.10";
    terminal.password = password;
    return terminal;
}
} // namespace

// Qt Test calls the private slots itself: initTestCase() once, init() before each test and each
// data row, and a slot ending in _data to supply the rows for the slot of the same name.
class EcTerminalServiceTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void newValidTerminal_getsAnIdAndIsStoredWithoutItsPassword();
    void invalidTerminal_keepsItsIdButIsNotStored();
    void resave_replacesTheStoredTerminal();
    void restart_restoresPasswordsFromTheSecretStore();
    void order_isTheOrderOfSettingUp();
    void passwordFoundInTheFile_movesToTheSecretStore();
    void passwordFoundInTheFile_staysThereWithoutASecretService();
    void delete_removesTerminalFileEntryAndSecret();
    void save_reportsWhetherThePasswordOutlivesTheSession_data();
    void save_reportsWhetherThePasswordOutlivesTheSession();

private:
    std::unique_ptr<EcTerminalService> startService() { return startService(_secrets); }
    // Returns once the service has loaded or after three seconds at the latest. The outcome of the
    // wait is not reported, so a test that depends on loading checks isLoaded() itself.
    std::unique_ptr<EcTerminalService> startService(SecureStore& secrets)
    {
        auto service = std::make_unique<EcTerminalService>(*_uuid, secrets, _dir->path());
        QSignalSpy changed(service.get(), &EcTerminalService::changed);
        // The spy exists only after the constructor has returned. Without this check, a service
        // that had finished loading by then would cost the full timeout, as its signal would have
        // been missed.
        if (!service->isLoaded())
            changed.wait(3000);
        return service;
    }
    QString file() const { return _dir->filePath(QStringLiteral("ec_terminals.json")); }
    // Call it right after the change, with no event loop run in between: the spy counts only
    // signals sent after it was made, so a write that ended earlier would be waited for in vain.
    // It is also false when the write ended but reported failure.
    static bool saved(EcTerminalService& service)
    {
        QSignalSpy done(&service.storage(), &ElementStorageManagerBase::saveFinished);
        return done.wait(3000) && done.first().first().toBool();
    }

    // Each of the next three is built from the one before it. Members are destroyed in reverse
    // order, so the directory goes last.
    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<PreferencesKeyValueStore> _preferences;
    std::unique_ptr<KxStorageRepository> _storage;
    std::unique_ptr<KxUuid> _uuid;
    // Held by value, so it outlives the services of a test: this is what carries passwords across
    // a restart.
    MemorySecureStore _secrets;
};

void EcTerminalServiceTest::initTestCase()
{
    // The real secret store of the tests below must find no secret service, as on a machine without one.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

void EcTerminalServiceTest::init()
{
    _dir = std::make_unique<QTemporaryDir>();
    _preferences = std::make_unique<PreferencesKeyValueStore>(_dir->filePath(QStringLiteral("preferences.json")));
    _storage = std::make_unique<KxStorageRepository>(*_preferences);
    _uuid = std::make_unique<KxUuid>(*_storage);
    _secrets.entries.clear();
    // The data-driven test changes the result and the delay; without this reset they would leak
    // into its next row.
    _secrets.writeResult = SecureStore::WriteResult::stored;
    _secrets.writeDelay = std::chrono::milliseconds(0);
}

void EcTerminalServiceTest::newValidTerminal_getsAnIdAndIsStoredWithoutItsPassword()
{
    auto service = startService();
    QSignalSpy changed(service.get(), &EcTerminalService::changed);
    EcTerminal terminal = lanTerminal("1234");
    service->saveTerminal(terminal);
    // 36 characters is a UUID in text form: 32 hexadecimal digits and 4 hyphens. It was written
    // into the caller's object.
    QCOMPARE(terminal.terminalId.size(), std::size_t(36));
    // No event loop has run since the save, so the signal must come from within saveTerminal().
    QCOMPARE(changed.count(), 1);
    QVERIFY(saved(*service));

    // Only the file goes without the password; the terminal in memory keeps it for use.
    QCOMPARE(service->getTerminal(terminal.terminalId)->password, std::string("1234"));
    QCOMPARE(_secrets.entries.value(QString::fromStdString(terminal.terminalId)), QStringLiteral("1234"));
    const Json all = readFile(file())["all"];
    QCOMPARE(all.size(), std::size_t(1));
    QVERIFY(all[0]["password"] == Json(""));
    QVERIFY(all[0]["terminalId"] == Json(terminal.terminalId));
    // Searches the whole file, so the password may not turn up under another key either.
    QVERIFY(readFile(file()).dump().find("1234") == std::string::npos);
}

void EcTerminalServiceTest::invalidTerminal_keepsItsIdButIsNotStored()
{
    auto service = startService();
    QSignalSpy changed(service.get(), &EcTerminalService::changed);
    // Only the name is set, so the address is missing and the save is refused.
    EcTerminal terminal = service->createNewTerminal("No address");
    service->saveTerminal(terminal);
    QVERIFY(!terminal.terminalId.empty());
    QVERIFY(!service->hasTerminals());
    QCOMPARE(changed.count(), 0);
}

void EcTerminalServiceTest::resave_replacesTheStoredTerminal()
{
    auto service = startService();
    EcTerminal terminal = lanTerminal("1");
    service->saveTerminal(terminal);
    QVERIFY(saved(*service));
    terminal.name = "Bar";
    terminal.password = "2";
    // The object still carries the identifier from its first save, which makes this a replacement
    // and not a second terminal.
    service->saveTerminal(terminal);
    QVERIFY(saved(*service));
    QCOMPARE(service->allTerminals().size(), std::size_t(1));
    QCOMPARE(service->getTerminal(terminal.terminalId)->name, std::string("Bar"));
    QCOMPARE(_secrets.entries.value(QString::fromStdString(terminal.terminalId)), QStringLiteral("2"));
}

void EcTerminalServiceTest::restart_restoresPasswordsFromTheSecretStore()
{
    std::string id;
    {
        auto service = startService();
        EcTerminal terminal = lanTerminal("secret-pin");
        service->saveTerminal(terminal);
        id = terminal.terminalId;
        // The file must be written before the scope ends and the service is destroyed, or the
        // restart would find no terminal.
        QVERIFY(saved(*service));
    }
    auto restarted = startService();
    // Tells a load that timed out apart from a password that was not restored.
    QVERIFY(restarted->isLoaded());
    QCOMPARE(restarted->getTerminal(id)->password, std::string("secret-pin"));
}

void EcTerminalServiceTest::order_isTheOrderOfSettingUp()
{
    // Compares by name, as the identifiers are new in each run.
    const auto names = [](const std::vector<EcTerminal>& terminals) {
        QStringList list;
        for (const EcTerminal& terminal : terminals)
            list << QString::fromStdString(terminal.name);
        return list;
    };
    const QStringList setUp{QStringLiteral("Counter"),  QStringLiteral("Bar"),   QStringLiteral("Terrace"),
                            QStringLiteral("Drive-in"), QStringLiteral("Kiosk"), QStringLiteral("Upstairs")};
    std::vector<EcTerminal> made;
    {
        auto service = startService();
        for (const QString& name : setUp) {
            EcTerminal terminal = lanTerminal({});
            terminal.name = name.toStdString();
            service->saveTerminal(terminal);
            // Copied after the save, so that the copy holds the identifier needed to edit or
            // delete the terminal later.
            made.push_back(terminal);
        }
        QCOMPARE(names(service->allTerminals()), setUp);
        // Edited, a terminal keeps its place; a deleted one leaves a gap that closes.
        made[2].name = "Garden";
        // made[2] is Terrace and made[1] is Bar. With Bar gone, Garden moves from index 2 to index
        // 1 and five of the six terminals remain.
        service->saveTerminal(made[2]);
        service->deleteTerminal(made[1]);
        // Saves meet the running write and come one after the other: the last one carries them all.
        QTRY_COMPARE_WITH_TIMEOUT(int(readFile(file())["all"].size()), 5, 5000);
        // The service may not be destroyed in the middle of a write. The name is then checked at
        // index 1, where Bar stood before.
        QTRY_VERIFY_WITH_TIMEOUT(!service->storage().isWriting(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(readFile(file())["all"][1]["name"].get<std::string>()),
                                  QStringLiteral("Garden"), 5000);
    }
    const QStringList expected{QStringLiteral("Counter"), QStringLiteral("Garden"), QStringLiteral("Drive-in"),
                               QStringLiteral("Kiosk"), QStringLiteral("Upstairs")};
    // This service knows the order only from the file, so the comparison shows that the order
    // itself was stored.
    auto restarted = startService();
    QVERIFY(restarted->isLoaded());
    QCOMPARE(names(restarted->allTerminals()), expected);
    EcTerminal added = lanTerminal({});
    added.name = "Late";
    restarted->saveTerminal(added);
    // A terminal added after a restart goes behind the restored ones, not in front or between
    // them.
    QCOMPARE(names(restarted->allTerminals()), expected + QStringList{QStringLiteral("Late")});
}

void EcTerminalServiceTest::passwordFoundInTheFile_movesToTheSecretStore()
{
    // Written before the service starts, as the password has to be met while loading.
    QFile old(file());
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(R"({"all":[{"terminalId":"T1","ip":"192.0.2.1","password":"plain"}]})");
    old.close();
    auto service = startService();
    QCOMPARE(service->getTerminal("T1")->password, std::string("plain"));
    QCOMPARE(_secrets.entries.value(QStringLiteral("T1")), QStringLiteral("plain"));
    // Clearing the password takes another write of the file, which may still be under way when
    // startService() returns, hence the polling.
    QTRY_VERIFY_WITH_TIMEOUT(readFile(file())["all"][0]["password"] == Json(""), 3000);
}

void EcTerminalServiceTest::passwordFoundInTheFile_staysThereWithoutASecretService()
{
#ifdef Q_OS_WIN
    // Without a session bus the keychain has nowhere to write on Linux; that state cannot be set
    // up this way here.
    QSKIP("Windows always has its Credential Manager: there is no session without a secret store");
#endif
    QFile old(file());
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(
        R"({"all":[{"terminalId":"T1","ip":"192.0.2.1","password":"plain"},{"terminalId":"T2","ip":"192.0.2.2"}]})");
    old.close();
    // Each ignoreMessage() is used up by one message, and the test fails if the message does not
    // come. The expectations are therefore set again before each start, and they also prove that
    // the warnings are given. The count is 1 because T2 has no password.
    const auto expectFallbackWarnings = [] {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^no secret service available")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "^restorePasswords\\(\\): .*1 terminal password\\(s\\) stay in "
                                               "ec_terminals.json until one is available$")));
    };
    {
        KeychainSecureStore noService(QStringLiteral("kx_storeapp_test"));
        expectFallbackWarnings();
        auto service = startService(noService);
        QVERIFY(service->isLoaded());
        QCOMPARE(service->getTerminal("T1")->password, std::string("plain"));
        QVERIFY(noService.isUsingMemory());

        // Saving the list for another terminal, or for this one with its password unchanged, keeps it.
        EcTerminal other = *service->getTerminal("T2");
        other.name = "Bar";
        // Both outlive the session: one has no password, the other's stays in the file.
        service->saveTerminal(other);
        // A QCoro task starts running at the call, so this one already belongs to the save just
        // made. saved() then runs the event loop, and waitFor() collects the result, even if it
        // came in the meantime.
        QCoro::Task<SecureStore::WriteResult> otherSaved = service->passwordSaved(other.terminalId);
        QVERIFY(saved(*service));
        QCOMPARE(QCoro::waitFor(otherSaved), SecureStore::WriteResult::stored);
        EcTerminal same = *service->getTerminal("T1");
        same.name = "Counter";
        service->saveTerminal(same);
        QCoro::Task<SecureStore::WriteResult> sameSaved = service->passwordSaved(same.terminalId);
        QVERIFY(saved(*service));
        QCOMPARE(QCoro::waitFor(sameSaved), SecureStore::WriteResult::stored);
        const Json all = readFile(file())["all"];
        QCOMPARE(all.size(), std::size_t(2));
        // T1 was saved twice over, once as part of the list and once itself, and still has its
        // password; T2 never had one.
        for (const Json& terminal : all)
            QVERIFY(terminal["password"] == Json(terminal["terminalId"] == Json("T1") ? "plain" : ""));
    }
    // The restart gets a store object of its own, so the password has to come from the file.
    KeychainSecureStore noService(QStringLiteral("kx_storeapp_test"));
    expectFallbackWarnings();
    auto restarted = startService(noService);
    QCOMPARE(restarted->getTerminal("T1")->password, std::string("plain"));
    // The name was changed in the first session, so the file read here is the rewritten one and
    // not the one set up by hand.
    QCOMPARE(restarted->getTerminal("T1")->name, std::string("Counter"));

    // A password typed in the application is not the file's: it never goes into the file.
    EcTerminal edited = *restarted->getTerminal("T1");
    // This differs from the password in the file, which ends the exception for T1: the next write
    // drops the old password and does not put the new one in its place.
    edited.password = "typed";
    restarted->saveTerminal(edited);
    QCoro::Task<SecureStore::WriteResult> editedSaved = restarted->passwordSaved(edited.terminalId);
    QVERIFY(saved(*restarted));
    // Kept for this session only, and the caller is told so.
    QCOMPARE(QCoro::waitFor(editedSaved), SecureStore::WriteResult::inMemoryOnly);
    QCOMPARE(restarted->getTerminal("T1")->password, std::string("typed"));
    const Json rewritten = readFile(file());
    QCOMPARE(rewritten["all"].size(), std::size_t(2));
    for (const Json& terminal : rewritten["all"])
        QVERIFY(terminal["password"] == Json(""));
    QVERIFY(readFile(file()).dump().find("plain") == std::string::npos);
    QVERIFY(readFile(file()).dump().find("typed") == std::string::npos);
}

void EcTerminalServiceTest::delete_removesTerminalFileEntryAndSecret()
{
    auto service = startService();
    EcTerminal terminal = lanTerminal("9");
    service->saveTerminal(terminal);
    QVERIFY(saved(*service));
    // Made after the first save, so that it counts the deletions alone.
    QSignalSpy changed(service.get(), &EcTerminalService::changed);
    service->deleteTerminal(terminal);
    QVERIFY(saved(*service));
    QVERIFY(!service->hasTerminal(terminal.terminalId));
    QVERIFY(readFile(file())["all"].empty());
    QVERIFY(!_secrets.entries.contains(QString::fromStdString(terminal.terminalId)));
    // Deleting a terminal that is already gone changes nothing and sends no signal: the count
    // stays at 1.
    service->deleteTerminal(terminal);
    QCOMPARE(changed.count(), 1);
}

void EcTerminalServiceTest::save_reportsWhetherThePasswordOutlivesTheSession_data()
{
    // The values of each row below follow the order and the types of these columns, and QFETCH
    // finds them by these names.
    QTest::addColumn<SecureStore::WriteResult>("store");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("storeMs");
    QTest::addColumn<SecureStore::WriteResult>("reported");
    const auto stored = SecureStore::WriteResult::stored;
    const auto memory = SecureStore::WriteResult::inMemoryOnly;
    const auto failed = SecureStore::WriteResult::failed;
    QTest::newRow("secret store keeps it") << stored << QStringLiteral("9") << true << 0 << stored;
    // With a delay, passwordSaved() is asked while the outcome is still open and has to wait for
    // it; with 0 the outcome may be there sooner. The report must be the same.
    QTest::newRow("secret store keeps it, slowly") << stored << QStringLiteral("9") << true << 100 << stored;
    QTest::newRow("no secret store") << memory << QStringLiteral("9") << true << 0 << memory;
    QTest::newRow("no secret store, slowly") << memory << QStringLiteral("9") << true << 100 << memory;
    QTest::newRow("secret store fails") << failed << QStringLiteral("9") << true << 0 << failed;
    // An empty password leaves nothing to lose, so it counts as stored even though the store only
    // has memory.
    QTest::newRow("no password to keep") << memory << QString() << true << 0 << stored;
    // The store would have kept the password, but a refused terminal never gets that far, so
    // failed is reported.
    QTest::newRow("terminal refused") << stored << QStringLiteral("9") << false << 0 << failed;
}

void EcTerminalServiceTest::save_reportsWhetherThePasswordOutlivesTheSession()
{
    QFETCH(SecureStore::WriteResult, store);
    QFETCH(QString, password);
    QFETCH(bool, valid);
    QFETCH(int, storeMs);
    QFETCH(SecureStore::WriteResult, reported);
    // Started before the store's result and delay are set, so that these affect the save and not
    // the loading.
    auto service = startService();
    _secrets.writeResult = store;
    _secrets.writeDelay = std::chrono::milliseconds(storeMs);
    EcTerminal terminal = lanTerminal(password.toStdString());
    if (!valid)
        terminal.ip.clear();
    service->saveTerminal(terminal);
    QCoro::Task<SecureStore::WriteResult> saving = service->passwordSaved(terminal.terminalId);
    // The terminal is there at once, whatever the store does with its password.
    QCOMPARE(service->hasTerminal(terminal.terminalId), valid);
    // With a delay of 100 ms the store has not answered yet, so this password comes from the
    // service's own memory.
    if (valid)
        QCOMPARE(service->getTerminal(terminal.terminalId)->password, password.toStdString());
    // A refused terminal causes no write; saved() would wait out its three seconds and return
    // false.
    if (valid)
        QVERIFY(saved(*service));
    QCOMPARE(QCoro::waitFor(saving), reported);
}

// Gives the tests an event loop without a display. The moc file is included below because a class
// with Q_OBJECT is declared in this .cpp.
QTEST_GUILESS_MAIN(EcTerminalServiceTest)
#include "EcTerminalServiceTest.moc"
