#include "kx_easyzvt/windows_shell.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kx::easyzvt {

namespace {

bool readAll(int fd, void* buffer, std::size_t size)
{
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool runWindowsExecutable(std::string_view path)
{
    if (path.empty())
        return false;
    try {
        const std::string file(path);
        char* const argv[] = {const_cast<char*>(file.c_str()), nullptr};

        // exec reports its failure through a close-on-exec pipe: no byte arrives when exec succeeded.
        int status[2];
        if (::pipe2(status, O_CLOEXEC) != 0)
            return false;

        // Double fork: the program is re-parented to init, so it never becomes our zombie and outlives us.
        // Between fork and exec only async-signal-safe calls are made.
        const pid_t child = ::fork();
        if (child < 0) {
            ::close(status[0]);
            ::close(status[1]);
            return false;
        }
        if (child == 0) {
            ::setsid();
            const pid_t grandchild = ::fork();
            if (grandchild != 0) {
                if (grandchild < 0) {
                    const int error = errno;
                    (void)!::write(status[1], &error, sizeof error);
                }
                ::_exit(0);
            }
            sigset_t none;
            ::sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            const int devNull = ::open("/dev/null", O_RDONLY);
            if (devNull >= 0 && devNull != STDIN_FILENO) {
                ::dup2(devNull, STDIN_FILENO);
                ::close(devNull);
            }
            ::execv(file.c_str(), argv);
            const int error = errno;
            (void)!::write(status[1], &error, sizeof error);
            ::_exit(127);
        }

        ::close(status[1]);
        int childStatus = 0;
        while (::waitpid(child, &childStatus, 0) < 0 && errno == EINTR) {
        }
        int error = 0;
        const bool failed = readAll(status[0], &error, sizeof error);
        ::close(status[0]);
        return !failed;
    } catch (...) {
        return false;
    }
}

} // namespace kx::easyzvt
