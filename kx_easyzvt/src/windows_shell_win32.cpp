#include "kx_easyzvt/windows_shell.h"

#include "utf16.h"

#include <windows.h>

#include <shellapi.h>

#include <string>

namespace kx::easyzvt {

bool runWindowsExecutable(std::string_view path)
{
    try {
        const std::u16string units = detail::toUtf16(path);
        const std::wstring file(units.begin(), units.end());
        const HINSTANCE result = ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, nullptr, SW_SHOW);
        // Values above 32 mean success; the handle is no real instance, only a status.
        return reinterpret_cast<INT_PTR>(result) > 32;
    } catch (...) {
        return false;
    }
}

} // namespace kx::easyzvt
