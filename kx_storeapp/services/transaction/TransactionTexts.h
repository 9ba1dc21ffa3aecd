#pragma once

#include <QString>

#include <functional>
#include <memory>

class AppLocalizations;

// The texts the queue gives the POS: in the window's language, in English while no window exists.
class TransactionTexts
{
public:
    // The catalogue of the window's language, or nothing while no window exists.
    using Source = std::function<std::shared_ptr<const AppLocalizations>()>;

    explicit TransactionTexts(Source source) : _source(std::move(source)) {}

    QString text(QString (AppLocalizations::*key)() const) const;
    QString text(QString (AppLocalizations::*key)(const QString&) const, const QString& argument) const;
    // A window with its catalogue exists.
    bool hasCatalogue() const;

private:
    Source _source;
};
