/*
 * Checks that the stored autostart setting and the system's launch-at-login entry agree after each
 * application start. A Start object plays one run of the application; ending its scope and making
 * another over the same preference file plays a restart. The tests look at the entry through a
 * LaunchAtLogin of their own, so they do not rely on what the service says.
 */
#include "services/AutostartService.h"
#include "kx_launch_at_login/LaunchAtLogin.h"
#include "kx_storage_repository/KxStorageRepository.h"
#include "kx_storage_repository/PreferencesKeyValueStore.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using kx::autostart::LaunchAtLogin;

namespace {
const std::string appName = "kx_storeapp_test";
const std::string installedPath = "/opt/kx/kx_storeapp";

// One application start: the settings over the preference file and the service with its registration.
struct Start
{
    // The order of declaration matters: storage refers to preferences and the service to storage,
    // so they are built in this order and destroyed in reverse.
    PreferencesKeyValueStore preferences;
    KxStorageRepository storage{preferences};
    AutostartService service;

    Start(const QString& preferencesFile, const std::string& executable)
        : preferences(preferencesFile), service(storage, std::make_unique<LaunchAtLogin>(appName, executable))
    {
        QSignalSpy initialized(&service, &AutostartService::initialized);
        initialized.wait(2000);
    }
};
} // namespace

class AutostartServiceTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void freshInstallation_registersAndStoresTrue();
    void switchedOff_removesEntryAndStaysOffAfterRestart();
    void entryDeletedBehindTheBack_isWrittenAgain();
    void movedExecutable_isRegisteredWithTheNewPath();

private:
    QString prefs() const { return _dir->filePath(QStringLiteral("preferences.json")); }
    std::unique_ptr<QTemporaryDir> _dir;
};

void AutostartServiceTest::init()
{
    _dir = std::make_unique<QTemporaryDir>();
    // Points XDG configuration lookups at the test's own directory, away from the user's real one.
    qputenv("XDG_CONFIG_HOME", _dir->filePath(QStringLiteral("config")).toLocal8Bit());
}

void AutostartServiceTest::freshInstallation_registersAndStoresTrue()
{
    Start start(prefs(), installedPath);
    QVERIFY(LaunchAtLogin(appName, installedPath).isEnabled());
    // value() throws when nothing is stored, so the setting must really have been written.
    QCOMPARE(start.preferences.getBool(QStringLiteral("autostart")).value(), true);
    QVERIFY(start.service.isEnabled());
}

void AutostartServiceTest::switchedOff_removesEntryAndStaysOffAfterRestart()
{
    {
        Start start(prefs(), installedPath);
        QSignalSpy changed(&start.service, &AutostartService::changed);
        start.service.setEnabled(false);
        QVERIFY(!start.service.isEnabled());
        QVERIFY(!LaunchAtLogin(appName, installedPath).isEnabled());
        // Switching off twice sends one signal: the second call changes nothing.
        start.service.setEnabled(false);
        QCOMPARE(changed.count(), 1);
    }
    Start restarted(prefs(), installedPath);
    QVERIFY(!restarted.service.isEnabled());
    QVERIFY(!LaunchAtLogin(appName, installedPath).isEnabled());
}

void AutostartServiceTest::entryDeletedBehindTheBack_isWrittenAgain()
{
    {
        Start start(prefs(), installedPath);
    }
    // Goes around the service, so the stored setting stays on while the entry is gone. The next
    // start has to put it back.
    QVERIFY(LaunchAtLogin(appName, installedPath).disable());
    Start restarted(prefs(), installedPath);
    QVERIFY(LaunchAtLogin(appName, installedPath).isEnabled());
}

void AutostartServiceTest::movedExecutable_isRegisteredWithTheNewPath()
{
    {
        Start start(prefs(), installedPath);
    }
    const std::string movedPath = "/opt/kx-new/kx_storeapp";
    Start moved(prefs(), movedPath);
    QVERIFY(LaunchAtLogin(appName, movedPath).isEnabled());
    // Both checks use the same application name, so isEnabled() must also compare the path: the
    // entry now names the new one.
    QVERIFY(!LaunchAtLogin(appName, installedPath).isEnabled());
}

QTEST_GUILESS_MAIN(AutostartServiceTest)
#include "AutostartServiceTest.moc"
