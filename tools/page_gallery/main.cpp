// Pictures of every page of the window in every language, over services in a temporary home filled with
// sample data: for looking at the window without a till, and for the README.
//   page_gallery --out DIR [--language de_DE]
#include "SampleData.h"

#include "app/AppWidget.h"
#include "app/Theme.h"
#include "config/AppLanguage.h"
#include "support/ServicesFixture.h"
#include "widgets/AppScaffold.h"
#include "widgets/DrawerWidget.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>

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

bool picturesIn(AppLanguage language, const QDir& out)
{
    const QByteArray preferences = R"("cashguard_sim_mode": true, "lang_code": ")" +
                                   QByteArray(language.languageCode().data()) + R"(", "lang_country": ")" +
                                   QByteArray(language.countryCode().data()) + "\"";
    ServicesFixture home({.preferences = preferences, .documents = sample_data::documents()});
    AppWidget window(AppWidget::Fields{.services = home.services(), .drawerAnimationMs = 0, .quit = [] {}});
    window.resize(1280, 800);
    window.show();
    settle();
    const QString tag = languageTag(language);
    bool ok = true;
    for (AppRoute route : allAppRoutes) {
        if (!window.hasPage(route))
            continue;
        window.navigate(route);
        settle();
        ok = save(window, out.filePath(routePath(route).mid(1) + QLatin1Char('_') + tag + QStringLiteral(".png"))) && ok;
    }
    window.scaffold()->drawer()->open();
    settle();
    ok = save(window, out.filePath(QStringLiteral("drawer_") + tag + QStringLiteral(".png"))) && ok;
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
