// The real plug-in library loaded by the real host, natively and (as a DLL) under Wine.
#include "kx_easyzvt_plugin/kx_easyzvt_plugin.h"
#include "kx_plugin/plugin_host.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <optional>
#include <string>

#ifndef _WIN32
#include <sys/utsname.h>
#endif

using namespace kx::plugin;

namespace {

// Under Wine the build tree is reached through drive Z:, which maps the Unix root.
std::string pluginPath()
{
    std::string path = KX_EASYZVT_PLUGIN_PATH;
#ifdef _WIN32
    if (!path.empty() && path.front() == '/') {
        for (char& c : path) {
            if (c == '/')
                c = '\\';
        }
        path = "Z:" + path;
    }
#endif
    return path;
}

// The answer, or nothing when `done` was not called before invokeMethod returned (the plug-in answers at
// once, so that would be a fault).
std::optional<MethodResponse> invoke(KxPluginHost& host, const std::string& channel, const std::string& method,
                                     const MethodValue& arguments = {})
{
    std::optional<MethodResponse> answer;
    int calls = 0;
    KxMethodChannel(host.messenger(), channel).invokeMethod(method, arguments, [&](MethodResponse response) {
        ++calls;
        answer = std::move(response);
    });
    CHECK(calls == 1);
    return answer;
}

struct LoadedPlugin
{
    KxPluginHost host;
    LoadedPlugin()
    {
        std::string error;
        REQUIRE_MESSAGE(host.registerPlugin(pluginPath(), kxEasyzvtPluginRegisterFunction, &error), error);
    }
};

} // namespace

TEST_CASE("the plug-in reports the version family of the running system")
{
    LoadedPlugin plugin;
    const std::optional<MethodResponse> answer = invoke(plugin.host, kxEasyzvtChannel, "getPlatformVersion");
    REQUIRE(answer);
    REQUIRE(answer->kind == MethodResponse::Kind::success);
    REQUIRE(std::holds_alternative<std::string>(answer->value));
    const std::string version = std::get<std::string>(answer->value);
    CAPTURE(version);

    // The Wine runs of this test say what the emulated Windows must be reported as.
    if (const char* expected = std::getenv("KX_EXPECTED_PLATFORM_VERSION")) {
        CHECK(version == expected);
    } else {
#ifdef _WIN32
        CHECK((version == "Windows 10+" || version == "Windows 8" || version == "Windows 7"));
#else
        utsname system = {};
        REQUIRE(::uname(&system) == 0);
        CHECK(version == std::string(system.sysname) + " " + system.release);
#endif
    }

    // Arguments are ignored.
    const std::optional<MethodResponse> withArguments =
        invoke(plugin.host, kxEasyzvtChannel, "getPlatformVersion", std::string("ignored"));
    REQUIRE(withArguments);
    CHECK(*withArguments == *answer);
}

TEST_CASE("every other method name is not implemented")
{
    LoadedPlugin plugin;
    for (const char* method : {"getplatformversion", "getPlatformVersionX", "GetPlatformVersion", "getPlatformVersio",
                               " getPlatformVersion", ""}) {
        INFO(std::string(method));
        const std::optional<MethodResponse> answer = invoke(plugin.host, kxEasyzvtChannel, method);
        REQUIRE(answer);
        CHECK(answer->kind == MethodResponse::Kind::notImplemented);
    }
}

TEST_CASE("a call the plug-in cannot decode is answered with an error")
{
    LoadedPlugin plugin;
    std::optional<Bytes> reply;
    plugin.host.messenger().send(kxEasyzvtChannel, Bytes{0xFF, 0x00},
                                 [&](std::optional<Bytes> answer) { reply = std::move(answer); });
    REQUIRE(reply);
    const MethodResponse response = decodeMethodResponse(*reply);
    CHECK(response.kind == MethodResponse::Kind::error);
    CHECK(response.errorCode == "malformed-call");
}

TEST_CASE("without the plug-in a call fails with an error instead of hanging or crashing")
{
    SUBCASE("the library is missing")
    {
        KxPluginHost host;
        std::string error;
        CHECK_FALSE(host.registerPlugin(pluginPath() + ".missing", kxEasyzvtPluginRegisterFunction, &error));
        CHECK(error.find(".missing") != std::string::npos);
        const std::optional<MethodResponse> answer = invoke(host, kxEasyzvtChannel, "getPlatformVersion");
        REQUIRE(answer);
        CHECK(answer->kind == MethodResponse::Kind::error);
        CHECK(answer->errorCode == "missing-plugin");
    }
    SUBCASE("the library has no such registration function")
    {
        KxPluginHost host;
        std::string error;
        CHECK_FALSE(host.registerPlugin(pluginPath(), "KxOtherPluginRegisterWithRegistrar", &error));
        CHECK(error.find("KxOtherPluginRegisterWithRegistrar") != std::string::npos);
        CHECK_FALSE(host.messenger().hasHandler(kxEasyzvtChannel));
    }
    SUBCASE("another channel")
    {
        LoadedPlugin plugin;
        const std::optional<MethodResponse> answer = invoke(plugin.host, "kx_easyzvt2", "getPlatformVersion");
        REQUIRE(answer);
        CHECK(answer->errorCode == "missing-plugin");
    }
}

TEST_CASE("a registrar's plug-in goes with it, and a later host registers afresh")
{
    // The plug-in keeps a wrapper per host registrar. If it outlived its registrar, a new registrar at a
    // reused address would find the stale wrapper and its dead messenger.
    for (int round = 0; round < 3; ++round) {
        CAPTURE(round);
        LoadedPlugin plugin;
        CHECK(plugin.host.messenger().hasHandler(kxEasyzvtChannel));
        const std::optional<MethodResponse> answer = invoke(plugin.host, kxEasyzvtChannel, "getPlatformVersion");
        REQUIRE(answer);
        CHECK(answer->kind == MethodResponse::Kind::success);
    }
}
