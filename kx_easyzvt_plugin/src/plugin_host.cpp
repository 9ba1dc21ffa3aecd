/*
 * Loads plug-in libraries and carries messages between the host and their callbacks.
 * registerPlugin opens a library, gives it a registrar with the function table and calls its
 * registration function, which can install callbacks through the messenger handle. A call is
 * encoded by invokeMethod, parked by send under a response handle and passed to the callback;
 * sendResponse finds the parked reply by that handle and runs it. Channels and parked replies
 * carry their registrar's handle, so dropRegistrar can remove them together before the library is
 * unloaded.
 */
#include "kx_plugin/plugin_host.h"

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

// The C handle of a messenger, one per registrar so that a registrar's channels go with it.
struct KxPluginMessenger
{
    kx::plugin::KxBinaryMessenger* owner;
    const void* registrar;
};

namespace kx::plugin {

namespace {

// A registrar as the host keeps it. The C handle comes first so that the plug-in's pointer leads back here.
struct HostRegistrar
{
    KxPluginRegistrar handle;
    KxPluginMessenger* messenger = nullptr;
    KxPluginRegistrarDestructionHandler destructionHandler = nullptr;
};
// The cast in hostRegistrar from the first member's address to the whole object holds only for a
// standard-layout type.
static_assert(std::is_standard_layout_v<HostRegistrar>);

HostRegistrar* hostRegistrar(KxPluginRegistrarRef registrar)
{
    return reinterpret_cast<HostRegistrar*>(registrar);
}

// The table handed to plug-ins. Called from plug-in code: nothing may throw back into it.
KxPluginMessenger* apiRegistrarGetMessenger(KxPluginRegistrarRef registrar)
{
    return registrar ? hostRegistrar(registrar)->messenger : nullptr;
}

void apiRegistrarSetDestructionHandler(KxPluginRegistrarRef registrar, KxPluginRegistrarDestructionHandler handler)
{
    if (registrar)
        hostRegistrar(registrar)->destructionHandler = handler;
}

void apiMessengerSetCallback(KxPluginMessenger* messenger, const char* channel, KxPluginMessageCallback callback,
                             void* userData)
{
    if (!messenger || !channel)
        return;
    try {
        messenger->owner->setCallback(messenger, channel, callback, userData);
    } catch (...) {
        // Out of memory for the channel entry: the channel stays without a handler.
    }
}

void apiMessengerSendResponse(KxPluginMessenger* messenger, KxPluginResponseHandle* response, const std::uint8_t* data,
                              std::size_t size)
{
    if (!messenger)
        return;
    try {
        // Null data gives an empty answer whatever the size. An empty answer is still an answer
        // and decodes as "not implemented", unlike the missing one that std::nullopt stands for.
        messenger->owner->sendResponse(response, Bytes(data, data + (data ? size : 0)));
    } catch (...) {
        // The caller's reply threw; the plug-in has done its part.
    }
}

// Plug-ins keep the pointer to this table, so it has static storage; the entries follow the field
// order of KxPluginHostApi.
const KxPluginHostApi hostApi = {
    sizeof(KxPluginHostApi),  &apiRegistrarGetMessenger, &apiRegistrarSetDestructionHandler,
    &apiMessengerSetCallback, &apiMessengerSendResponse,
};

#ifdef _WIN32
std::wstring widePath(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    // The first call measures and the second converts; on failure the length is 0 and the result
    // is empty.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}
#endif

} // namespace

KxBinaryMessenger::KxBinaryMessenger() = default;

KxBinaryMessenger::~KxBinaryMessenger()
{
    // Answer what is still open, so that no caller waits for ever.
    auto pending = std::move(_pending);
    _pending.clear();
    for (auto& [handle, entry] : pending) {
        if (entry.reply)
            entry.reply(std::nullopt);
    }
}

void KxBinaryMessenger::send(const std::string& channel, const Bytes& message, Reply reply)
{
    const auto found = _channels.find(channel);
    if (found == _channels.end()) {
        reply(std::nullopt);
        return;
    }
    // Copied, because the callback may replace or remove the channel's entry while it runs.
    const Channel target = found->second;
    // The handle is a running number cast to a pointer and is never dereferenced. Numbers are not
    // reused, so a late answer cannot hit a newer call, and starting at 1 keeps the first apart
    // from null, which MethodResult reads as already answered.
    auto* response = reinterpret_cast<KxPluginResponseHandle*>(_nextResponse++);
    // Parked before the callback runs, since the plug-in may answer from inside it.
    _pending.emplace(response, Pending{std::move(reply), target.handle});
    target.callback(target.handle, channel.c_str(), message.data(), message.size(), response, target.userData);
}

bool KxBinaryMessenger::hasHandler(const std::string& channel) const
{
    return _channels.contains(channel);
}

KxPluginMessenger* KxBinaryMessenger::handleFor(const void* registrar)
{
    auto& handle = _handles[registrar];
    if (!handle)
        handle = std::make_unique<KxPluginMessenger>(KxPluginMessenger{this, registrar});
    return handle.get();
}

void KxBinaryMessenger::dropRegistrar(const void* registrar)
{
    const auto found = _handles.find(registrar);
    if (found == _handles.end())
        return;
    KxPluginMessenger* handle = found->second.get();
    std::erase_if(_channels, [handle](const auto& entry) { return entry.second.handle == handle; });
    // Replies are collected here and run last: one may send again, which would change `_pending`
    // in the middle of the loop.
    std::vector<Reply> unanswered;
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (it->second.handle == handle) {
            unanswered.push_back(std::move(it->second.reply));
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    _handles.erase(found);
    for (Reply& reply : unanswered)
        reply(std::nullopt);
}

void KxBinaryMessenger::setCallback(KxPluginMessenger* handle, const std::string& channel,
                                    KxPluginMessageCallback callback, void* userData)
{
    if (callback)
        _channels[channel] = Channel{callback, userData, handle};
    else
        _channels.erase(channel);
}

void KxBinaryMessenger::sendResponse(KxPluginResponseHandle* response, std::optional<Bytes> answer)
{
    // An unknown or already answered handle is ignored rather than trusted.
    const auto found = _pending.find(response);
    if (found == _pending.end())
        return;
    // Taken out of the map before it runs, so a second answer finds nothing and the reply itself
    // may send again.
    Reply reply = std::move(found->second.reply);
    _pending.erase(found);
    reply(std::move(answer));
}

KxMethodChannel::KxMethodChannel(KxBinaryMessenger& messenger, std::string name)
    : _messenger(messenger), _name(std::move(name))
{
}

void KxMethodChannel::invokeMethod(const std::string& method, const MethodValue& arguments,
                                   std::function<void(MethodResponse response)> done)
{
    const Bytes message = encodeMethodCall(MethodCall{method, arguments});
    const std::string channel = _name;
    // Captures copies and not `this`, because the answer may come after the channel object is
    // gone. A missing answer becomes "missing-plugin", while an empty one goes to the decoder and
    // means "not implemented".
    _messenger.send(channel, message, [channel, done = std::move(done)](std::optional<Bytes> answer) {
        if (!answer)
            done(MethodResponse::error("missing-plugin", "No plug-in answered on the channel " + channel));
        else
            done(decodeMethodResponse(*answer));
    });
}

struct KxPluginHost::Library
{
#ifdef _WIN32
    HMODULE module = nullptr;
#else
    void* module = nullptr;
#endif
    // Its address serves as the C handle and as the messenger's key, so a Library must not move;
    // the host holds each by unique_ptr.
    HostRegistrar registrar;

    ~Library()
    {
        if (!module)
            return;
#ifdef _WIN32
        FreeLibrary(module);
#else
        ::dlclose(module);
#endif
    }
};

KxPluginHost::KxPluginHost() = default;

KxPluginHost::~KxPluginHost()
{
    // Registrars go first and in reverse order of registration, each taking its channels with it; the code
    // of the libraries stays mapped until all of them are gone.
    for (auto it = _libraries.rbegin(); it != _libraries.rend(); ++it) {
        HostRegistrar& registrar = (*it)->registrar;
        // Runs while the messenger still knows the handle, so results the plug-in destroys now can
        // still send their "no-answer" error.
        if (registrar.destructionHandler)
            registrar.destructionHandler(&registrar.handle);
        _messenger.dropRegistrar(&registrar);
    }
    // Unloaded one at a time from the back, as a vector's own destructor promises no order.
    while (!_libraries.empty())
        _libraries.pop_back();
}

bool KxPluginHost::registerPlugin(const std::string& libraryPath, const std::string& registerFunction,
                                  std::string* error)
{
    auto fail = [error](std::string why) {
        if (error)
            *error = std::move(why);
        return false;
    };
    try {
        // A return before the push_back below destroys this object and so unloads the library.
        auto library = std::make_unique<Library>();
        void* symbol = nullptr;
#ifdef _WIN32
        library->module = LoadLibraryW(widePath(libraryPath).c_str());
        if (!library->module)
            return fail("Cannot load " + libraryPath + " (error " + std::to_string(GetLastError()) + ")");
        symbol = reinterpret_cast<void*>(GetProcAddress(library->module, registerFunction.c_str()));
#else
        // RTLD_NOW makes an unresolved symbol fail here and not at a later call; RTLD_LOCAL keeps
        // the library's symbols from those loaded after it.
        library->module = ::dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library->module) {
            const char* why = ::dlerror();
            return fail("Cannot load " + libraryPath + ": " + (why ? why : "unknown error"));
        }
        symbol = ::dlsym(library->module, registerFunction.c_str());
#endif
        if (!symbol)
            return fail(libraryPath + " has no function " + registerFunction);

        library->registrar.handle.api = &hostApi;
        library->registrar.messenger = _messenger.handleFor(&library->registrar);
        Library* loaded = library.get();
        // Stored before the plug-in's code runs, so that the host's destructor finds the registrar
        // whatever the function did with it.
        _libraries.push_back(std::move(library));
        reinterpret_cast<KxPluginRegisterFunction>(symbol)(&loaded->registrar.handle);
        return true;
    } catch (...) {
        return fail("Cannot register " + libraryPath);
    }
}

} // namespace kx::plugin
