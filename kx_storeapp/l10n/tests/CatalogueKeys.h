#pragma once

#include "l10n/AppLocalizations.h"

#include <QString>

#include <variant>
#include <vector>

// Every key of the catalogue by name, so that tests can walk all of them and match them with tables of
// expected texts.
struct CatalogueKey
{
    using Text = QString (AppLocalizations::*)() const;
    using NamedText = QString (AppLocalizations::*)(const QString&) const;
    using CountedText = QString (AppLocalizations::*)(qint64) const;
    using PortText = QString (AppLocalizations::*)(int) const;

    QString name;
    std::variant<Text, NamedText, CountedText, PortText> accessor;

    bool hasParameter() const { return !std::holds_alternative<Text>(accessor); }
    bool takesNumber() const
    {
        return std::holds_alternative<CountedText>(accessor) || std::holds_alternative<PortText>(accessor);
    }
    // The text for `argument`; a number parameter reads it as digits. Keys without a parameter ignore it.
    QString textIn(const AppLocalizations& catalogue, const QString& argument = {}) const;
};

const std::vector<CatalogueKey>& catalogueKeys();
