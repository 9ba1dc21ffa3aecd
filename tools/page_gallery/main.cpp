// Pictures of every page of the window in every language, over services in a temporary home filled with
// sample data: for looking at the window without a till, and for the README.
//   page_gallery --out DIR [--language de_DE]
#include "SampleData.h"

#include "gui/app/AppWidget.h"
#include "gui/app/Theme.h"
#include "gui/tests/support/ServicesFixture.h"
#include "gui/widgets/AppScaffold.h"
#include "gui/widgets/DrawerWidget.h"
#include "kx_easyzvt/easyzvt.h"
#include "kx_easyzvt/easyzvt_registry.h"
#include "kx_json/kx_json.h"
#include "kx_storage_repository/KxStorageRepository.h"
#include "kx_storage_repository/SettingKeys.h"
#include "kxstore_common/config/AppLanguage.h"
#include "services/cashguard/CashGuardService.h"
#include "services/cashguard/tests/StandinProcess.h"
#include "services/display/CustomerDisplayService.h"
#include "services/terminal/EcTerminalService.h"
#include "services/transaction/TransactionService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTcpSocket>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace Qt::StringLiterals;

namespace {
QString text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString languageTag(AppLanguage language)
{
    return text(language.languageCode()) + QLatin1Char('_') + text(language.countryCode());
}

// Lets the page settle: queued rebuilds, answers of the platform, first polls.
void settle()
{
    QTest::qWait(150);
}

bool save(QWidget& window, const QString& path)
{
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "page_gallery: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The top-level dialog the window has open, if any.
QWidget* openDialog(const char* objectName)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->objectName() == QLatin1String(objectName))
            return widget;
    return nullptr;
}

bool click(QWidget& window, const QString& objectName)
{
    auto* button = window.findChild<QAbstractButton*>(objectName);
    if (!button) {
        std::fprintf(stderr, "page_gallery: no %s\n", qPrintable(objectName));
        return false;
    }
    button->click();
    settle();
    return true;
}

// Scrolls the area so that the widget shows near its top, below a little of what comes before it.
void scrollTo(QWidget& window, const QString& area, const QString& widget)
{
    auto* scroll = window.findChild<QScrollArea*>(area);
    if (auto* shown = window.findChild<QWidget*>(widget); scroll && shown)
        scroll->verticalScrollBar()->setValue(shown->mapTo(scroll->widget(), QPoint(0, 0)).y() - 48);
    settle();
}

// The easyZVT page over the stand-in: installed, with the outputs of a 12.50 payment it has run.
template <typename File> bool easyZvtPictures(AppWidget& window, ServicesFixture& home, const File& file)
{
    const QString standin = QStringLiteral(KX_EASYZVT_STANDIN);
    qputenv("KX_STANDIN_WORK_MS", "0");
    auto job = home.easyzvt->regInputCopy();
    job.betrag = 1250;
    home.easyzvt->updateRegInput(job);
    const bool ran =
        QProcess::execute(standin, {QStringLiteral("--install")}) == 0 && QProcess::execute(standin, {}) == 0;
    qunsetenv("KX_STANDIN_WORK_MS");
    if (!ran) {
        std::fprintf(stderr, "page_gallery: the easyZVT stand-in did not run\n");
        return false;
    }
    home.easyzvt->readRegOutput();
    window.navigate(AppRoute::easyzvtconf);
    settle();
    bool ok = save(window, file(u"easyzvtconf_installed"_s));
    if (auto* tabs = window.findChild<QTabWidget*>(u"paramTabs"_s)) {
        tabs->setCurrentIndex(1);
        settle();
        // From the receipt on: the payment's own values rather than the program's paths.
        scrollTo(window, u"outputScroll"_s, u"output_Drucktext"_s);
        ok = save(window, file(u"easyzvtconf_output"_s)) && ok;
        tabs->setCurrentIndex(0);
        // The password and a manually entered card, shown as bullets only.
        const std::pair<const char*, const char*> cardData[] = {{"Passwort", "000000"},
                                                                {"Kartennummer", "4111111111111111"},
                                                                {"Kartegueltig", "1229"},
                                                                {"KarteCVC", "737"}};
        for (const auto& [name, value] : cardData)
            kx::easyzvt::setEasyZvtRegValueString(name, value);
        home.easyzvt->readRegInput();
        settle();
        scrollTo(window, u"inputScroll"_s, u"input_Passwort"_s);
        ok = save(window, file(u"easyzvtconf_card_data"_s)) && ok;
        for (const auto& [name, value] : cardData)
            kx::easyzvt::setEasyZvtRegValueString(name, "");
        home.easyzvt->readRegInput();
        if (auto* inputs = window.findChild<QScrollArea*>(u"inputScroll"_s))
            inputs->verticalScrollBar()->setValue(0);
        settle();
    }
    ok = click(window, u"startButton"_s) && ok;
    if (QWidget* dialog = openDialog("confirmDialog")) {
        ok = save(*dialog, file(u"easyzvt_start_dialog"_s)) && ok;
        dialog->close();
    } else {
        ok = false;
    }
    for (const char* value : {"START", "START_UPDATE"})
        kx::easyzvt::setEasyZvtRegValueString(value, "");
    home.easyzvt->readRegOutput();
    settle();
    return ok;
}

