// Configuration, password and device list of the CashGuard service, without a server.

#include "ServiceFixture.h"

#include "kx_json/kx_json.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>

#include <set>

namespace {
using kx::json::Json;

// Gives an empty array for a file that is absent, unreadable as JSON or without "all". Callers can
// therefore poll it with QTRY_ macros while the service is still writing: the size is simply 0
// until the list is there.
Json devicesInFile(const QString& path)
{
    const QByteArray bytes = ServiceFixture::readFile(path);
    const std::optional<Json> json = kx::json::parseLimited(std::string_view(bytes.constData(), bytes.size()));
    if (!json || !json->is_object() || !json->contains("all"))
        return Json::array();
    return (*json)["all"];
}

// A set makes the comparison independent of the order of the list. Equal names collapse into one,
// so the devices compared need different names.
std::set<std::string> names(const std::vector<CashGuardDevice>& devices)
{
    std::set<std::string> result;
    for (const CashGuardDevice& device : devices)
        result.insert(device.name);
    return result;
}

// The placeholder keeps a key that was never stored apart from one stored with an empty text.
QString storedText(PreferencesKeyValueStore& preferences, const QString& key)
{
    const StoredValue<QString> value = preferences.getString(key);
    return value.hasValue() ? value.value() : QStringLiteral("<none>");
}
} // namespace

// Each test builds its own fixture, so no state passes between them. Results held by the service
// are compared directly after the call, whereas the device list file is written later and has to
// be polled.
class CashGuardServiceTest : public QObject
{
    Q_OBJECT
private slots:
    void construction_storesEmptyConfigAndUsesDefaults();
    void storedConfig_isDecoded_data();
    void storedConfig_isDecoded();
    void persistConfig_storesAndNotifies_equalConfigChangesNothing();

    void getPassword_data();
    void getPassword();
    void persistPassword_isCachedAndStored_reportsTheStore_data();
    void persistPassword_isCachedAndStored_reportsTheStore();
    void persistPassword_duringFirstRead_wins();

    void saveDevice_withoutCId_storesNothingButKeepsNewId();
    void saveDevice_addsThenReplacesById();
    void deleteDevice_removesKnownAndIgnoresUnknown();
    void devices_surviveRestart();
    void saveBeforeListLoaded_keepsFileAndNewDevice();
};

void CashGuardServiceTest::construction_storesEmptyConfigAndUsesDefaults()
{
    ServiceFixture fixture;
    QVERIFY(fixture.start());
    QVERIFY(fixture.service->config() == CashGuardConfig());
    // An empty object is stored, not the default values spelled out; fields that are absent take
    // their defaults when decoded.
    QCOMPARE(storedText(*fixture.preferences, settings::cashGuardConfig.key), QStringLiteral("{}"));
    QVERIFY(!fixture.service->hasDevices());
    QVERIFY(!fixture.service->isMonitoring());
}

void CashGuardServiceTest::storedConfig_isDecoded_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("server");
    QTest::addColumn<qint64>("port");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("username");

    QTest::newRow("full object") << R"({"server":"cg.local","port":8081,"path":"/api","username":"kasse"})"
                                 << "cg.local" << qint64(8081) << "/api"
                                 << "kasse";
    QTest::newRow("port as text") << R"({"port":"8082"})"
                                  << "localhost" << qint64(8082) << "/CashGuardWebAPI"
                                  << "user";
    QTest::newRow("a list, not an object") << R"([1, 2])"
                                           << "localhost" << qint64(81) << "/CashGuardWebAPI"
                                           << "user";
    QTest::newRow("not JSON") << "server=cg.local"
                              << "localhost" << qint64(81) << "/CashGuardWebAPI"
                              << "user";
}

void CashGuardServiceTest::storedConfig_isDecoded()
{
    QFETCH(QString, stored);
    QFETCH(QString, server);
    QFETCH(qint64, port);
    QFETCH(QString, path);
    QFETCH(QString, username);

    ServiceFixture fixture;
    // Stored and waited for before the service starts, since that is when it reads its
    // configuration.
    QVERIFY(QCoro::waitFor(fixture.preferences->setString(settings::cashGuardConfig.key, stored)));
    QVERIFY(fixture.start());
    QVERIFY(fixture.service->config() ==
            CashGuardConfig(server.toStdString(), port, path.toStdString(), username.toStdString()));
    // What cannot be read is left for the next save to replace, not overwritten at start.
    QCOMPARE(storedText(*fixture.preferences, settings::cashGuardConfig.key), stored);
}

