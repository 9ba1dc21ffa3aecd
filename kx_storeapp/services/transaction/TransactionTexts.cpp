/*
 * Each text is looked up in the catalogue the source hands over at that moment, or else in one
 * English catalogue, built on first use and kept.
 */
#include "services/transaction/TransactionTexts.h"

#include "l10n/AppLocalizations.h"

namespace {
const AppLocalizations& englishTexts()
{
    static const std::unique_ptr<AppLocalizations> english = lookupAppLocalizations(u"en");
    return *english;
}
} // namespace

QString TransactionTexts::text(QString (AppLocalizations::*key)() const) const
{
    // Holding the shared pointer keeps the catalogue alive until the member call has returned.
    const std::shared_ptr<const AppLocalizations> texts = _source ? _source() : nullptr;
    return ((texts ? *texts : englishTexts()).*key)();
}

QString TransactionTexts::text(QString (AppLocalizations::*key)(const QString&) const, const QString& argument) const
{
    const std::shared_ptr<const AppLocalizations> texts = _source ? _source() : nullptr;
    return ((texts ? *texts : englishTexts()).*key)(argument);
}

bool TransactionTexts::hasCatalogue() const
{
    return _source && _source();
}
