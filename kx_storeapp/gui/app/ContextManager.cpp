#include "gui/app/ContextManager.h"

#include "l10n/AppLocalizations.h"
#include "services/ContextService.h"

ContextManager::ContextManager(ContextService& contextService, AppLanguage language) : _contextService(contextService)
{
    setLanguage(language);
}

void ContextManager::setLanguage(AppLanguage language)
{
    const std::string_view code = language.languageCode();
    // Every language of the menu has a catalogue, so the lookup cannot come back empty.
    std::shared_ptr<const AppLocalizations> texts =
        lookupAppLocalizations(QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size())));
    _contextService.registerContext(texts);
    _texts = std::move(texts);
    _qtTexts.use(QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size())));
}
