#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// The pages of the window. A route's path is "/" followed by its name.
enum class AppRoute
{
    dashboard,
    terminals,
    easyzvtconf,
    cashguard,
    info,
    impressum,
    customerDisplayConfig
};

inline constexpr std::array<AppRoute, 7> allAppRoutes{
    AppRoute::dashboard, AppRoute::terminals, AppRoute::easyzvtconf,          AppRoute::cashguard,
    AppRoute::info,      AppRoute::impressum, AppRoute::customerDisplayConfig};

QString routePath(AppRoute route);
// Nothing for a path that names no page.
std::optional<AppRoute> routeFromPath(QStringView path);
