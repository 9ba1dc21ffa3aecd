#include "kx_launch_at_login/LaunchAtLogin.h"

#include <windows.h>

#include <optional>
#include <vector>

namespace kx::autostart {

namespace {
constexpr const wchar_t* runKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::wstring widen(const std::string& text)
{
    if (text.empty())
        return {};
    // With no output buffer the call only reports the length needed. The byte count excludes the
    // terminator, so the result does too: "ä" is two bytes in and one wchar_t out.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::optional<std::wstring> readRunValue(const std::wstring& name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, runKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD type = 0;
    DWORD size = 0;
    std::optional<std::wstring> result;
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        // The size is in bytes, and registry text may be stored without a terminator; the extra
        // zeroed element ends it in any case. Ten bytes give 5 + 1 elements.
        std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
        if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) ==
            ERROR_SUCCESS)
            result = std::wstring(buffer.data());
    }
    RegCloseKey(key);
    return result;
}
} // namespace

LaunchAtLogin::LaunchAtLogin(std::string appName, std::string executablePath)
    : _appName(std::move(appName)), _executablePath(std::move(executablePath))
{
}

bool LaunchAtLogin::isEnabled() const
{
    const std::optional<std::wstring> value = readRunValue(widen(_appName));
    return value && *value == widen(_executablePath);
}

bool LaunchAtLogin::enable()
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, runKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const std::wstring path = widen(_executablePath);
    const LONG status =
        RegSetValueExW(key, widen(_appName).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                       static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

bool LaunchAtLogin::disable()
{
    if (!isEnabled())
        return true;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, runKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return false;
    const LONG status = RegDeleteValueW(key, widen(_appName).c_str());
    RegCloseKey(key);
    // A value that vanished between the check and the deletion is as good as deleted.
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

} // namespace kx::autostart
