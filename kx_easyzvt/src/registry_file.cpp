/*
 * Keeps a JSON file that plays the registry where Windows is absent. Reads take no file lock and
 * share one parsed object for as long as the text stays the same. Updates take a lock file, read
 * the current content, let the caller change it and rename a finished copy over the old file.
 * Because of that rename, a reader sees a whole file even while an update runs. Lookups walk from
 * hive to key to value by ASCII case-insensitive names.
 */
#include "kx_easyzvt/registry_file.h"

#include "kx_json/kx_json.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kx::easyzvt {

using kx::json::Json;
namespace fs = std::filesystem;

namespace {

// The file's own nesting is five levels; anything much deeper is not a registry file.
constexpr int maxFileDepth = 16;

// Missing and unreadable must stay apart: an update may create a missing file but must not
// overwrite one it could not understand.
enum class FileState
{
    missing,
    ok,
    unreadable,
};

struct FileContent
{
    FileState state = FileState::missing;
    Json registry = Json::object();
};

// On failure the registry stays an empty object, so a reader can use it without looking at the
// state.
FileContent parseRegistry(const std::string& text)
{
    FileContent content;
    std::optional<Json> document = kx::json::parseLimited(text, maxFileDepth);
    if (!document || !document->is_object()) {
        content.state = FileState::unreadable;
        return content;
    }
    content.state = FileState::ok;
    content.registry = std::move(*document);
    return content;
}

// The file's text; nothing when it cannot be read, empty when it does not exist.
std::optional<std::string> readText(const std::string& path)
{
    std::error_code error;
    // exists() also returns false when the check itself fails; the error code then tells that from
    // a file that is simply not there.
    if (!fs::exists(path, error))
        return error ? std::nullopt : std::optional<std::string>(std::string());
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A failed open sets failbit on `in`, which makes good() false without eof().
    if (!in.good() && !in.eof())
        return std::nullopt;
    return text.str();
}

// Unlike readText(), which gives an empty text for a missing file, this reports it as a state of
// its own, which updates depend on.
FileContent readFile(const std::string& path)
{
    std::error_code error;
    if (!fs::exists(path, error)) {
        FileContent content;
        if (error)
            content.state = FileState::unreadable;
        return content;
    }
    const std::optional<std::string> text = readText(path);
    if (!text) {
        FileContent content;
        content.state = FileState::unreadable;
        return content;
    }
    return parseRegistry(*text);
}

// Independent of the locale. Bytes outside A to Z pass unchanged, so UTF-8 sequences stay intact,
// and "Ä" and "ä" remain different.
char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// Removes every backslash at the end, not just one; those inside the path stay.
std::string_view withoutTrailingBackslash(std::string_view keyPath)
{
    while (!keyPath.empty() && keyPath.back() == '\\')
        keyPath.remove_suffix(1);
    return keyPath;
}

// One body serves const and mutable objects: the return type follows the argument. The pointer
// leads into `object` and must not be used once that is gone or the member is removed.
template <typename JsonRef> auto findMember(JsonRef& object, std::string_view name, bool keyPath) -> decltype(&object)
{
    if (!object.is_object())
        return nullptr;
    // For key paths both sides are trimmed, so "Software\Demo\" in the file matches
    // "software\demo" in a call.
    const std::string_view wanted = keyPath ? withoutTrailingBackslash(name) : name;
    for (auto& [memberName, member] : object.items()) {
        const std::string_view candidate =
            keyPath ? withoutTrailingBackslash(memberName) : std::string_view(memberName);
        if (equalsIgnoringCase(candidate, wanted))
            return &member;
    }
    return nullptr;
}

template <typename JsonRef>
auto findKey(JsonRef& registry, RegistryHive hive, std::string_view keyPath) -> decltype(&registry)
{
    const std::string_view hiveName = registryHiveName(hive);
    if (hiveName.empty())
        return nullptr;
    auto* hiveObject = findMember(registry, hiveName, false);
    if (!hiveObject)
        return nullptr;
    auto* key = findMember(*hiveObject, keyPath, true);
    // A key path whose member is not an object counts as a missing key, so callers may rely on
    // getting an object.
    return (key && key->is_object()) ? key : nullptr;
}

// Holds an exclusive lock for its lifetime. A failed open or flock leaves _fd at -1, so callers
// must ask locked() before relying on it.
class FileLock
{
public:
    explicit FileLock(const std::string& path)
    {
        // The lock file is created when needed and is separate from the data file, because each
        // rename puts a new file there and a lock on the old one would exclude nobody. O_CLOEXEC
        // keeps programs started later from inheriting the descriptor and with it the lock.
        _fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (_fd < 0)
            return;
        // flock waits until the lock is free; a signal may interrupt the wait, which is then
        // simply resumed.
        while (::flock(_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(_fd);
                _fd = -1;
                return;
            }
        }
    }
    ~FileLock()
    {
        if (_fd >= 0)
            ::close(_fd); // releases the lock
    }
    // A copy would close the same descriptor twice and release the lock early.
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool locked() const { return _fd >= 0; }

private:
    int _fd = -1;
};

bool writeAll(int fd, const std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        // write() may take fewer bytes than offered: of 10000 bytes with 4096 accepted, the next
        // round offers 5904 from offset 4096.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Temporary file beside the target, flushed to disk, then renamed over it: readers and a crash leave the old
// or the new file whole, never a torn one. The folder is not synced as well: a lost rename after a power cut
// only loses the last write, and each sync costs milliseconds per value written.
bool replaceFile(const std::string& path, const std::string& bytes)
{
    // mkstemp overwrites the X's in this string with the name it chose, so the later rename and
    // unlink use the real path. Staying in the same folder keeps the rename within one file
    // system.
    std::string pattern = path + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return false;
    struct stat existing = {};
    // mkstemp creates the file with mode 0600; without this, each update would drop the
    // permissions of the file it replaces.
    const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fdatasync(fd) == 0;
    // close() stands first so that it runs even after an earlier failure, and its own error also
    // prevents the rename.
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = ::rename(pattern.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(pattern.c_str());
    return ok;
}

} // namespace

std::string registryFilePath()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    fs::path base;
    // A relative XDG_DATA_HOME is ignored, as if it were not set.
    if (dataHome && dataHome[0] == '/') {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            // With no usable HOME, the user database supplies the home folder.
            const passwd* user = ::getpwuid(::getuid());
            home = user ? user->pw_dir : "";
        }
        base = fs::path(home) / ".local" / "share";
    }
    return (base / "kx_registry" / "registry.json").string();
}

