// `easyzvt_standin --install` makes the stand-in the easyZVT that the application opens.
#include "kx_easyzvt/easyzvt_registry.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <string>

#ifndef _WIN32
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace kx::easyzvt;

namespace {

#ifdef _WIN32
// Under Wine the build tree is reached through drive Z:, which maps the Unix root.
std::string standinPath()
{
    std::string path = KX_EASYZVT_STANDIN_PATH;
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    return path.front() == '\\' ? "Z:" + path : path;
}

int run(const std::string& arguments)
{
    // cmd.exe drops the outer quotes of a command line that starts with one.
    return std::system(("\"\"" + standinPath() + "\" " + arguments + "\"").c_str());
}
#else
std::string standinPath()
{
    return KX_EASYZVT_STANDIN_PATH;
}

int run(const std::string& arguments)
{
    const int status = std::system(("'" + standinPath() + "' " + arguments).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A registry with no file at all: installing creates it with the keys.
struct EmptyRegistry
{
    std::string folder;
    EmptyRegistry()
    {
        char pattern[] = "/tmp/kx_standin_test_XXXXXX";
        REQUIRE(::mkdtemp(pattern) != nullptr);
        folder = pattern;
        ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~EmptyRegistry() { std::filesystem::remove_all(folder); }
};
#endif

} // namespace

TEST_CASE("--install registers the stand-in in START and START_UPDATE")
{
#ifndef _WIN32
    const EmptyRegistry registry;
#endif
    REQUIRE(run("--install") == 0);
    const std::string start = getEasyZvtRegValueString("START");
    CHECK(start == getEasyZvtRegValueString("START_UPDATE"));
#ifdef _WIN32
    CHECK(start == standinPath());
#else
    CHECK(std::filesystem::equivalent(start, standinPath()));
#endif

    // Installing again changes nothing.
    REQUIRE(run("--install") == 0);
    CHECK(getEasyZvtRegValueString("START_UPDATE") == start);
}

TEST_CASE("options other than --install and --help are refused")
{
    CHECK(run("--help") == 0);
    CHECK(run("--unknown") == 1);
}
