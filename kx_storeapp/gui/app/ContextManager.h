#pragma once

#include "gui/app/QtTranslations.h"
#include "kxstore_common/config/AppLanguage.h"

#include <memory>

class AppLocalizations;
class ContextService;

// Holds the catalogue of the window's language and lends it to the services through ContextService, so
// that texts the POS receives are in the language the staff chose. Lives as long as the window.
class ContextManager
{
public:
    ContextManager(ContextService& contextService, AppLanguage language);

    // The new catalogue is registered before the old one is let go; a service still holding the old one
    // keeps it alive until it is done with it.
    void setLanguage(AppLanguage language);

    const AppLocalizations& texts() const { return *_texts; }

private:
    ContextService& _contextService;
    std::shared_ptr<const AppLocalizations> _texts;
    QtTranslations _qtTexts;
};