std::shared_ptr<const Json> readRegistryFileShared()
{
    // A record is read value by value, each read asking for the whole file: the text is read every time,
    // but parsed again only when it differs from the text parsed last.
    static std::mutex mutex;
    static std::string cachedText;
    static std::shared_ptr<const Json> cached;
    try {
        const std::optional<std::string> text = readText(registryFilePath());
        // A failed read gives an empty object but leaves the cache as it was.
        if (!text)
            return std::make_shared<const Json>(Json::object());
        {
            // The mutex is released before parsing. Two threads may then parse the same new text,
            // which costs time but does no harm.
            const std::lock_guard<std::mutex> lock(mutex);
            if (cached && cachedText == *text)
                return cached;
        }
        auto registry = std::make_shared<const Json>(parseRegistry(*text).registry);
        const std::lock_guard<std::mutex> lock(mutex);
        cachedText = *text;
        // The earlier object is not changed, merely let go: readers that still hold it keep their
        // state.
        cached = registry;
        return registry;
    } catch (...) {
        return std::make_shared<const Json>(Json::object());
    }
}

Json readRegistryFile()
{
    // Returns a copy, so the caller may change it without touching the shared object.
    return *readRegistryFileShared();
}

bool updateRegistryFile(const std::function<bool(Json& registry)>& change)
{
    try {
        const std::string path = registryFilePath();
        const fs::path folder = fs::path(path).parent_path();
        std::error_code error;
        if (!fs::is_directory(folder, error)) {
            // No folder, so no file: only a change that wants to write creates them.
            Json empty = Json::object();
            // Runs before any lock is taken, since the lock file lives in the folder that does not
            // exist yet. The file's state is therefore checked again under the lock below.
            if (!change(empty))
                return false;
            fs::create_directories(folder, error);
            if (error)
                return false;
            const FileLock lock(path + ".lock");
            if (!lock.locked() || readFile(path).state != FileState::missing)
                return false; // someone else created the file meanwhile; the caller may try again
            // The replace handler turns invalid UTF-8 into the replacement character, where the
            // default one would throw.
            return replaceFile(path, empty.dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
        }

        // Held until return, across reading, changing and replacing: two writers that take this
        // lock cannot both start from the same content and lose one change.
        const FileLock lock(path + ".lock");
        if (!lock.locked())
            return false;
        // Read afresh under the lock, not taken from the shared cache. A missing file comes back
        // as an empty object and passes the check below.
        FileContent content = readFile(path);
        if (content.state == FileState::unreadable)
            return false;
        if (!change(content.registry))
            return false;
        return replaceFile(path, content.registry.dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
    } catch (...) {
        // An exception thrown by `change` also ends here, before anything has been written.
        return false;
    }
}

std::string_view registryHiveName(RegistryHive hive)
{
    switch (hive) {
    case hkeyCurrentUser:
        return "HKEY_CURRENT_USER";
    case hkeyLocalMachine:
        return "HKEY_LOCAL_MACHINE";
    // The empty name makes key lookups under any other hive find nothing.
    default:
        return {};
    }
}

// The result points into `registry`, so edits made through it inside an update are what gets
// written back.
Json* findRegistryKey(Json& registry, RegistryHive hive, std::string_view keyPath)
{
    return findKey(registry, hive, keyPath);
}

const Json* findRegistryKey(const Json& registry, RegistryHive hive, std::string_view keyPath)
{
    return findKey(registry, hive, keyPath);
}

Json* findRegistryMember(Json& object, std::string_view name)
{
    // Value names are compared as they stand: a trailing backslash counts here, unlike in key
    // paths.
    return findMember(object, name, false);
}

const Json* findRegistryMember(const Json& object, std::string_view name)
{
    return findMember(object, name, false);
}

} // namespace kx::easyzvt
