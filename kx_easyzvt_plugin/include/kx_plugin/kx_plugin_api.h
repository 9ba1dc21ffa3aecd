/* The C interface between the host program and its plug-in libraries.
 *
 * The host loads a plug-in library and calls its registration function with a registrar handle. Through the
 * functions of `KxPluginHostApi`, reached from that handle, the plug-in gets the registrar's messenger,
 * installs a message callback per channel name and answers each message through its response handle. It may
 * also install a handler that the host calls when it destroys the registrar. Messages and answers are bytes in
 * the method codec of kx_plugin/method_codec.h. A plug-in imports nothing from the host: every host function
 * is reached through the table, so the library loads into any host that speaks this interface.
 *
 * Every call happens on the host's one thread. Each response handle must be answered exactly once. */
#ifndef KX_PLUGIN_API_H
#define KX_PLUGIN_API_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct KxPluginMessenger KxPluginMessenger;           /* opaque */
typedef struct KxPluginResponseHandle KxPluginResponseHandle; /* opaque, one per message */
typedef struct KxPluginHostApi KxPluginHostApi;

/* The registrar handle. Only the table is visible; the host keeps its own state behind it. */
typedef struct KxPluginRegistrar
{
    const KxPluginHostApi* api;
} KxPluginRegistrar;
typedef KxPluginRegistrar* KxPluginRegistrarRef;

/* A message on `channel`; answer it with `messengerSendResponse(messenger, response, ...)`. */
typedef void (*KxPluginMessageCallback)(KxPluginMessenger* messenger, const char* channel, const uint8_t* message,
                                        size_t messageSize, KxPluginResponseHandle* response, void* userData);
typedef void (*KxPluginRegistrarDestructionHandler)(KxPluginRegistrarRef registrar);

struct KxPluginHostApi
{
    uint32_t structSize; /* sizeof(KxPluginHostApi) of the host, so that the table may grow */
    KxPluginMessenger* (*registrarGetMessenger)(KxPluginRegistrarRef registrar);
    void (*registrarSetDestructionHandler)(KxPluginRegistrarRef registrar, KxPluginRegistrarDestructionHandler handler);
    /* A null callback removes the channel's callback. */
    void (*messengerSetCallback)(KxPluginMessenger* messenger, const char* channel, KxPluginMessageCallback callback,
                                 void* userData);
    /* An empty answer (size 0) means that the method is not implemented. */
    void (*messengerSendResponse)(KxPluginMessenger* messenger, KxPluginResponseHandle* response, const uint8_t* data,
                                  size_t size);
};

/* The one function a plug-in library exports, named after the plug-in. */
typedef void (*KxPluginRegisterFunction)(KxPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif

#endif
