#include "kx_easyzvt/program_processes.h"

#include <filesystem>
#include <string>
#include <system_error>

#include <dirent.h>
#include <unistd.h>

namespace kx::easyzvt {

bool programRunning(std::string_view path)
{
    if (path.empty())
        return false;
    try {
        std::error_code error;
        const std::filesystem::path wanted(path);
        const std::filesystem::path canonical = std::filesystem::canonical(wanted, error);
        const std::string target = error ? wanted.string() : canonical.string();
        DIR* processes = ::opendir("/proc");
        if (!processes)
            return false;
        bool found = false;
        while (const dirent* entry = ::readdir(processes)) {
            if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
                continue;
            char link[4096];
            const std::string exe = std::string("/proc/") + entry->d_name + "/exe";
            const ssize_t length = ::readlink(exe.c_str(), link, sizeof link - 1);
            if (length <= 0)
                continue;
            std::string image(link, static_cast<std::size_t>(length));
            // A program replaced on disk while it runs shows as "<path> (deleted)".
            constexpr std::string_view deleted = " (deleted)";
            if (image.size() > deleted.size() && image.ends_with(deleted))
                image.resize(image.size() - deleted.size());
            if (image == target) {
                found = true;
                break;
            }
        }
        ::closedir(processes);
        return found;
    } catch (...) {
        return false;
    }
}

} // namespace kx::easyzvt