// ---- The CashGuard page and its dialogs, the entries driven by the CashGuard stand-in ----
// Two devices in different states: the sample one logged in and ready, a second one logged out.
bool cashGuardPictures(AppWidget& window, ServicesFixture& home, const std::function<QString(const QString&)>& file)
{
    StandinProcess standin({u"--logged-in"_s});
    if (!standin.isRunning()) {
        std::fprintf(stderr, "page_gallery: the CashGuard stand-in did not start\n");
        return false;
    }
    home.cashGuard->persistConfig(CashGuardConfig("127.0.0.1", standin.port(), "/CashGuardWebAPI", "user"));
    CashGuardDevice second = home.cashGuard->createNewDevice("Kasse hinten");
    second.cId = "C2";
    home.cashGuard->saveDevice(second);
    (void)standin.control(kx::json::Json{{"devices", {{"C1", "ready"}, {"C2", "loggedOut"}}}});

    window.navigate(AppRoute::cashguard);
    const auto stateShown = [&window](const QString& entryName) {
        auto* entry = window.findChild<QWidget*>(entryName);
        auto* state = entry ? entry->findChild<QLabel*>(u"statusText"_s) : nullptr;
        return state && state->text().contains(u'|');
    };
    const QString secondEntry = u"cgDeviceEntry_"_s + QString::fromStdString(second.id);
    if (!QTest::qWaitFor([&] { return stateShown(u"cgDeviceEntry_CG-7"_s) && stateShown(secondEntry); }, 8000)) {
        std::fprintf(stderr, "page_gallery: the CashGuard devices show no state\n");
        return false;
    }
    settle();
    bool ok = save(window, file(u"cashguard_devices"_s));

    ok = click(window, u"configureButton"_s) && ok;
    if (QWidget* dialog = openDialog("cgConfigDialog")) {
        ok = save(*dialog, file(u"cashguard_config_dialog"_s)) && ok;
        dialog->close();
    }
    if (auto* entry = window.findChild<QWidget*>(u"cgDeviceEntry_CG-7"_s))
        ok = click(*entry, u"editButton"_s) && ok;
    if (QWidget* dialog = openDialog("cgDeviceForm")) {
        ok = save(*dialog, file(u"cashguard_device_form"_s)) && ok;
        dialog->close();
    }
    // A real device, not a simulated one: only then does a payout ask first.
    (void)home.storage->set(settings::cashGuardSimulation, false);
    settle();
    if (auto* entry = window.findChild<QWidget*>(u"cgDeviceEntry_CG-7"_s))
        ok = click(*entry, u"testButton"_s) && ok;
    if (QWidget* dialog = openDialog("cgTestDialog")) {
        ok = save(*dialog, file(u"cashguard_test_dialog"_s)) && ok;
        // A negative amount pays out: the question that follows.
        if (auto* amount = dialog->findChild<QLineEdit*>(u"amountField"_s))
            amount->setText(u"-500"_s);
        ok = click(*dialog, u"proceedButton"_s) && ok;
    }
    if (QWidget* dialog = openDialog("payoutDialog")) {
        ok = save(*dialog, file(u"cashguard_payout_dialog"_s)) && ok;
        dialog->close();
    }
    // The stand-in ends with this function: the page must not go on asking it.
    window.navigate(AppRoute::dashboard);
    settle();
    return ok;
}

