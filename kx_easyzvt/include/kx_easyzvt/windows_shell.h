#pragma once
// Opening a program the way the Windows shell does, without arguments: on Windows
// ShellExecuteW(nullptr, "open", path, nullptr, nullptr, SW_SHOW); elsewhere the file is started detached,
// with no arguments and no shell in between, and is not waited for.

#include <string_view>

namespace kx::easyzvt {

// True when the program was handed over (Windows) or started (elsewhere). The path is UTF-8.
bool runWindowsExecutable(std::string_view path);

} // namespace kx::easyzvt
