/*
 * Answers the method "getPlatformVersion" on the plug-in's channel with a text naming the running
 * system, and other method names with "not implemented". The exported C function wraps the host's
 * registrar, installs a handler on the channel and gives the plug-in object to that wrapper. Later
 * messages reach the object through a raw pointer held in the handler, so the object must live as
 * long as the handler can be called.
 */
#include "kx_easyzvt_plugin/kx_easyzvt_plugin.h"

#include "plugin_client.h"

#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/utsname.h>
#endif

namespace {

using kx::plugin::MethodCall;
using kx::plugin::client::MethodResult;

#ifdef _WIN32
// Since Windows 8.1 the answer depends on the host executable's manifest: without a declaration of
// Windows 10 support, Windows claims to be at most 6.2.
bool isWindowsVersionOrGreater(WORD major, WORD minor, WORD servicePackMajor)
{
    static_assert(sizeof(OSVERSIONINFOEXW) == 284);
    OSVERSIONINFOEXW info = {};
    info.dwOSVersionInfoSize = sizeof info;
    info.dwMajorVersion = major;
    info.dwMinorVersion = minor;
    info.wServicePackMajor = servicePackMajor;
    DWORDLONG mask = 0;
    mask = VerSetConditionMask(mask, VER_MAJORVERSION, VER_GREATER_EQUAL);
    mask = VerSetConditionMask(mask, VER_MINORVERSION, VER_GREATER_EQUAL);
    mask = VerSetConditionMask(mask, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
    // The fields are compared from the major number down and the first that differs decides: 10.0
    // passes a test for 6.2 on its major number, although its minor 0 is below 2.
    return VerifyVersionInfoW(&info, VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR, mask) != FALSE;
}

std::string platformVersion()
{
    // Tested from the newest down, because a newer system passes the older tests as well.
    std::string version = "Windows ";
    if (isWindowsVersionOrGreater(10, 0, 0))
        version += "10+";
    else if (isWindowsVersionOrGreater(6, 2, 0))
        version += "8";
    else if (isWindowsVersionOrGreater(6, 1, 0))
        version += "7";
    return version;
}
#else
std::string platformVersion()
{
    utsname system = {};
    if (::uname(&system) != 0)
        return {};
    return std::string(system.sysname) + " " + system.release;
}
#endif

class KxEasyzvtPlugin : public kx::plugin::client::Plugin
{
public:
    static void registerWithRegistrar(kx::plugin::client::PluginRegistrar& registrar)
    {
        kx::plugin::client::MethodChannel channel(registrar, kx::plugin::kxEasyzvtChannel);
        auto plugin = std::make_unique<KxEasyzvtPlugin>();
        // The raw pointer stays good after the move below, since moving a unique_ptr leaves the
        // object where it is.
        channel.setMethodCallHandler(
            [pluginPointer = plugin.get()](const MethodCall& call, std::unique_ptr<MethodResult> result) {
                pluginPointer->OnMethodCall(call, std::move(result));
            });
        registrar.addPlugin(std::move(plugin));
    }

    void OnMethodCall(const MethodCall& call, std::unique_ptr<MethodResult> result)
    {
        if (call.method == "getPlatformVersion")
            result->success(platformVersion());
        else
            result->notImplemented();
    }
};

} // namespace

extern "C" void KxEasyzvtPluginRegisterWithRegistrar(KxPluginRegistrarRef registrar)
{
    try {
        // registrarFor uses the function table at once, so a handle without one is turned away
        // here.
        if (registrar && registrar->api)
            KxEasyzvtPlugin::registerWithRegistrar(kx::plugin::client::registrarFor(registrar));
    } catch (...) {
        // Nothing may unwind into the C host; the channel then has no handler and calls fail as missing.
    }
}
