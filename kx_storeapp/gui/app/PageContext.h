#pragma once

#include "gui/app/AppRoute.h"
#include "gui/app/Services.h"

#include <QString>

#include <functional>

class AppLocalizations;

// What the window hands to a page it builds: the services, the texts of the window's language and the
// window's own operations. Valid for the page's whole life: the window outlives its pages.
struct PageContext
{
    Services services;
    const AppLocalizations& texts;
    // Hides a message still showing (its onClosed runs), then shows this one at the bottom of the window.
    std::function<void(const QString& message, std::function<void()> onClosed)> showSnackbarMessage;
    // Replaces the current page with a fresh one of the route.
    std::function<void(AppRoute)> navigate;
};
