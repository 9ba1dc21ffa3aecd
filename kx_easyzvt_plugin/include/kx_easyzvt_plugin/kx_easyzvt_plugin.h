/* The easyZVT plug-in library. Its only export registers the plug-in with a host registrar; from then on it
 * answers "getPlatformVersion" on the channel "kx_easyzvt" with the Windows version family ("Windows 10+",
 * "Windows 8", "Windows 7"; elsewhere the system's own name and release). Every other method is not
 * implemented. */
#ifndef KX_EASYZVT_PLUGIN_H
#define KX_EASYZVT_PLUGIN_H

#include "kx_plugin/kx_plugin_api.h"

#if defined(_WIN32)
#if defined(KX_EASYZVT_PLUGIN_BUILDING)
#define KX_EASYZVT_PLUGIN_EXPORT __declspec(dllexport)
#else
#define KX_EASYZVT_PLUGIN_EXPORT __declspec(dllimport)
#endif
#else
#define KX_EASYZVT_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

KX_EASYZVT_PLUGIN_EXPORT void KxEasyzvtPluginRegisterWithRegistrar(KxPluginRegistrarRef registrar);

#ifdef __cplusplus
}

/* What a host needs to load the plug-in by name. */
namespace kx::plugin {
#if defined(_WIN32)
inline constexpr const char* kxEasyzvtPluginFileName = "kx_easyzvt_plugin.dll";
#else
inline constexpr const char* kxEasyzvtPluginFileName = "libkx_easyzvt_plugin.so";
#endif
inline constexpr const char* kxEasyzvtPluginRegisterFunction = "KxEasyzvtPluginRegisterWithRegistrar";
inline constexpr const char* kxEasyzvtChannel = "kx_easyzvt";
} // namespace kx::plugin
#endif

#endif
