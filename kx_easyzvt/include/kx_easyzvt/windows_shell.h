#pragma once
// Opening a program the way the Windows shell does, without arguments: on Windows
// ShellExecuteExW with the verb "open", SW_SHOW and SEE_MASK_NOCLOSEPROCESS, so that the started process is
// handed back; elsewhere the file is started detached, with no arguments and no shell in between.

#include <memory>
#include <string>
#include <string_view>

namespace kx::easyzvt {

// A program started by launchProgram. It is never waited for: running() asks without blocking.
class LaunchedProgram
{
public:
    virtual ~LaunchedProgram() = default;
    virtual bool running() const = 0;
};

struct LaunchResult
{
    bool started = false;
    // The started process; null when nothing started, or when the shell handed the file to a program that
    // was already running and no process of its own came back.
    std::unique_ptr<LaunchedProgram> program;
    // When nothing started: errno (elsewhere) or GetLastError() (Windows), and a short text for the log.
    int error = 0;
    std::string errorText;
};

// The path is UTF-8.
LaunchResult launchProgram(std::string_view path);

// True when the program was started.
bool runWindowsExecutable(std::string_view path);

} // namespace kx::easyzvt
