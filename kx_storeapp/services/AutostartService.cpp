/*
 * Treats the stored setting as the truth and pushes it to the launch-at-login entry at two
 * moments: once from the event loop after construction, and on each setEnabled call. A failed push
 * is only logged, so setting and entry can differ until the next push.
 */
#include "services/AutostartService.h"

#include "kx_launch_at_login/LaunchAtLogin.h"
#include "kx_storage_repository/KxStorageRepository.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QTimer>

namespace {
Q_LOGGING_CATEGORY(lcAutostart, "AutostartService")
} // namespace

AutostartService::AutostartService(KxStorageRepository& storage,
                                   std::unique_ptr<kx::autostart::LaunchAtLogin> registration, QObject* parent)
    : QObject(parent), _storage(storage), _registration(std::move(registration))
{
    // Started, not waited for: start-up goes on while the registration is checked.
    QTimer::singleShot(0, this, &AutostartService::_init);
}

AutostartService::~AutostartService() = default;

void AutostartService::_init()
{
    if (!_registration) {
        const QString name = QCoreApplication::applicationName();
        const QString executable = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
        _registration = std::make_unique<kx::autostart::LaunchAtLogin>(name.toStdString(), executable.toStdString());
    }
    const bool wanted = isEnabled();
    // An entry that already matches is not written again.
    if (_registration->isEnabled() != wanted)
        _apply(wanted);
    emit initialized();
}

bool AutostartService::isEnabled()
{
    return _storage.initAndGet(settings::autostart);
}

void AutostartService::setEnabled(bool enabled)
{
    // Read before the store is overwritten; afterwards the old value is gone.
    const bool before = isEnabled();
    (void)_storage.set(settings::autostart, enabled);
    // Null until _init has run if none was passed in. Nothing is lost then, since _init reads the
    // value stored just above.
    if (_registration)
        _apply(enabled);
    // The entry is applied even for an unchanged value, which lets a failed write be retried, but
    // the signal needs a real change.
    if (before != enabled)
        emit changed();
}

void AutostartService::_apply(bool enabled)
{
    const bool done = enabled ? _registration->enable() : _registration->disable();
    if (!done)
        qCWarning(lcAutostart).noquote() << QStringLiteral("apply(): could not %1 the launch-at-login entry for ")
                                                    .arg(enabled ? QStringLiteral("write") : QStringLiteral("remove")) +
                                                QString::fromStdString(_registration->executablePath());
}
