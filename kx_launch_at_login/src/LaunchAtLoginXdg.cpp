#include "kx_launch_at_login/LaunchAtLogin.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace kx::autostart {

namespace fs = std::filesystem;

namespace {
fs::path entryPath(const std::string& appName)
{
    return fs::path(xdgAutostartFolder()) / (appName + ".desktop");
}

std::optional<std::string> execLine(const fs::path& path)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // Matches only at the start of the line, so "TryExec=" is passed over; the first match
        // wins.
        if (line.rfind("Exec=", 0) == 0)
            return line.substr(5);
    }
    return std::nullopt;
}

bool writeAtomically(const fs::path& path, const std::string& content)
{
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    const fs::path temporary = path.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written =
        ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}
} // namespace

std::string xdgAutostartFolder()
{
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // A variable that is set but empty is treated like an unset one.
    if (configHome && *configHome)
        return (fs::path(configHome) / "autostart").string();
    const char* home = std::getenv("HOME");
    return (fs::path(home ? home : "") / ".config" / "autostart").string();
}

std::string desktopExecValue(const std::string& executablePath)
{
    // An empty path is not plain either: it becomes a pair of quotes, since a bare nothing would
    // be no argument at all.
    bool plain = !executablePath.empty();
    for (char c : executablePath) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                          c == '_' || c == '-' || c == '.' || c == '+' || c == ',';
        plain = plain && safe;
    }
    if (plain)
        return executablePath;
    // A quoted argument escapes ", `, $ and \ with a backslash; the desktop file's own string
    // escaping then doubles every backslash once more. "%" is doubled for the field-code syntax.
    std::string quoted = "\"";
    for (char c : executablePath) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    std::string escaped;
    // This pass has to follow the quoting, because it must also double the backslashes added
    // there. One backslash in the path becomes two above and four here.
    for (char c : quoted) {
        if (c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

LaunchAtLogin::LaunchAtLogin(std::string appName, std::string executablePath)
    : _appName(std::move(appName)), _executablePath(std::move(executablePath))
{
}

bool LaunchAtLogin::isEnabled() const
{
    const std::optional<std::string> exec = execLine(entryPath(_appName));
    return exec && *exec == desktopExecValue(_executablePath);
}

bool LaunchAtLogin::enable()
{
    std::ostringstream entry;
    entry << "[Desktop Entry]\n"
          << "Type=Application\n"
          << "Name=" << _appName << "\n"
          << "Exec=" << desktopExecValue(_executablePath) << "\n"
          << "Terminal=false\n"
          << "X-GNOME-Autostart-enabled=true\n";
    return writeAtomically(entryPath(_appName), entry.str());
}

bool LaunchAtLogin::disable()
{
    if (!isEnabled())
        return true;
    std::error_code error;
    // A file that is already gone sets no error, so losing a race with another removal still
    // reports success.
    fs::remove(entryPath(_appName), error);
    return !error;
}

} // namespace kx::autostart
