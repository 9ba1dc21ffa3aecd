#include "kx_easyzvt/windows_shell.h"

#include "utf16.h"

#include <windows.h>

#include <shellapi.h>

#include <string>

namespace kx::easyzvt {

namespace {

class ShellProcess : public LaunchedProgram
{
public:
    explicit ShellProcess(HANDLE process) : _process(process) {}
    ~ShellProcess() override { CloseHandle(_process); }
    ShellProcess(const ShellProcess&) = delete;
    ShellProcess& operator=(const ShellProcess&) = delete;

    bool running() const override { return WaitForSingleObject(_process, 0) == WAIT_TIMEOUT; }

private:
    HANDLE _process;
};

std::string errorText(DWORD error)
{
    wchar_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::u16string units;
    for (DWORD i = 0; i < length; ++i)
        if (buffer[i] != L'\r' && buffer[i] != L'\n')
            units.push_back(static_cast<char16_t>(buffer[i]));
    if (buffer)
        LocalFree(buffer);
    return units.empty() ? "Windows error " + std::to_string(error) : detail::toUtf8(units);
}

} // namespace

LaunchResult launchProgram(std::string_view path)
{
    LaunchResult result;
    try {
        if (path.empty()) {
            result.error = ERROR_FILE_NOT_FOUND;
            result.errorText = errorText(ERROR_FILE_NOT_FOUND);
            return result;
        }
        const std::u16string units = detail::toUtf16(path);
        const std::wstring file(units.begin(), units.end());
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof info;
        // The process handle comes back; a failure is reported here, not in a message box at the till.
        info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
        info.lpVerb = L"open";
        info.lpFile = file.c_str();
        info.nShow = SW_SHOW;
        if (!ShellExecuteExW(&info)) {
            result.error = static_cast<int>(GetLastError());
            result.errorText = errorText(GetLastError());
            return result;
        }
        result.started = true;
        if (info.hProcess)
            result.program = std::make_unique<ShellProcess>(info.hProcess);
    } catch (...) {
        result.started = false;
        result.program.reset();
        result.error = ERROR_OUTOFMEMORY;
    }
    return result;
}

bool runWindowsExecutable(std::string_view path)
{
    return launchProgram(path).started;
}

} // namespace kx::easyzvt
