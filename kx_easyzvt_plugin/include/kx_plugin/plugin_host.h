#pragma once
// The host's side of the plug-in interface (kx_plugin_api.h): it loads plug-in libraries, hands each a
// registrar, routes messages to the channels the plug-ins install, and calls methods on them through the
// method codec. Single-threaded: everything happens on the thread that owns the host.

#include "kx_plugin/kx_plugin_api.h"
#include "kx_plugin/method_codec.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kx::plugin {

class KxBinaryMessenger
{
public:
    // Called exactly once, possibly before send returns: with the answer's bytes, or with nothing when no
    // handler is installed on the channel or the handler had not answered when its registrar went away.
    using Reply = std::function<void(std::optional<Bytes> answer)>;

    KxBinaryMessenger();
    ~KxBinaryMessenger();
    KxBinaryMessenger(const KxBinaryMessenger&) = delete;
    KxBinaryMessenger& operator=(const KxBinaryMessenger&) = delete;

    void send(const std::string& channel, const Bytes& message, Reply reply);
    bool hasHandler(const std::string& channel) const;

    // For the host's registrars: the C handle through which one registrar's plug-in installs callbacks and
    // answers, and the clean-up when that registrar goes.
    KxPluginMessenger* handleFor(const void* registrar);
    void dropRegistrar(const void* registrar);

    // The C interface's entry points.
    void setCallback(KxPluginMessenger* handle, const std::string& channel, KxPluginMessageCallback callback,
                     void* userData);
    void sendResponse(KxPluginResponseHandle* response, std::optional<Bytes> answer);

private:
    struct Channel
    {
        KxPluginMessageCallback callback;
        void* userData;
        KxPluginMessenger* handle;
    };
    struct Pending
    {
        Reply reply;
        KxPluginMessenger* handle;
    };

    std::map<std::string, Channel> _channels;
    std::map<const void*, std::unique_ptr<KxPluginMessenger>> _handles;
    std::map<KxPluginResponseHandle*, Pending> _pending;
    std::uintptr_t _nextResponse = 1;
};

// Method calls on one channel.
class KxMethodChannel
{
public:
    KxMethodChannel(KxBinaryMessenger& messenger, std::string name);

    // `done` is called exactly once: with the plug-in's answer, or with the error "missing-plugin" when
    // nothing on this channel answered.
    void invokeMethod(const std::string& method, const MethodValue& arguments,
                      std::function<void(MethodResponse response)> done);

private:
    KxBinaryMessenger& _messenger;
    std::string _name;
};

class KxPluginHost
{
public:
    KxPluginHost();
    // Destroys every registrar (the plug-ins' destruction handlers run) before the libraries are unloaded.
    ~KxPluginHost();
    KxPluginHost(const KxPluginHost&) = delete;
    KxPluginHost& operator=(const KxPluginHost&) = delete;

    // Loads the library and calls its registration function with a new registrar. False when the library
    // or the function cannot be found; `error` then says why and nothing stays loaded.
    bool registerPlugin(const std::string& libraryPath, const std::string& registerFunction,
                        std::string* error = nullptr);

    KxBinaryMessenger& messenger() { return _messenger; }

private:
    struct Library;

    KxBinaryMessenger _messenger;
    std::vector<std::unique_ptr<Library>> _libraries;
};

} // namespace kx::plugin
