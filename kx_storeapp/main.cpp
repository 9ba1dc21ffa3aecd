#include "AppVersion.h"
#include "Globals.h"
#include "kx_storage_repository/PreferencesKeyValueStore.h"
#include "logging/Logging.h"
#include "platform/SingleInstanceGuard.h"

#include <QCoreApplication>
#include <QLoggingCategory>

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
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kx_storeapp"));
    QCoreApplication::setApplicationVersion(
        QString::fromUtf8(appversion::number.data(), static_cast<qsizetype>(appversion::number.size())));
    kx::logging::install(kx::logging::defaultLogFilePath());

    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst(); // the program itself is not an argument

    SingleInstanceGuard guard;
    if (!guard.tryBecomePrimary()) {
        guard.sendToPrimary(arguments);
        return 0;
    }
    QObject::connect(&guard, &SingleInstanceGuard::secondInstance, &app, [](const QStringList& received) {
        qCDebug(lcMain).noquote() << "onSecondWindow: " + listText(received);
    });

    PreferencesKeyValueStore preferences(PreferencesKeyValueStore::defaultFilePath());
    Globals::initialize(preferences);
    qCDebug(lcMain).noquote() << "main(): started " + QCoreApplication::applicationFilePath();

    return app.exec();
}
