#include "kx_easyzvt/program_processes.h"

#include "utf16.h"

#include <windows.h>

#include <tlhelp32.h>

#include <string>
#include <vector>

namespace kx::easyzvt {

namespace {

std::wstring fullPath(const std::wstring& path)
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
        if (length == 0)
            return path;
        if (length < buffer.size())
            return std::wstring(buffer.data(), length);
        buffer.resize(length + 1);
    }
}

std::wstring fileName(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// The image of a process we may not open is judged by its file name alone: a same-named program then
// counts as running, which only holds back the offer to reset easyZVT's state.
bool runsImage(const PROCESSENTRY32W& entry, const std::wstring& wanted)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
    if (!process)
        return _wcsicmp(entry.szExeFile, fileName(wanted).c_str()) == 0;
    std::vector<wchar_t> image(32768);
    DWORD length = static_cast<DWORD>(image.size());
    const bool known = QueryFullProcessImageNameW(process, 0, image.data(), &length) != 0;
    CloseHandle(process);
    if (!known)
        return _wcsicmp(entry.szExeFile, fileName(wanted).c_str()) == 0;
    return _wcsicmp(std::wstring(image.data(), length).c_str(), wanted.c_str()) == 0;
}

} // namespace

bool programRunning(std::string_view path)
{
    if (path.empty())
        return false;
    try {
        const std::u16string units = detail::toUtf16(path);
        const std::wstring wanted = fullPath(std::wstring(units.begin(), units.end()));
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        if (snapshot == INVALID_HANDLE_VALUE)
            return false;
        PROCESSENTRY32W entry{};
        entry.dwSize = sizeof entry;
        bool found = false;
        for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry))
            found = entry.th32ProcessID != 0 && runsImage(entry, wanted);
        CloseHandle(snapshot);
        return found;
    } catch (...) {
        return false;
    }
}

} // namespace kx::easyzvt
