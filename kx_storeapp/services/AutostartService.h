#pragma once

#include "kx_launch_at_login/LaunchAtLogin.h"

#include <QObject>

#include <memory>

class KxStorageRepository;

// Keeps the launch-at-login registration in line with the setting "autostart" (default true).
class AutostartService : public QObject
{
    Q_OBJECT
public:
    // Without a registration given, the running executable is registered under the application's name.
    explicit AutostartService(KxStorageRepository& storage,
                              std::unique_ptr<kx::autostart::LaunchAtLogin> registration = nullptr,
                              QObject* parent = nullptr);
    ~AutostartService() override;

    bool isEnabled();
    // Stores the choice first, so that it survives a failing registration and is applied at the next start.
    void setEnabled(bool enabled);

signals:
    void changed();
    // The start-up comparison of setting and registration has run.
    void initialized();

private:
    void _init();
    void _apply(bool enabled);

    KxStorageRepository& _storage;
    std::unique_ptr<kx::autostart::LaunchAtLogin> _registration;
};