// Every page, the open drawer and the terminals page's port dialog; the pictures' names end in `suffix`. The
// terminals page stays on screen.
bool everyPage(AppWidget& window, const std::function<QString(const QString&)>& file, const QString& suffix)
{
    bool ok = true;
    for (AppRoute route : allAppRoutes) {
        if (!window.hasPage(route))
            continue;
        window.navigate(route);
        settle();
        ok = save(window, file(routePath(route).mid(1) + suffix)) && ok;
    }
    window.scaffold()->drawer()->open();
    settle();
    ok = save(window, file(u"drawer"_s + suffix)) && ok;
    window.scaffold()->drawer()->close();
    window.navigate(AppRoute::terminals);
    settle();
    ok = click(window, u"setPortButton"_s) && ok;
    if (QWidget* dialog = openDialog("portDialog")) {
        ok = save(*dialog, file(u"port_dialog"_s + suffix)) && ok;
        dialog->close();
    }
    return ok;
}

// A list whose last entry has a long name: the page scrolled to its end, and the entry's form.
struct LongNameList
{
    AppRoute route;
    QString list;
    QString entry;
    const char* form;
    // The pictures' names, without language and extension.
    QString listPicture;
    QString formPicture;
};

bool longNamePictures(AppWidget& window, const LongNameList& shown, const std::function<QString(const QString&)>& file)
{
    window.navigate(shown.route);
    settle();
    bool ok = true;
    if (auto* list = window.findChild<QScrollArea*>(shown.list)) {
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        settle();
        ok = save(window, file(shown.listPicture)) && ok;
    }
    if (auto* entry = window.findChild<QWidget*>(shown.entry))
        ok = click(*entry, u"editButton"_s) && ok;
    if (QWidget* dialog = openDialog(shown.form)) {
        ok = save(*dialog, file(shown.formPicture)) && ok;
        dialog->close();
    }
    return ok;
}

// ---- Every page at the window's smallest size, with a terminal and a cash device of 120-character names:
// nothing may be cut off there.
bool minimumSizePictures(AppWidget& window, ServicesFixture& home, const std::function<QString(const QString&)>& file)
{
    const std::string longName =
        "Kasse im Erdgeschoss neben dem Haupteingang, links vom Aufzug, gegenüber der Information und dem Kundendienst";
    std::string name = longName;
    while (QString::fromStdString(name).size() < 120)
        name += " 1";
    EcTerminal terminal = home.terminals->createNewTerminal(name);
    terminal.ip = "192.0.2.120";
    terminal.kasseNr = 7;
    home.terminals->saveTerminal(terminal);
    CashGuardDevice device = home.cashGuard->createNewDevice(name);
    device.cId = "C120";
    home.cashGuard->saveDevice(device);

    window.resize(AppWidget::minimumWindowSize());
    settle();
    bool ok = everyPage(window, file, u"_minimum"_s);
    const LongNameList lists[] = {
        {AppRoute::terminals, u"terminalList"_s, u"terminalEntry_"_s + QString::fromStdString(terminal.terminalId),
         "terminalForm", u"terminals_long_name_minimum"_s, u"terminal_form_long_name"_s},
        {AppRoute::cashguard, u"cgDeviceList"_s, u"cgDeviceEntry_"_s + QString::fromStdString(device.id),
         "cgDeviceForm", u"cashguard_long_name_minimum"_s, u"cashguard_device_form_long_name"_s}};
    for (const LongNameList& list : lists)
        ok = longNamePictures(window, list, file) && ok;
    window.navigate(AppRoute::dashboard);
    settle();
    return ok;
}

