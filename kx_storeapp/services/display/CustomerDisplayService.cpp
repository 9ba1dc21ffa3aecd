#include "services/display/CustomerDisplayService.h"

#include "kx_json/kx_json.h"
#include "kx_json/kx_json_qt.h"
#include "kxstore_common/customer_display_payloads/CustomerDisplayMessage.h"

#include <QLoggingCategory>
#include <QTcpServer>
#include <QTcpSocket>

#include <exception>
#include <string>
#include <utility>

using namespace Qt::Literals::StringLiterals;
using kx::json::toQString;

namespace {
Q_LOGGING_CATEGORY(lc, "CustomerDisplayService")
} // namespace

CustomerDisplayService::CustomerDisplayService(quint16 port, LanguageSource language, AutostartSource autostart,
                                               qint64 maxUnsentBytes, QObject* parent)
    : QObject(parent), _port(port), _language(std::move(language)), _autostart(std::move(autostart)),
      _maxUnsentBytes(maxUnsentBytes), _server(new QTcpServer(this))
{
    connect(_server, &QTcpServer::newConnection, this, &CustomerDisplayService::_acceptPending);
}

CustomerDisplayService::~CustomerDisplayService()
{
    if (_client) {
        // The peer learns at once that the service is gone; queued data would only delay that.
        _client->disconnect(this);
        _client->abort();
    }
}

bool CustomerDisplayService::startServer()
{
    if (_server->isListening())
        return true;
    const QHostAddress loopback(QHostAddress::LocalHost);
    if (!_server->listen(loopback, _port)) {
        qCDebug(lc).noquote() << u"startServer(): Could not start the customer display server on "_s +
                                     loopback.toString() + u":"_s + QString::number(_port) + u": "_s +
                                     _server->errorString();
        return false;
    }
    qCDebug(lc).noquote() << u"startServer(): Customer display server listening on "_s +
                                 _server->serverAddress().toString() + u":"_s + QString::number(_server->serverPort());
    return true;
}

bool CustomerDisplayService::isListening() const
{
    return _server->isListening();
}

QHostAddress CustomerDisplayService::serverAddress() const
{
    return _server->isListening() ? _server->serverAddress() : QHostAddress();
}

quint16 CustomerDisplayService::serverPort() const
{
    return _server->isListening() ? _server->serverPort() : 0;
}

qint64 CustomerDisplayService::unsentBytes() const
{
    return _client ? _client->bytesToWrite() : 0;
}

void CustomerDisplayService::sendMessage(const CustomerDisplayMessage& message)
{
    if (!_client)
        return;
    try {
        qCDebug(lc).noquote() << u"sendMessage(): sending to customer display payload: "_s +
                                     toQString(message.toString());
        // Replacing ill-formed UTF-8 instead of throwing: one bad text must not cost the message.
        const std::string text = message.toJson().dump(-1, ' ', false, kx::json::Json::error_handler_t::replace);
        _write(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    } catch (const std::exception& error) {
        qCDebug(lc).noquote() << u"sendMessage(): could not send to customer display: "_s +
                                     QString::fromUtf8(error.what());
    }
}

void CustomerDisplayService::_acceptPending()
{
    while (QTcpSocket* socket = _server->nextPendingConnection())
        _handleConnection(socket);
}

void CustomerDisplayService::_handleConnection(QTcpSocket* socket)
{
    if (_client) {
        // Once per served display: a second program that keeps retrying must not flood the log.
        if (!_refusalLogged) {
            _refusalLogged = true;
            qCDebug(lc).noquote()
                << "_handleConnection(): Customer display already connected, closing a second connection";
        }
        // Left open, every refused connection would hold a socket for as long as its peer likes.
        socket->abort();
        socket->deleteLater();
        return;
    }
    _client = socket;
    _refusalLogged = false;
    socket->setParent(this);
    qCDebug(lc).noquote() << "_handleConnection(): Customer display connected";

    // What the display sends means nothing here; it is read only so that it cannot pile up.
    connect(socket, &QTcpSocket::readyRead, this, [socket] { socket->skip(socket->bytesAvailable()); });
    connect(socket, &QAbstractSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError error) {
        // Qt reports an orderly close (and a reset) as this error right before disconnected().
        if (socket != _client || error == QAbstractSocket::RemoteHostClosedError)
            return;
        qCDebug(lc).noquote() << u"_handleConnection(): Customer display error: "_s + socket->errorString();
        _dropClient();
    });
    connect(socket, &QAbstractSocket::disconnected, this, [this, socket] {
        if (socket != _client)
            return;
        qCDebug(lc).noquote() << "_handleConnection(): Customer display disconnected";
        _dropClient();
    });

    _sendSettings();
    // Only now: a listener that sends at once must not get ahead of the settings message.
    emit changed();
}

void CustomerDisplayService::_sendSettings()
{
    AppLanguage language;
    bool autostart = true;
    try {
        if (_language)
            language = _language();
        if (_autostart)
            autostart = _autostart();
    } catch (const std::exception& error) {
        qCDebug(lc).noquote() << u"_handleConnection(): could not read the settings for the customer display: "_s +
                                     QString::fromUtf8(error.what());
    }
    sendMessage(CustomerDisplayMessage(CustomerDisplayState::unknown, std::nullopt, language, autostart));
}

void CustomerDisplayService::_write(const QByteArray& bytes)
{
    const qint64 waiting = _client->bytesToWrite();
    // A message alone is always let through, so one large basket never costs a display that reads.
    if (waiting > 0 && waiting + bytes.size() > _maxUnsentBytes) {
        qCDebug(lc).noquote() << u"sendMessage(): Customer display is not reading, dropping it with "_s +
                                     QString::number(waiting) + u" bytes unsent"_s;
        _dropClient();
        return;
    }
    if (_client->write(bytes) != bytes.size()) {
        qCDebug(lc).noquote() << u"sendMessage(): Customer display error: "_s + _client->errorString();
        _dropClient();
    }
}

void CustomerDisplayService::_dropClient()
{
    QTcpSocket* client = std::exchange(_client, nullptr);
    if (!client)
        return;
    client->disconnect(this);
    // abort(), not close(): close() would wait until a stalled display had read everything.
    client->abort();
    client->deleteLater();
    emit changed();
}