void CashGuardServiceTest::persistConfig_storesAndNotifies_equalConfigChangesNothing()
{
    ServiceFixture fixture;
    QVERIFY(fixture.start());
    CashGuardService& service = *fixture.service;
    QSignalSpy changed(&service, &CashGuardService::changed);

    const CashGuardConfig edited("cg.local", 8081, "/api", "kasse");
    service.persistConfig(edited);
    QCOMPARE(changed.count(), 1);
    QVERIFY(service.config() == edited);
    // The exact text is compared, so the order of the fields is part of the expectation.
    QCOMPARE(storedText(*fixture.preferences, settings::cashGuardConfig.key),
             QStringLiteral(R"({"server":"cg.local","port":8081,"path":"/api","username":"kasse"})"));

    // A marker written behind the service's back shows whether an equal configuration is written again.
    QVERIFY(QCoro::waitFor(fixture.preferences->setString(settings::cashGuardConfig.key, QStringLiteral("marker"))));
    // A separately built object with the same values, so the service must compare by content. Were
    // it to write again, the marker would be gone.
    service.persistConfig(CashGuardConfig("cg.local", 8081, "/api", "kasse"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(storedText(*fixture.preferences, settings::cashGuardConfig.key), QStringLiteral("marker"));

    CashGuardConfig copy = service.config();
    copy.server = "elsewhere";
    QVERIFY(service.config() == edited);
}

void CashGuardServiceTest::getPassword_data()
{
    QTest::addColumn<bool>("hasEntry");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("expected");

    QTest::newRow("fresh installation") << false << QString() << "9071";
    QTest::newRow("stored password") << true << "Tr3sor!"
                                     << "Tr3sor!";
    QTest::newRow("stored empty password") << true << ""
                                           << "";
}

void CashGuardServiceTest::getPassword()
{
    QFETCH(bool, hasEntry);
    QFETCH(QString, entry);
    QFETCH(QString, expected);

    ServiceFixture fixture;
    if (hasEntry)
        fixture.secrets.entries.insert(CashGuardService::passwordKey, entry);
    QVERIFY(fixture.start());
    QCOMPARE(QCoro::waitFor(fixture.service->getPassword()), expected);
    QCOMPARE(QCoro::waitFor(fixture.service->getPassword()), expected);
    // Two calls, one read: the first result is cached. This holds for the missing entry and the
    // empty password too, so the cache cannot use an empty text as its sign for "not read yet".
    QCOMPARE(fixture.secrets.reads, 1);
    // The default is only used, never written to the secret store.
    QCOMPARE(fixture.secrets.entries.contains(CashGuardService::passwordKey), hasEntry);
}

void CashGuardServiceTest::persistPassword_isCachedAndStored_reportsTheStore_data()
{
    QTest::addColumn<SecureStore::WriteResult>("storeAnswer");
    QTest::addColumn<QString>("password");
    QTest::newRow("stored, empty password") << SecureStore::WriteResult::stored << QString();
    // The spaces at both ends must come back unchanged; trimming would alter the password.
    QTest::newRow("stored, spaces kept") << SecureStore::WriteResult::stored << QStringLiteral(" 9071 ");
    QTest::newRow("no secret store") << SecureStore::WriteResult::inMemoryOnly << QStringLiteral("neu");
    QTest::newRow("secret store fails") << SecureStore::WriteResult::failed << QStringLiteral("neu");
}

void CashGuardServiceTest::persistPassword_isCachedAndStored_reportsTheStore()
{
    QFETCH(SecureStore::WriteResult, storeAnswer);
    QFETCH(QString, password);
    ServiceFixture fixture;
    fixture.secrets.writeResult = storeAnswer;
    QVERIFY(fixture.start());
    QSignalSpy changed(fixture.service.get(), &CashGuardService::changed);

    // The answer of the store is passed on as it is, so the caller can tell a lasting save from
    // one that holds for this session only.
    QCOMPARE(QCoro::waitFor(fixture.service->persistPassword(password)), storeAnswer);
    // Used for this session whatever the store did with it.
    QCOMPARE(QCoro::waitFor(fixture.service->getPassword()), password);
    // Saving fills the cache, so the later getPassword() does not ask the store at all, even when
    // the store failed to keep the value.
    QCOMPARE(fixture.secrets.reads, 0);
    const bool kept = storeAnswer == SecureStore::WriteResult::stored;
    QCOMPARE(fixture.secrets.entries.contains(CashGuardService::passwordKey), kept);
    QCOMPARE(fixture.secrets.entries.value(CashGuardService::passwordKey), kept ? password : QString());
    // A password change is not announced through changed, unlike a change of configuration or
    // device list.
    QCOMPARE(changed.count(), 0);
}

void CashGuardServiceTest::persistPassword_duringFirstRead_wins()
{
    ServiceFixture fixture;
    fixture.secrets.entries.insert(CashGuardService::passwordKey, QStringLiteral("old"));
    // The delay keeps the first read open long enough for the save below to happen in the middle
    // of it.
    fixture.secrets.readDelay = std::chrono::milliseconds(200);
    QVERIFY(fixture.start());

    // The task begins running at the call and is suspended in the delayed read; it is awaited only
    // after the new password has been saved. When the read then delivers "old", the service has to
    // notice the newer value and return that to the waiting caller as well.
    QCoro::Task<QString> reading = fixture.service->getPassword();
    (void)fixture.service->persistPassword(QStringLiteral("new"));
    QCOMPARE(QCoro::waitFor(reading), QStringLiteral("new"));
    QCOMPARE(QCoro::waitFor(fixture.service->getPassword()), QStringLiteral("new"));
}

void CashGuardServiceTest::saveDevice_withoutCId_storesNothingButKeepsNewId()
{
    ServiceFixture fixture;
    QVERIFY(fixture.start());
    QSignalSpy changed(fixture.service.get(), &CashGuardService::changed);

    CashGuardDevice device = fixture.service->createNewDevice("Kasse 1");
    QVERIFY(device.id.empty() && device.cId.empty());
    fixture.service->saveDevice(device);

    // saveDevice() writes the new identifier into the caller's object, even though the device is
    // not stored without a cId. A second attempt with the same object then keeps its identity.
    QCOMPARE(device.id.size(), std::size_t(36));
    // The version digit of a UUID follows eight digits, a hyphen, four digits and another hyphen:
    // 8 + 1 + 4 + 1 = 14.
    QCOMPARE(device.id[14], '1'); // a time-based identifier
    QVERIFY(!fixture.service->hasDevices());
    QVERIFY(!fixture.service->hasDevice(device.id));
    QCOMPARE(changed.count(), 0);
}

void CashGuardServiceTest::saveDevice_addsThenReplacesById()
{
    ServiceFixture fixture;
    QVERIFY(fixture.start());
    CashGuardService& service = *fixture.service;
    QSignalSpy changed(&service, &CashGuardService::changed);

    CashGuardDevice device = fixture.addDevice("Kasse 1", "CG1");
    QCOMPARE(changed.count(), 1);
    QVERIFY(service.hasDevices());
    QVERIFY(service.hasDevice(device.id));
    QTRY_COMPARE(devicesInFile(fixture.devicesPath()).size(), std::size_t(1));

    // An edited copy with the same id is saved, which must replace the entry and not add a second
    // one.
    CashGuardDevice renamed = *service.getDevice(device.id);
    renamed.name = "Kasse vorne";
    service.saveDevice(renamed);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(service.allDevices().size(), std::size_t(1));
    QCOMPARE(service.getDevice(device.id)->name, std::string("Kasse vorne"));
    // The whole content is compared because the size alone would not do: the file already held one
    // device before the renaming.
    QTRY_VERIFY(devicesInFile(fixture.devicesPath()) ==
                Json::array({Json{{"id", device.id}, {"name", "Kasse vorne"}, {"cId", "CG1"}}}));
    // An unknown id gives an empty optional, so callers have to check before they dereference.
    QVERIFY(!service.getDevice("no such id"));
}

void CashGuardServiceTest::deleteDevice_removesKnownAndIgnoresUnknown()
{
    ServiceFixture fixture;
    QVERIFY(fixture.start());
    CashGuardService& service = *fixture.service;
    const CashGuardDevice kept = fixture.addDevice("Kasse 1", "CG1");
    const CashGuardDevice removed = fixture.addDevice("Kasse 2", "CG2");
    // Both devices are on disk before the deletion, so the single entry expected at the end can
    // only come from a new write.
    QTRY_COMPARE(devicesInFile(fixture.devicesPath()).size(), std::size_t(2));
    // Created after the two additions, so it counts only what the deletions announce.
    QSignalSpy changed(&service, &CashGuardService::changed);

    // Deletion goes by id; one that is not in the list leaves it untouched and sends no signal.
    service.deleteDevice(CashGuardDevice("not stored", "Kasse 9", "CG9"));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(service.allDevices().size(), std::size_t(2));

    service.deleteDevice(removed);
    QCOMPARE(changed.count(), 1);
    QVERIFY(!service.hasDevice(removed.id));
    QVERIFY(service.hasDevice(kept.id));
    QTRY_VERIFY(devicesInFile(fixture.devicesPath()) ==
                Json::array({Json{{"id", kept.id}, {"name", "Kasse 1"}, {"cId", "CG1"}}}));
}

void CashGuardServiceTest::devices_surviveRestart()
{
    ServiceFixture fixture;
    QVERIFY(fixture.start());
    fixture.addDevice("Kasse 1", "CG1");
    fixture.addDevice("Kasse 2", "CG2");
    // The service may only be dropped once both devices are in the file, or the restart would read
    // an incomplete list.
    QTRY_COMPARE(devicesInFile(fixture.devicesPath()).size(), std::size_t(2));
    const std::vector<CashGuardDevice> before = fixture.service->allDevices();

    fixture.service.reset();
    QVERIFY(fixture.start());
    const std::vector<CashGuardDevice> after = fixture.service->allDevices();
    QCOMPARE(after.size(), before.size());
    // Devices are looked up by id, so the order after loading does not matter. Together with the
    // equal sizes this shows that none was lost or added.
    for (const CashGuardDevice& device : before) {
        const std::optional<CashGuardDevice> loaded = fixture.service->getDevice(device.id);
        QVERIFY(loaded);
        QCOMPARE(loaded->dataHashCode(), device.dataHashCode());
    }
}

void CashGuardServiceTest::saveBeforeListLoaded_keepsFileAndNewDevice()
{
    ServiceFixture fixture;
    QFile file(fixture.devicesPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"all":[{"id":"stored-1","name":"Kasse 1","cId":"CG1"}]})");
    file.close();

    fixture.service =
        std::make_unique<CashGuardService>(*fixture.storage, fixture.secrets, *fixture.uuid, fixture.devicesFolder());
    QSignalSpy loaded(fixture.service.get(), &CashGuardService::devicesLoaded);
    // The background read can, rarely, be done before the constructor returns; then there is no early save to test.
    if (fixture.service->devicesAreLoaded())
        QSKIP("the list was read before the test could save");
    // Saved before the list has been read: reading the file must not drop it.
    const CashGuardDevice early = fixture.addDevice("Kasse 2", "CG2");
    QVERIFY(loaded.wait(5000));

    QCOMPARE(names(fixture.service->allDevices()), (std::set<std::string>{"Kasse 1", "Kasse 2"}));
    QVERIFY(fixture.service->hasDevice(early.id));
    QTRY_COMPARE(devicesInFile(fixture.devicesPath()).size(), std::size_t(2));
}

// Runs with a QCoreApplication, which provides the event loop for signals, timers and coroutines
// without needing a display.
QTEST_GUILESS_MAIN(CashGuardServiceTest)
#include "CashGuardServiceTest.moc"
