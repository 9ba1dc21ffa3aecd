#pragma once
// The plug-in's side of the host interface: a registrar wrapper per host registrar, method channels with the
// method codec, and result objects. Compiled into the plug-in library; nothing here is exported.

#include "kx_plugin/kx_plugin_api.h"
#include "kx_plugin/method_codec.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kx::plugin::client {

// The answer to one call. Exactly one of the three answers counts; a result destroyed without one answers
// the error "no-answer", so the host never waits forever.
class MethodResult
{
public:
    MethodResult(const KxPluginHostApi* api, KxPluginMessenger* messenger, KxPluginResponseHandle* response);
    ~MethodResult();
    MethodResult(const MethodResult&) = delete;
    MethodResult& operator=(const MethodResult&) = delete;

    void success(MethodValue value = {});
    void error(std::string code, std::string message, MethodValue details = {});
    void notImplemented();

private:
    void answer(const MethodResponse& response);

    const KxPluginHostApi* _api;
    KxPluginMessenger* _messenger;
    KxPluginResponseHandle* _response;
};

using MethodCallHandler = std::function<void(const MethodCall& call, std::unique_ptr<MethodResult> result)>;

class Plugin
{
public:
    virtual ~Plugin() = default;
};

class MethodChannel;

// Wraps one host registrar; lives until the host destroys that registrar.
class PluginRegistrar
{
public:
    explicit PluginRegistrar(KxPluginRegistrarRef registrar);
    PluginRegistrar(const PluginRegistrar&) = delete;
    PluginRegistrar& operator=(const PluginRegistrar&) = delete;

    // The registrar keeps the plug-in alive until it is destroyed itself.
    void addPlugin(std::unique_ptr<Plugin> plugin);

private:
    friend class MethodChannel;
    struct ChannelHandler
    {
        const KxPluginHostApi* api;
        MethodCallHandler handler;
    };

    void setHandler(const std::string& channel, MethodCallHandler handler);
    static void onMessage(KxPluginMessenger* messenger, const char* channel, const std::uint8_t* message,
                          std::size_t messageSize, KxPluginResponseHandle* response, void* userData);

    KxPluginRegistrarRef _registrar;
    KxPluginMessenger* _messenger;
    std::map<std::string, std::unique_ptr<ChannelHandler>> _handlers;
    std::vector<std::unique_ptr<Plugin>> _plugins; // destroyed before the handlers that may point at them
};

// A named channel on a registrar's messenger. The handler stays installed after the channel object goes.
class MethodChannel
{
public:
    MethodChannel(PluginRegistrar& registrar, std::string name);
    void setMethodCallHandler(MethodCallHandler handler);

private:
    PluginRegistrar& _registrar;
    std::string _name;
};

// The registrar wrapper for a host handle: made on first use and dropped when the host destroys the registrar.
PluginRegistrar& registrarFor(KxPluginRegistrarRef registrar);

} // namespace kx::plugin::client
