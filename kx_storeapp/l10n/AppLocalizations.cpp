/*
 * Finds the catalogue of texts for a language code: the code is first brought up to date, then
 * compared with a fixed table whose entries hold a factory, and the matching factory builds the
 * catalogue that the caller owns. The list of supported codes is read from the same table, so the
 * two cannot differ.
 */
#include "l10n/AppLocalizations.h"

#include "l10n/AppLocalizationsLanguages.h"

#include <QLoggingCategory>

#include <array>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcL10n, "AppLocalizations")

using Factory = std::unique_ptr<AppLocalizations> (*)();

struct Language
{
    QString code;
    Factory make;
};

// The size must equal the number of rows: with fewer rows, the rest would be entries with an empty
// code and a null factory.
const std::array<Language, 7>& languages()
{
    static const std::array<Language, 7> table{{
        {u"cs"_s, &makeAppLocalizationsCs},
        {u"de"_s, &makeAppLocalizationsDe},
        {u"en"_s, &makeAppLocalizationsEn},
        {u"es"_s, &makeAppLocalizationsEs},
        {u"fr"_s, &makeAppLocalizationsFr},
        {u"it"_s, &makeAppLocalizationsIt},
        {u"nl"_s, &makeAppLocalizationsNl},
    }};
    return table;
}
} // namespace

// The plural rule reads the member, not the parameter, which is already moved from; this relies on
// _localeName being declared before _pluralRule.
AppLocalizations::AppLocalizations(QString localeName) : _localeName(std::move(localeName)), _pluralRule(_localeName) {}

AppLocalizations::~AppLocalizations() = default;

const QStringList& appLocalizationsLanguageCodes()
{
    static const QStringList codes = [] {
        QStringList result;
        for (const Language& language : languages())
            result.append(language.code);
        return result;
    }();
    return codes;
}

QString replaceWithdrawnLanguageCode(QStringView languageCode)
{
    static const std::pair<QStringView, QStringView> withdrawn[] = {
        {u"in", u"id"}, {u"iw", u"he"}, {u"ji", u"yi"}, {u"jw", u"jv"}, {u"mo", u"ro"},
    };
    for (const auto& [old, current] : withdrawn) {
        if (languageCode == old)
            return current.toString();
    }
    return languageCode.toString();
}

std::unique_ptr<AppLocalizations> lookupAppLocalizations(QStringView languageCode)
{
    // The warning below names the replaced code: "mo" becomes "ro", finds no row and is reported
    // as "ro".
    const QString code = replaceWithdrawnLanguageCode(languageCode);
    for (const Language& language : languages()) {
        if (code == language.code)
            return language.make();
    }
    qCWarning(lcL10n).noquote() << u"lookupAppLocalizations(): no catalogue for the language code \""_s + code +
                                       u"\"; supported: "_s + appLocalizationsLanguageCodes().join(u", ");
    return nullptr;
}
