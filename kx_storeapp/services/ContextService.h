#pragma once

#include <memory>

class AppLocalizations;

// The bridge through which services without a window of their own get texts in the user's language.
// Empty until the window has built its content; services fall back to English meanwhile. The catalogue is
// held shared, so a text being read keeps its catalogue alive through a language change.
class ContextService
{
public:
    // The window's catalogue, or nothing before the window exists.
    std::shared_ptr<const AppLocalizations> buildContext() const { return _localizations; }
    void registerContext(std::shared_ptr<const AppLocalizations> localizations)
    {
        _localizations = std::move(localizations);
    }

private:
    std::shared_ptr<const AppLocalizations> _localizations;
};
