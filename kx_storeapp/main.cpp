#include "AppVersion.h"
#include "Globals.h"
#include "gui/app/AppWidget.h"
#include "gui/app/BundledFonts.h"
#include "gui/app/Services.h"
#include "gui/app/Theme.h"
#include "kx_foreground/ForegroundPermission.h"
#include "kx_storage_repository/PreferencesKeyValueStore.h"
#include "logging/Logging.h"
#include "platform/SingleInstanceGuard.h"

#include <QApplication>
#include <QLoggingCategory>

using namespace Qt::Literals::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcMain, "main")

// The argument list as it reads in a log line: "[a, b]".
QString listText(const QStringList& arguments)
{
    return QLatin1Char('[') + arguments.join(QStringLiteral(", ")) + QLatin1Char(']');
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kx_storeapp"));
    QCoreApplication::setApplicationVersion(
        QString::fromUtf8(appversion::number.data(), static_cast<qsizetype>(appversion::number.size())));
    kx::logging::install(kx::logging::defaultLogFilePath());

    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst(); // the program itself is not an argument

    SingleInstanceGuard guard;
    if (!guard.tryBecomePrimary()) {
        kx::foreground::allowRunningInstanceToTakeForeground();
        guard.sendToPrimary(arguments);
        return 0;
    }

    PreferencesKeyValueStore preferences(PreferencesKeyValueStore::defaultFilePath());
    const Globals& globals = Globals::initialize(preferences);
    qCDebug(lcMain).noquote() << u"main(): started "_s + QCoreApplication::applicationFilePath();

    // Without a window (servers and benchmarks) the POS still gets everything, its texts in English.
    if (arguments.contains(QStringLiteral("--headless"))) {
        QObject::connect(&guard, &SingleInstanceGuard::secondInstance, &app, [](const QStringList& received) {
            qCDebug(lcMain).noquote() << u"onSecondWindow: "_s + listText(received);
        });
        return app.exec();
    }

    // Closing the window asks first during a payment and then ends the program itself.
    QApplication::setQuitOnLastWindowClosed(false);
    BundledFonts::load(BundledFonts::defaultFolder());
    Theme::apply(app);
    AppWidget window(AppWidget::Fields{Services::fromGlobals(globals)});
    QObject::connect(&guard, &SingleInstanceGuard::secondInstance, &window, [&window](const QStringList& received) {
        qCDebug(lcMain).noquote() << u"onSecondWindow: "_s + listText(received);
        window.bringToFront();
    });
    window.show();

    return app.exec();
}
