#pragma once

#include <string>

namespace kx::autostart {

// The per-user registration that starts a program when the user logs in: on Windows the value named
// after the application under HKCU\Software\Microsoft\Windows\CurrentVersion\Run, elsewhere an XDG
// autostart entry. It counts as enabled only while it starts this very executable, so a moved program
// is registered again. Texts are UTF-8.
class LaunchAtLogin
{
public:
    LaunchAtLogin(std::string appName, std::string executablePath);

    bool isEnabled() const;
    bool enable();
    // Removes the registration only when it points at this executable; another program's is left alone.
    bool disable();

    const std::string& appName() const { return _appName; }
    const std::string& executablePath() const { return _executablePath; }

private:
    std::string _appName;
    std::string _executablePath;
};

#ifndef _WIN32
// The folder that holds the XDG autostart entries: $XDG_CONFIG_HOME/autostart or ~/.config/autostart.
std::string xdgAutostartFolder();
// The Exec= value that starts exactly this path, quoted and escaped as desktop entries require.
std::string desktopExecValue(const std::string& executablePath);
#endif

} // namespace kx::autostart
