/*
 * Decides by a lock file which process is the first one, and lets later processes pass their
 * arguments to it over a local socket. A caller first tries to become primary and sends its
 * arguments only if that fails. The sender closes the connection to mark the end of its message,
 * and the receiver collects bytes until then, parses them as one JSON array and emits them as a
 * signal. Size and time limits keep a misbehaving peer from holding on to memory or a connection.
 */
#include "platform/SingleInstanceGuard.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcInstance, "main")

// Argument lists are small; a peer that sends more is not a second instance of ours.
constexpr qint64 maxMessageBytes = 256 * 1024;

QString runtimeFolder()
{
#ifdef Q_OS_WIN
    return QDir::tempPath();
#else
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
#endif
}
} // namespace

SingleInstanceGuard::SingleInstanceGuard(QString id, QObject* parent) : QObject(parent), _id(std::move(id))
{
    // Has to be set before listen(), which applies it when it creates the socket.
    _server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&_server, &QLocalServer::newConnection, this, &SingleInstanceGuard::_onNewConnection);
}

SingleInstanceGuard::~SingleInstanceGuard() = default;

QString SingleInstanceGuard::serverName() const
{
#ifdef Q_OS_WIN
    return _id;
#else
    return QDir(runtimeFolder()).filePath(_id);
#endif
}

// The lock comes before the socket: only its holder may remove the socket, as otherwise a second
// process would delete the one the running instance listens on.
bool SingleInstanceGuard::tryBecomePrimary()
{
    QDir().mkpath(runtimeFolder());
    _lock = std::make_unique<QLockFile>(QDir(runtimeFolder()).filePath(_id + QStringLiteral(".lock")));
    // Only a live holder counts: QLockFile takes over the lock of a process that no longer runs.
    if (!_lock->tryLock(0)) {
        _lock.reset();
        return false;
    }
    QLocalServer::removeServer(serverName()); // what is there belongs to a crashed instance
    // Failing to listen does not change the result. The process holds the lock and is the primary,
    // but later ones cannot reach it.
    if (!_server.listen(serverName()))
        qCWarning(lcInstance).noquote() << u"tryBecomePrimary(): cannot listen on "_s + serverName() + u": "_s +
                                               _server.errorString();
    return true;
}

bool SingleInstanceGuard::sendToPrimary(const QStringList& arguments, int timeoutMs) const
{
    const QByteArray message = QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact);
    // One deadline covers all attempts together with the write. With 800 ms, a connection made
    // after 300 ms leaves about 500 ms for sending.
    const QDeadlineTimer deadline(timeoutMs);
    // The first instance may have taken the lock a moment ago and not be listening yet.
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(serverName());
        // At least 1 ms is given, as the deadline may pass between the loop's test and this call.
        if (socket.waitForConnected(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())))) {
            socket.write(message);
            socket.flush();
            // flush() may already have sent everything, and then waitForBytesWritten() returns
            // false for lack of work. An empty buffer therefore counts as sent too.
            const bool sent = socket.waitForBytesWritten(static_cast<int>(qMax<qint64>(1, deadline.remainingTime()))) ||
                              socket.bytesToWrite() == 0;
            // The receiver parses only on disconnect, so this is what completes the message.
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState)
                socket.waitForDisconnected(100);
            return sent;
        }
        // A missing server refuses at once; the pause keeps the loop from spinning until the
        // deadline.
        QThread::msleep(20);
    }
    return false;
}

void SingleInstanceGuard::_onNewConnection()
{
    while (QLocalSocket* socket = _server.nextPendingConnection()) {
        socket->setParent(this);
        auto buffer = std::make_shared<QByteArray>();
        // The socket is the timer's context, so nothing fires once it has been deleted.
        QTimer::singleShot(5000, socket, &QLocalSocket::abort); // a peer that never finishes is dropped
        connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
            buffer->append(socket->readAll());
            if (buffer->size() > maxMessageBytes)
                socket->abort();
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
            // Picks up bytes that arrived together with the disconnect and were not announced
            // separately.
            buffer->append(socket->readAll());
            socket->deleteLater();
            // abort() ends up here as well, so an oversized message has to be rejected a second
            // time.
            if (buffer->size() > maxMessageBytes)
                return;
            // Text that was cut off or is not JSON gives a null document, which the next check
            // drops without a signal.
            const QJsonDocument document = QJsonDocument::fromJson(*buffer);
            if (!document.isArray())
                return;
            QStringList arguments;
            for (const QJsonValue& value : document.array())
                arguments.append(value.toString());
            emit secondInstance(arguments);
        });
    }
}
