// The information page of the Windows program over real services with the real plug-in library: the
// operating system row comes from the plug-in's version test. The test program carries the program's
// manifest, as Windows answers that test from it (without, it claims to be Windows 8).
#include "gui/app/PageContext.h"
#include "gui/pages/info/AppInformation.h"
#include "gui/tests/support/ServicesFixture.h"
#include "kx_easyzvt_plugin/kx_easyzvt_plugin.h"
#include "kx_plugin/plugin_host.h"
#include "l10n/AppLocalizations.h"

#include <QTableWidget>
#include <QTest>

class AppInformationWindowsTest : public QObject
{
    Q_OBJECT
private slots:
    void operatingSystem_fromThePlugin_readsWindows10();
};

void AppInformationWindowsTest::operatingSystem_fromThePlugin_readsWindows10()
{
    ServicesFixture fixture;
    std::string error;
    QVERIFY2(
        fixture.pluginHost->registerPlugin(KX_EASYZVT_PLUGIN_PATH, kx::plugin::kxEasyzvtPluginRegisterFunction, &error),
        error.c_str());
    const std::unique_ptr<AppLocalizations> texts = lookupAppLocalizations(u"en");
    PageContext context{fixture.services(), *texts, [](const QString&, std::function<void()>) {}, [](AppRoute) {}};
    AppInformation page(context);
    page.resize(1000, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto* table = page.findChild<QTableWidget*>(QStringLiteral("infoTable"));
    QVERIFY(table);

    const int row = page.rowOf(texts->appinfoOs());
    QVERIFY(row >= 0);
    QTRY_COMPARE(table->item(page.rowOf(texts->appinfoOs()), 1)->text(), QStringLiteral("Windows 10+"));
}

QTEST_MAIN(AppInformationWindowsTest)
#include "AppInformationWindowsTest.moc"
