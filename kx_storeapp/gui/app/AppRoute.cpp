/*
 * Translates pages into paths and back, with routePath() as the single source: routeFromPath()
 * tries each page's path in turn.
 */
#include "gui/app/AppRoute.h"

QString routePath(AppRoute route)
{
    switch (route) {
    case AppRoute::dashboard:
        return QStringLiteral("/dashboard");
    case AppRoute::terminals:
        return QStringLiteral("/terminals");
    case AppRoute::easyzvtconf:
        return QStringLiteral("/easyzvtconf");
    case AppRoute::cashguard:
        return QStringLiteral("/cashguard");
    case AppRoute::info:
        return QStringLiteral("/info");
    case AppRoute::impressum:
        return QStringLiteral("/impressum");
    case AppRoute::customerDisplayConfig:
        return QStringLiteral("/customerDisplayConfig");
    }
    return {};
}

// Only an exact match counts, upper and lower case included: "/info" is found, "info" and "/Info"
// are not.
std::optional<AppRoute> routeFromPath(QStringView path)
{
    for (AppRoute route : allAppRoutes)
        if (path == routePath(route))
            return route;
    return std::nullopt;
}
