#pragma once
// A write that the disk refuses, for real: a forked child lowers its own file-size limit (RLIMIT_FSIZE,
// with SIGXFSZ ignored, so that a write past it fails as on a full disk instead of killing the child) and
// runs the work; the test process itself goes on writing freely. POSIX only; no Qt, so that Qt-free tests
// use it too.

#include <functional>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kx::test {

// The child's exit code (the work's result), or -1 when it did not exit normally.
inline int runWithFileSizeLimit(rlim_t limit, const std::function<int()>& work)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit fileSize = {};
        ::getrlimit(RLIMIT_FSIZE, &fileSize);
        fileSize.rlim_cur = limit;
        if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
            ::_exit(3);
        ::_exit(work());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace kx::test
