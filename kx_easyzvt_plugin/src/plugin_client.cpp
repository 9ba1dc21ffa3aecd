/*
 * Gives plug-in code objects to work with on top of the host's C function table. registrarFor
 * keeps one wrapper per host registrar; setHandler stores a handler there and passes the entry's
 * address to the host as user data. When a message comes, onMessage gets that entry back, decodes
 * the call and hands it on with a MethodResult, which sends the answer through the table. The
 * host's destruction callback drops the wrapper, and with it the plug-ins and handlers.
 */
#include "plugin_client.h"

namespace kx::plugin::client {

MethodResult::MethodResult(const KxPluginHostApi* api, KxPluginMessenger* messenger, KxPluginResponseHandle* response)
    : _api(api), _messenger(messenger), _response(response)
{
}

MethodResult::~MethodResult()
{
    try {
        if (_response)
            answer(MethodResponse::error("no-answer", "The method handler did not answer"));
    } catch (...) {
        // Nothing may leave a destructor; the host still answers the call when it is torn down.
    }
}

void MethodResult::success(MethodValue value)
{
    answer(MethodResponse::success(std::move(value)));
}

void MethodResult::error(std::string code, std::string message, MethodValue details)
{
    answer(MethodResponse::error(std::move(code), std::move(message), std::move(details)));
}

void MethodResult::notImplemented()
{
    answer(MethodResponse::notImplemented());
}

void MethodResult::answer(const MethodResponse& response)
{
    if (!_response)
        return;
    // Encoded while the handle is still held, so that the destructor can try once more if this
    // throws. The handle is cleared before sending, so no second answer goes out.
    const Bytes bytes = encodeMethodResponse(response);
    KxPluginResponseHandle* handle = _response;
    _response = nullptr;
    _api->messengerSendResponse(_messenger, handle, bytes.data(), bytes.size());
}

PluginRegistrar::PluginRegistrar(KxPluginRegistrarRef registrar)
    : _registrar(registrar), _messenger(registrar->api->registrarGetMessenger(registrar))
{
}

void PluginRegistrar::addPlugin(std::unique_ptr<Plugin> plugin)
{
    _plugins.push_back(std::move(plugin));
}

void PluginRegistrar::setHandler(const std::string& channel, MethodCallHandler handler)
{
    const KxPluginHostApi* api = _registrar->api;
    if (!handler) {
        // The host forgets the entry's address before the entry is freed.
        api->messengerSetCallback(_messenger, channel.c_str(), nullptr, nullptr);
        _handlers.erase(channel);
        return;
    }
    auto entry = std::make_unique<ChannelHandler>(ChannelHandler{api, std::move(handler)});
    api->messengerSetCallback(_messenger, channel.c_str(), &PluginRegistrar::onMessage, entry.get());
    // A former handler for this channel is freed only here, after the host has been given the new
    // address.
    _handlers[channel] = std::move(entry);
}

void PluginRegistrar::onMessage(KxPluginMessenger* messenger, const char*, const std::uint8_t* message,
                                std::size_t messageSize, KxPluginResponseHandle* response, void* userData)
{
    // Called from C: no exception may get out.
    try {
        const auto* entry = static_cast<const ChannelHandler*>(userData);
        // Made before decoding, so that a bad message and a handler that throws are both answered.
        auto result = std::make_unique<MethodResult>(entry->api, messenger, response);
        std::optional<MethodCall> call = decodeMethodCall(std::span(message, messageSize));
        if (!call) {
            result->error("malformed-call", "The message is not a method call");
            return;
        }
        entry->handler(*call, std::move(result));
    } catch (...) {
        // The result's destructor has answered if the handler did not.
    }
}

MethodChannel::MethodChannel(PluginRegistrar& registrar, std::string name)
    : _registrar(registrar), _name(std::move(name))
{
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler)
{
    _registrar.setHandler(_name, std::move(handler));
}

namespace {
std::map<KxPluginRegistrarRef, std::unique_ptr<PluginRegistrar>>& registrars()
{
    static std::map<KxPluginRegistrarRef, std::unique_ptr<PluginRegistrar>> all;
    return all;
}

void onRegistrarDestroyed(KxPluginRegistrarRef registrar)
{
    registrars().erase(registrar);
}
} // namespace

PluginRegistrar& registrarFor(KxPluginRegistrarRef registrar)
{
    auto& all = registrars();
    auto found = all.find(registrar);
    if (found == all.end()) {
        // The map holds the wrapper by pointer, so the returned reference stays valid while others
        // are added. The destruction handler is set once, when the wrapper is made.
        found = all.emplace(registrar, std::make_unique<PluginRegistrar>(registrar)).first;
        registrar->api->registrarSetDestructionHandler(registrar, &onRegistrarDestroyed);
    }
    return *found->second;
}

} // namespace kx::plugin::client
