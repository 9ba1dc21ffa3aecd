#include "kx_easyzvt/windows_shell.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace kx::easyzvt {

namespace {

// Knows the end of its child from the thread that reaps it.
class SpawnedProgram : public LaunchedProgram
{
public:
    explicit SpawnedProgram(std::shared_ptr<const std::atomic<bool>> ended) : _ended(std::move(ended)) {}
    bool running() const override { return !_ended->load(); }

private:
    std::shared_ptr<const std::atomic<bool>> _ended;
};

LaunchResult failure(int error)
{
    LaunchResult result;
    result.error = error;
    result.errorText = std::strerror(error);
    return result;
}

} // namespace

LaunchResult launchProgram(std::string_view path)
{
    if (path.empty())
        return failure(ENOENT);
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
            return failure(ENOMEM);
        if (::posix_spawnattr_init(&attributes) != 0) {
            ::posix_spawn_file_actions_destroy(&actions);
            return failure(ENOMEM);
        }
        sigset_t none;
        ::sigemptyset(&none);
        int error = 0;
        if (::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) != 0 ||
            ::posix_spawnattr_setsigmask(&attributes, &none) != 0 ||
            ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK) != 0)
            error = EINVAL;
        pid_t child = -1;
        if (error == 0)
            error = ::posix_spawn(&child, file.c_str(), &actions, &attributes, argv, environ);
        ::posix_spawnattr_destroy(&attributes);
        ::posix_spawn_file_actions_destroy(&actions);
        if (error != 0)
            return failure(error);
        // Reaped when it ends, so it never lingers as our zombie; it outlives us like any started program.
        auto ended = std::make_shared<std::atomic<bool>>(false);
        std::thread([child, ended] {
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            ended->store(true);
        }).detach();
        LaunchResult result;
        result.started = true;
        result.program = std::make_unique<SpawnedProgram>(std::move(ended));
        return result;
    } catch (...) {
        return failure(ENOMEM);
    }
}

bool runWindowsExecutable(std::string_view path)
{
    return launchProgram(path).started;
}

} // namespace kx::easyzvt
