#pragma once
// Every key of the preference store with its type and default, in one place: a reader and a writer of
// one setting cannot disagree on its name or on what an absent value means. Secrets are not settings:
// they live in the secret store.

#include <QString>
#include <QtGlobal>

template <typename T> struct Setting
{
    QString key;
    T defaultValue;
};

namespace settings {

// TCP port of the POS's HTTP interface.
inline const Setting<qint64> httpPort{QStringLiteral("http_port"), 3060};
// Start the application when the user logs in.
inline const Setting<bool> autostart{QStringLiteral("autostart"), true};
// The language of the window and of the texts the POS receives.
inline const Setting<QString> languageCode{QStringLiteral("lang_code"), QStringLiteral("de")};
inline const Setting<QString> languageCountry{QStringLiteral("lang_country"), QStringLiteral("DE")};
// The CashGuard server as a JSON object text (no password).
inline const Setting<QString> cashGuardConfig{QStringLiteral("cashguard_config"), QStringLiteral("{}")};
// Simulate the cash devices instead of asking the CashGuard server.
inline const Setting<bool> cashGuardSimulation{QStringLiteral("cashguard_sim_mode"), false};
// The transaction tab last shown on the dashboard.
inline const Setting<qint64> dashboardTabIndex{QStringLiteral("dashboard_tab_index"), 0};

// The POS interface's reach: false, on 127.0.0.1 for the POS on this computer only; true, on every IPv4
// interface, so that other computers on the network can call it too.
inline const Setting<bool> httpAcceptOtherComputers{QStringLiteral("http_accept_other_computers"), false};

// One byte (0–255) of the identifier node per index 0 to 5; -1 until it has been chosen.
inline Setting<qint64> uuidNodeByte(int index)
{
    return {QStringLiteral("uuid_nodeid_b") + QString::number(index), -1};
}

} // namespace settings