bool picturesIn(AppLanguage language, const QDir& out)
{
    const QByteArray preferences = R"("cashguard_sim_mode": true, "lang_code": ")" +
                                   QByteArray(language.languageCode().data()) + R"(", "lang_country": ")" +
                                   QByteArray(language.countryCode().data()) + "\"";
    // easyZVT at its real pace, so that the payment started below is still running when it is drawn.
    ServicesFixture home(
        {.preferences = preferences, .documents = sample_data::documents(), .easyZvtPoll = KxEasyzvt::pollInterval});
    AppWidget window(AppWidget::Fields{.services = home.services(), .drawerAnimationMs = 0, .quit = [] {}});
    window.resize(1280, 800);
    window.show();
    settle();
    const QString tag = languageTag(language);
    const auto file = [&](const QString& name) { return out.filePath(name + QLatin1Char('_') + tag + u".png"_s); };
    bool ok = everyPage(window, file, QString());
    // The terminals page's other dialog.
    const QString counter = u"terminalEntry_"_s + QLatin1String(sample_data::payingTerminal);
    if (auto* entry = window.findChild<QWidget*>(counter))
        ok = click(*entry, u"editButton"_s) && ok;
    if (QWidget* dialog = openDialog("terminalForm")) {
        ok = save(*dialog, file(u"terminal_form"_s)) && ok;
        dialog->close();
    }

    // ---- The easyZVT page with the easyZVT stand-in installed, after a payment it ran: both tabs and the
    // question before Start. Afterwards easyZVT is "not installed" again, so the pictures below simulate.
    ok = easyZvtPictures(window, home, file) && ok;
    // ---- end of the easyZVT pictures

    // A payment in progress: the terminal's turning gear and the pending row on both pages.
    window.navigate(AppRoute::terminals);
    settle();
    home.transactions->queueTestTransaction(sample_data::payingTerminal, 1250);
    if (!QTest::qWaitFor([&] { return home.transactions->hasPendingTransaction(); }, 5000)) {
        std::fprintf(stderr, "page_gallery: the sample payment did not start\n");
        return false;
    }
    settle();
    ok = save(window, file(u"terminals_paying"_s)) && ok;
    window.navigate(AppRoute::dashboard);
    settle();
    ok = save(window, file(u"dashboard_paying"_s)) && ok;
    if (auto* tabs = window.findChild<QTabWidget*>(u"transactionTabs"_s)) {
        tabs->setCurrentIndex(1);
        settle();
        ok = save(window, file(u"dashboard_cash"_s)) && ok;
        // The remembered tab is the page's own business; the next picture starts on the first again.
        tabs->setCurrentIndex(0);
    }

    // ---- The customer display page with a display program connected: a loopback client of our own. ----
    {
        QTcpSocket display;
        display.connectToHost(QHostAddress::LocalHost, home.customerDisplay->serverPort());
        if (!display.waitForConnected(5000) ||
            !QTest::qWaitFor([&] { return home.customerDisplay->isConnected(); }, 5000)) {
            std::fprintf(stderr, "page_gallery: no customer display connected\n");
            return false;
        }
        window.navigate(AppRoute::customerDisplayConfig);
        settle();
        ok = save(window, file(routePath(AppRoute::customerDisplayConfig).mid(1) + u"_connected"_s)) && ok;
    }
    ok = cashGuardPictures(window, home, file) && ok;
    ok = minimumSizePictures(window, home, file) && ok;
    return ok;
}
} // namespace

int main(int argc, char** argv)
{
    // Pictures need no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes one picture per page and language of the window."));
    parser.addHelpOption();
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Folder for the pictures."),
                                       QStringLiteral("dir"));
    const QCommandLineOption languageOption(QStringLiteral("language"),
                                            QStringLiteral("Only this language, e.g. de_DE (default: all)."),
                                            QStringLiteral("code_COUNTRY"));
    parser.addOption(outOption);
    parser.addOption(languageOption);
    parser.process(app);
    if (!parser.isSet(outOption)) {
        std::fprintf(stderr, "page_gallery: --out DIR is needed\n");
        return 2;
    }
    const QDir out(parser.value(outOption));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "page_gallery: cannot create %s\n", qPrintable(out.path()));
        return 1;
    }
    Theme::apply(app);
    // The services' temporary homes are set up in the environment afresh for every language.
    ::clearenv();
    for (const auto& [name, value] : sample_data::environment())
        qputenv(name.constData(), value);
    qputenv("QT_QPA_PLATFORM", "offscreen");

    bool ok = true;
    bool any = false;
    for (AppLanguage language : AppLanguage::values()) {
        if (parser.isSet(languageOption) && parser.value(languageOption) != languageTag(language))
            continue;
        any = true;
        ok = picturesIn(language, out) && ok;
    }
    if (!any) {
        std::fprintf(stderr, "page_gallery: no language %s\n", qPrintable(parser.value(languageOption)));
        return 2;
    }
    return ok ? 0 : 1;
}
