#include "kx_launch_at_login/LaunchAtLogin.h"

#include <doctest/doctest.h>

#include <optional>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#endif

using kx::autostart::LaunchAtLogin;

// The same cases run against the Windows Run key (under Wine) and the XDG autostart entry. Each
// platform reads and plants its raw registration here, behind the class's back.
namespace {
// The Windows helpers repeat this name as a wide literal; the two must stay equal, or they would
// read and delete a different value from the one the class writes.
const std::string appName = "kx_storeapp_test";

#ifdef _WIN32
const wchar_t* runKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::optional<std::string> rawRegistration()
{
    wchar_t buffer[1024];
    DWORD size = sizeof buffer;
    // Only REG_SZ is accepted, the type enable() writes. RegGetValueW guarantees a terminator,
    // which the conversion below relies on when it is given -1 as length.
    if (RegGetValueW(HKEY_CURRENT_USER, runKey, L"kx_storeapp_test", RRF_RT_REG_SZ, nullptr, buffer, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    char utf8[2048];
    const int n = WideCharToMultiByte(CP_UTF8, 0, buffer, -1, utf8, sizeof utf8, nullptr, nullptr);
    // With -1 as input length the count includes the terminator: "abc" gives 4, of which 3 are
    // kept.
    return std::string(utf8, static_cast<std::size_t>(n > 0 ? n - 1 : 0));
}

void removeRegistration()
{
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, runKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
        RegDeleteValueW(key, L"kx_storeapp_test");
        RegCloseKey(key);
    }
}

struct Sandbox
{
    // Clearing at the start as well removes what an aborted earlier run left behind.
    Sandbox() { removeRegistration(); }
    ~Sandbox() { removeRegistration(); }
    std::string exe(const std::string& name) const { return "C:\\Program Files\\kx storeapp\\" + name; }
};
#else
namespace fs = std::filesystem;

struct Sandbox
{
    fs::path root;
    Sandbox()
    {
        // mkdtemp fills in the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/kx_autostart_XXXXXX";
        root = mkdtemp(pattern);
        setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    }
    ~Sandbox() { fs::remove_all(root); }
    // The space, dollar sign and quotes force the quoted form, so the round trip through the entry
    // file covers escaping too.
    std::string exe(const std::string& name) const { return "/opt/kx store$app \"x\"/" + name; }
};

std::optional<std::string> rawRegistration()
{
    std::ifstream in(fs::path(kx::autostart::xdgAutostartFolder()) / (appName + ".desktop"));
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("Exec=", 0) == 0)
            return line.substr(5);
    return std::nullopt;
}
#endif

// The raw text to expect for a path. Outside Windows it comes from the code under test, so these
// comparisons prove what is stored, while the table at the end proves the escaping itself.
std::string expectedRaw(const std::string& path)
{
#ifdef _WIN32
    return path;
#else
    return kx::autostart::desktopExecValue(path);
#endif
}
} // namespace

TEST_CASE("enable registers this executable and disable removes it")
{
    Sandbox sandbox;
    LaunchAtLogin launch(appName, sandbox.exe("kx_storeapp.exe"));
    // Fails if the sandbox did not start out empty, which would make the later checks meaningless.
    CHECK_FALSE(launch.isEnabled());
    REQUIRE(launch.enable());
    CHECK(launch.isEnabled());
    CHECK(rawRegistration() == expectedRaw(sandbox.exe("kx_storeapp.exe")));
    REQUIRE(launch.disable());
    CHECK_FALSE(launch.isEnabled());
    CHECK_FALSE(rawRegistration().has_value());
    CHECK(launch.disable()); // nothing to remove is no failure
}

TEST_CASE("another executable's registration is not ours and is left alone by disable")
{
    Sandbox sandbox;
    LaunchAtLogin other(appName, sandbox.exe("old/kx_storeapp.exe"));
    REQUIRE(other.enable());
    LaunchAtLogin moved(appName, sandbox.exe("new/kx_storeapp.exe"));
    CHECK_FALSE(moved.isEnabled());
    CHECK(moved.disable());
    CHECK(rawRegistration() == expectedRaw(sandbox.exe("old/kx_storeapp.exe")));

    // A moved program registers itself again with its new path.
    REQUIRE(moved.enable());
    CHECK(moved.isEnabled());
    CHECK_FALSE(other.isEnabled());
    CHECK(rawRegistration() == expectedRaw(sandbox.exe("new/kx_storeapp.exe")));
}

#ifndef _WIN32
TEST_CASE("desktop entries quote paths that a shell-like split would break")
{
    struct Row
    {
        const char* path;
        const char* exec;
    };
    const Row rows[] = {
        {"/usr/bin/kx_storeapp", "/usr/bin/kx_storeapp"},
        {"/opt/kx app/run", "\"/opt/kx app/run\""},
        {"/opt/a\"b", "\"/opt/a\\\\\"b\""},
        {"/opt/$HOME/x", "\"/opt/\\\\$HOME/x\""},
        {"/opt/50%/x", "\"/opt/50%%/x\""},
    };
    for (const Row& row : rows) {
        CAPTURE(row.path);
        CHECK(kx::autostart::desktopExecValue(row.path) == row.exec);
    }
}
#endif
