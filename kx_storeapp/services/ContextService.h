#pragma once

class AppLocalizations;

// The bridge through which services without a window of their own get texts in the user's language.
// Empty until the window has built its content; services fall back to English meanwhile.
class ContextService
{
public:
    // The window's catalogue, or nothing before the window exists.
    const AppLocalizations* buildContext() const { return _localizations; }
    void registerContext(const AppLocalizations* localizations) { _localizations = localizations; }

private:
    const AppLocalizations* _localizations = nullptr;
};
