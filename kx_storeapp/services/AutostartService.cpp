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
    : QObject(parent), m_storage(storage), m_registration(std::move(registration))
{
    // Started, not waited for: start-up goes on while the registration is checked.
    QTimer::singleShot(0, this, &AutostartService::_init);
}

AutostartService::~AutostartService() = default;

void AutostartService::_init()
{
    if (!m_registration) {
        const QString name = QCoreApplication::applicationName();
        const QString executable = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
        m_registration = std::make_unique<kx::autostart::LaunchAtLogin>(name.toStdString(), executable.toStdString());
    }
    const bool wanted = isEnabled();
    if (m_registration->isEnabled() != wanted)
        apply(wanted);
    emit initialized();
}

bool AutostartService::isEnabled()
{
    return m_storage.initAndGet(settings::autostart);
}

void AutostartService::setEnabled(bool enabled)
{
    const bool before = isEnabled();
    (void)m_storage.set(settings::autostart, enabled);
    if (m_registration)
        apply(enabled);
    if (before != enabled)
        emit changed();
}

void AutostartService::apply(bool enabled)
{
    const bool done = enabled ? m_registration->enable() : m_registration->disable();
    if (!done)
        qCWarning(lcAutostart).noquote() << QStringLiteral("apply(): could not %1 the launch-at-login entry for ")
                                                    .arg(enabled ? QStringLiteral("write") : QStringLiteral("remove")) +
                                                QString::fromStdString(m_registration->executablePath());
}
