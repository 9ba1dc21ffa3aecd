// Raw bytes from a client into the HTTP server over a real loopback connection: the request parser,
// the routing and the body decodings. The first byte sets how the rest is split into writes, so that
// requests also arrive in pieces; an odd first byte holds start and status calls until half of the
// input is sent, as at start-up.

#include "entities/transaction/TransactionStartRequest.h"
#include "entities/transaction/TransactionStartResponse.h"
#include "entities/transaction/TransactionStatusRequest.h"
#include "entities/transaction/TransactionStatusResponse.h"
#include "kx_json/kx_json.h"
#include "kx_storage_repository/KxStorageRepository.h"
#include "kx_storage_repository/PreferencesKeyValueStore.h"
#include "kxstore_common/customer_display_payloads/CustomerDisplayMessage.h"
#include "services/http/HttpService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {
struct Server
{
    std::unique_ptr<QCoreApplication> app;
    QTemporaryDir dir;
    std::unique_ptr<PreferencesKeyValueStore> preferences;
    std::unique_ptr<KxStorageRepository> storage;
    std::unique_ptr<HttpService> service;
    quint16 port = 0;

    Server()
    {
        static int argc = 1;
        static char name[] = "http_connection_fuzzer";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QCoreApplication>(argc, argv);
        // Every request is logged; at fuzzing rates that is only noise.
        QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
        preferences = std::make_unique<PreferencesKeyValueStore>(dir.filePath(QStringLiteral("preferences.json")));
        storage = std::make_unique<KxStorageRepository>(*preferences);
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
        probe.close();
        (void)storage->set(settings::httpPort, port);
        HttpService::Handlers handlers{
            [](const TransactionStartRequest& request) { return TransactionStartResponse::success(request.id); },
            [](const TransactionStatusRequest& request) {
                return TransactionStatusResponse::pending(request).toJson().dump();
            },
            [](const CustomerDisplayMessage&) {}};
        service = std::make_unique<HttpService>(*storage, handlers);
        HttpConnection::Limits limits;
        limits.idleMs = 200;
        limits.lingerMs = 20;
        service->setConnectionLimits(limits);
        service->startListening();
        if (!service->isRunning())
            std::abort();
    }
};

void runFor(QTcpSocket& socket, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms && socket.state() != QAbstractSocket::UnconnectedState) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        socket.readAll();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Server server;
    if (size == 0)
        return 0;
    const std::size_t piece = data[0] == 0 ? size : data[0];
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const std::size_t length = size - 1;
    server.service->holdTransactionCalls((data[0] & 1) != 0);

    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port);
    if (!socket.waitForConnected(1000))
        std::abort(); // the server stopped accepting
    for (std::size_t at = 0; at < length && socket.state() == QAbstractSocket::ConnectedState; at += piece) {
        socket.write(bytes + at, static_cast<qint64>(std::min(piece, length - at)));
        socket.flush();
        QCoreApplication::processEvents();
        if (at >= length / 2)
            server.service->holdTransactionCalls(false);
    }
    server.service->holdTransactionCalls(false);
    // End of input: the server must finish the connection rather than wait for more.
    socket.flush();
    ::shutdown(static_cast<int>(socket.socketDescriptor()), SHUT_WR);
    runFor(socket, 300);
    socket.abort();
    QCoreApplication::processEvents();
    return 0;
}
