#pragma once
// What the robustness tests share: the real application set up with its standard error in a file, its
// resident memory, and a plain socket client that can half-close, flood and wait with deadlines. The
// application runs in another process, so blocking waits are fine here (also from a second thread of
// the test).

#include "support/HttpWire.h"
#include "support/RunningApp.h"
#include "support/TestFiles.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QSet>
#include <QThread>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace robustness {

struct Received
{
    QList<HttpAnswer> answers;
    // The server ended the connection (orderly or by a reset).
    bool closed = false;
    // Bytes after the last complete answer.
    QByteArray rest;
};

// A TCP client on plain sockets: unlike QTcpSocket it can shut down its sending side only, and it
// never buffers on its own, so "sent" means handed to the kernel.
class RawClient
{
public:
    // receiveBufferBytes > 0 shrinks the kernel's receive buffer (and so the window the server sees).
    explicit RawClient(quint16 port, int timeoutMs = 3000, int receiveBufferBytes = 0)
    {
        _fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (_fd < 0)
            return;
        if (receiveBufferBytes > 0)
            ::setsockopt(_fd, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes, sizeof receiveBufferBytes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            _connected = true;
            return;
        }
        if (errno != EINPROGRESS || !waitFor(POLLOUT, timeoutMs))
            return;
        int error = 0;
        socklen_t size = sizeof error;
        _connected = ::getsockopt(_fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;
    RawClient(RawClient&& other) noexcept
        : _fd(std::exchange(other._fd, -1)), _connected(other._connected), _stream(std::move(other._stream))
    {
    }
    ~RawClient() { close(); }

    bool connected() const { return _connected; }

    // Hands all bytes to the kernel; false on an error or when the peer stops taking them for timeoutMs.
    bool send(const QByteArray& bytes, int timeoutMs = 10000) { return sendSome(bytes, timeoutMs) == bytes.size(); }

    // How many bytes the peer took before an error or a stall of timeoutMs.
    qsizetype sendSome(const QByteArray& bytes, int timeoutMs)
    {
        qsizetype sent = 0;
        while (_connected && sent < bytes.size()) {
            const ssize_t n =
                ::send(_fd, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
            if (n > 0) {
                sent += n;
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(POLLOUT, timeoutMs))
                continue;
            break;
        }
        return sent;
    }

    void shutdownWrite() { ::shutdown(_fd, SHUT_WR); }

    void close()
    {
        if (_fd >= 0)
            ::close(_fd);
        _fd = -1;
        _connected = false;
    }

    // Reads until the server ends the connection, or `wanted` answers have come and then nothing more for
    // quietMs, or timeoutMs has passed.
    Received receive(int wanted, int timeoutMs = 5000, int quietMs = 300)
    {
        Received received;
        QElapsedTimer timer;
        timer.start();
        while (_fd >= 0) {
            const int left = static_cast<int>(timeoutMs - timer.elapsed());
            if (left <= 0)
                break;
            const int wait = received.answers.size() >= wanted ? std::min(quietMs, left) : left;
            if (!waitFor(POLLIN, wait))
                break;
            char buffer[65536];
            const ssize_t n = ::recv(_fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                if (n < 0 && (errno == EAGAIN || errno == EINTR))
                    continue;
                received.closed = true;
                break;
            }
            _stream.append(buffer, n);
            HttpAnswer answer;
            while (takeAnswer(_stream, answer))
                received.answers.append(answer);
        }
        HttpAnswer last;
        if (received.closed && takeAnswer(_stream, last, true))
            received.answers.append(last);
        received.rest = _stream;
        return received;
    }

    // Reads whatever arrives within timeoutMs, up to `limit` bytes; stops early at the end of the stream.
    QByteArray readRaw(qsizetype limit, int timeoutMs, bool* closed = nullptr)
    {
        QByteArray data;
        QElapsedTimer timer;
        timer.start();
        while (data.size() < limit && timer.elapsed() < timeoutMs) {
            if (!waitFor(POLLIN, static_cast<int>(timeoutMs - timer.elapsed())))
                break;
            char buffer[65536];
            const ssize_t n =
                ::recv(_fd, buffer, static_cast<size_t>(std::min<qsizetype>(sizeof buffer, limit - data.size())), 0);
            if (n <= 0) {
                if (n < 0 && (errno == EAGAIN || errno == EINTR))
                    continue;
                if (closed)
                    *closed = true;
                break;
            }
            data.append(buffer, n);
        }
        return data;
    }

private:
    bool waitFor(short events, int timeoutMs)
    {
        pollfd entry{_fd, events, 0};
        int result = 0;
        do {
            result = ::poll(&entry, 1, std::max(timeoutMs, 0));
        } while (result < 0 && errno == EINTR);
        return result > 0;
    }

    int _fd = -1;
    bool _connected = false;
    QByteArray _stream;
};

inline const QByteArray livenessProbe = "POST /x/server_status HTTP/1.1\r\nHost: till\r\nContent-Length: 0\r\n\r\n";

// One request on a fresh connection; the first answer, if one came.
inline std::optional<HttpAnswer> askOnce(quint16 port, const QByteArray& request, int timeoutMs = 5000)
{
    RawClient client(port);
    if (!client.connected() || !client.send(request, timeoutMs))
        return std::nullopt;
    const Received received = client.receive(1, timeoutMs, 0);
    if (received.answers.isEmpty())
        return std::nullopt;
    return received.answers.first();
}

inline bool answersLiveness(quint16 port, int timeoutMs = 5000)
{
    const std::optional<HttpAnswer> answer = askOnce(port, livenessProbe, timeoutMs);
    return answer && answer->status == 200 && answer->body == "server ok";
}

// A field of /proc/<pid>/status in KiB, e.g. "VmRSS"; -1 when the process is gone.
inline qint64 procStatusKiB(qint64 pid, const QByteArray& field)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

inline qint64 residentKiB(qint64 pid)
{
    return procStatusKiB(pid, "VmRSS");
}

inline int openDescriptors(qint64 pid)
{
    return static_cast<int>(QDir(QStringLiteral("/proc/%1/fd").arg(pid))
                                .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                                .size());
}

// The established TCP connections to `port` that the process holds (not those still waiting in its
// listen queue): the inodes of its socket descriptors matched against the kernel's connection table.
inline int heldConnections(qint64 pid, quint16 port)
{
    QSet<QByteArray> established;
    QFile table(QStringLiteral("/proc/%1/net/tcp").arg(pid));
    if (!table.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray localPort = ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // sl local remote st tx:rx tr:when retrnsmt uid timeout inode
        if (fields.size() > 9 && fields[1].endsWith(localPort) && fields[3] == "01")
            established.insert(fields[9]);
    }
    const QDir folder(QStringLiteral("/proc/%1/fd").arg(pid));
    int count = 0;
    for (const QString& name : folder.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        const QByteArray path = folder.filePath(name).toLocal8Bit();
        const QByteArray link =
            ::readlink(path.constData(), target, sizeof target - 1) > 0 ? QByteArray(target) : QByteArray();
        if (link.startsWith("socket:[") && established.contains(link.mid(8).chopped(1)))
            ++count;
    }
    return count;
}

// Processor time the process has used so far, user and system, in milliseconds.
inline qint64 cpuMillis(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = file.readAll();
    // The fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const long ticks = ::sysconf(_SC_CLK_TCK);
    return (fields[11].toLongLong() + fields[12].toLongLong()) * 1000 / ticks;
}

// Lets this process (and the application it starts) hold at least `wanted` descriptors.
inline bool raiseDescriptorLimit(rlim_t wanted)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return false;
    if (limit.rlim_cur >= wanted)
        return true;
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < wanted)
        return false;
    limit.rlim_cur = wanted;
    return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

// Sets the application up for a robustness run: standard error in a file (a pipe that nobody reads would
// stop it at the first long log line) and preferences.json with `extraPreferences`, further members such
// as R"("cashguard_sim_mode": true)".
[[nodiscard]] inline bool prepare(RunningApp& app, const QByteArray& extraPreferences = {})
{
    app.logToFile();
    if (qEnvironmentVariableIsSet("ASAN_OPTIONS")) {
        // AddressSanitizer holds up to 256 MiB of freed memory back by default, which would swamp the
        // memory bounds; a smaller hold still catches use after a recent free.
        app.setEnvironmentVariable(QStringLiteral("ASAN_OPTIONS"),
                                   qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":quarantine_size_mb=16"));
    }
    return app.writePreferences(extraPreferences);
}

// A descriptor limit for the application only, from its next start on.
inline void limitDescriptors(RunningApp& app, rlim_t limit)
{
    app.process().setChildProcessModifier([limit] {
        const rlimit lowered{limit, limit};
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    });
}

} // namespace robustness
