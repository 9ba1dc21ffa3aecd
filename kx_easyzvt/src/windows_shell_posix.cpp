#include "kx_easyzvt/windows_shell.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace kx::easyzvt {

bool runWindowsExecutable(std::string_view path)
{
    if (path.empty())
        return false;
    try {
        const std::string file(path);
        char* const argv[] = {const_cast<char*>(file.c_str()), nullptr};

        // posix_spawn starts the program without copying our address space (fork would mark every page of
        // a large process copy-on-write, and each later write to one would fault). The program gets its own
        // session, an empty signal mask and /dev/null as input; a program that cannot be started is an error
        // here, not in the child.
        posix_spawn_file_actions_t actions;
        posix_spawnattr_t attributes;
        if (::posix_spawn_file_actions_init(&actions) != 0)
            return false;
        if (::posix_spawnattr_init(&attributes) != 0) {
            ::posix_spawn_file_actions_destroy(&actions);
            return false;
        }
        sigset_t none;
        ::sigemptyset(&none);
        bool ready = ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0 &&
                     ::posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
                     ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK) == 0;
        pid_t child = -1;
        if (ready)
            ready = ::posix_spawn(&child, file.c_str(), &actions, &attributes, argv, environ) == 0;
        ::posix_spawnattr_destroy(&attributes);
        ::posix_spawn_file_actions_destroy(&actions);
        if (!ready)
            return false;
        // Reaped when it ends, so it never lingers as our zombie; it outlives us like any started program.
        std::thread([child] {
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace kx::easyzvt
