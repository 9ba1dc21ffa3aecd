#pragma once

// Internal to the catalogue: one factory per language, each defined beside its language's texts.

#include "l10n/AppLocalizations.h"

#include <memory>
#include <type_traits>

std::unique_ptr<AppLocalizations> makeAppLocalizationsCs();
std::unique_ptr<AppLocalizations> makeAppLocalizationsDe();
std::unique_ptr<AppLocalizations> makeAppLocalizationsEn();
std::unique_ptr<AppLocalizations> makeAppLocalizationsEs();
std::unique_ptr<AppLocalizations> makeAppLocalizationsFr();
std::unique_ptr<AppLocalizations> makeAppLocalizationsIt();
std::unique_ptr<AppLocalizations> makeAppLocalizationsNl();

// Each language's factory goes through here, so a language without a text for some key stops the build
// with this message.
template <class Catalogue> std::unique_ptr<AppLocalizations> makeCompleteCatalogue()
{
    static_assert(!std::is_abstract_v<Catalogue>, "a language of AppLocalizations lacks the text of a key");
    return std::make_unique<Catalogue>();
}
