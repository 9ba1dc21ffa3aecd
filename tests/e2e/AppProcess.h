#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <utility>

// The real kx_storeapp binary in a private home: its own settings, documents, registry file, runtime
// folder and log, so that tests neither see nor touch the user's.
class AppHome
{
public:
    AppHome()
    {
        for (const char* folder : {"config", "data", "runtime", "Documents"})
            QDir().mkpath(m_dir.filePath(QString::fromLatin1(folder)));
        QFile::setPermissions(path("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString path(const char* relative) const { return m_dir.filePath(QString::fromLatin1(relative)); }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path("data"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("runtime"));
        env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), path("Documents"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        return env;
    }

    // Starts the binary; its standard error is collected in stderrText().
    std::unique_ptr<QProcess> start(const QStringList& arguments = {}) const
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment());
        process->setProgram(QStringLiteral(KX_STOREAPP_BINARY));
        process->setArguments(arguments);
        process->start();
        return process;
    }

private:
    QTemporaryDir m_dir;
};

inline QByteArray readAllFrom(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One POST to the application in its own process; blocking waits are fine here.
inline QJsonObject post(quint16 port, const QByteArray& path, const QByteArray& body)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(3000))
        return {};
    socket.write("POST " + path + " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\nContent-Length: " +
                 QByteArray::number(body.size()) + "\r\n\r\n" + body);
    QByteArray answer;
    while (socket.waitForReadyRead(3000))
        answer += socket.readAll();
    answer += socket.readAll();
    return QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4)).object();
}

inline quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::AnyIPv4, 0);
    return probe.serverPort();
}

inline void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Polls a status call until the answer is no longer "pending" (or 30 s have passed).
inline QJsonObject waitForFinalStatus(quint16 port, const QByteArray& path, const QByteArray& body)
{
    QElapsedTimer timer;
    timer.start();
    QJsonObject status;
    while (timer.elapsed() < 30000) {
        status = post(port, path, body);
        if (!status.isEmpty() && status.value(QStringLiteral("status")).toString() != QLatin1String("pending"))
            break;
        QTest::qWait(200);
    }
    return status;
}

// Posts until the application answers (it may still be starting).
inline QJsonObject postWhenUp(quint16 port, const QByteArray& path, const QByteArray& body)
{
    QElapsedTimer timer;
    timer.start();
    QJsonObject answer;
    while (answer.isEmpty() && timer.elapsed() < 10000) {
        answer = post(port, path, body);
        if (answer.isEmpty())
            QTest::qWait(100);
    }
    return answer;
}

// Waits until the process has written `needle` to its standard error; `log` collects what came so far.
inline bool waitForLog(QProcess& process, QByteArray& log, const QByteArray& needle, int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    log += process.readAllStandardError();
    while (!log.contains(needle) && timer.elapsed() < timeoutMs) {
        process.waitForReadyRead(100);
        log += process.readAllStandardError();
    }
    return log.contains(needle);
}

// The lists are read in the background while the HTTP interface is already up; until then a start
// call finds no device and a status call no transaction.
inline bool waitForListsLoaded(QProcess& process, QByteArray& log)
{
    for (const char* file : {"transactions.json", "ec_terminals.json", "cg_devices.json"})
        if (!waitForLog(process, log, "load(): got data from file " + QByteArray(file)))
            return false;
    return true;
}

// One HTTP answer as it came over the wire, for calls whose status code, headers or exact bytes matter.
struct HttpAnswer
{
    int status = 0; // 0: no (complete) answer arrived
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray& name) const
    {
        for (const auto& [key, value] : headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }
};

// A POST as a browser would send it, with a declared length.
inline QByteArray postRequest(const QByteArray& target, const QByteArray& body, const QByteArray& extraHeaders = {})
{
    return "POST " + target + " HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/json\r\n" + extraHeaders +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Sends the raw request bytes and reads one answer. The sending side stays open, so an answer that
// arrives before the body was sent shows that the server decided without waiting for it.
inline HttpAnswer exchange(quint16 port, const QByteArray& request, int timeoutMs = 5000)
{
    HttpAnswer answer;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(3000))
        return answer;
    socket.write(request);
    QByteArray received;
    QElapsedTimer timer;
    timer.start();
    qsizetype headerEnd = -1;
    qint64 length = -1;
    while (timer.elapsed() < timeoutMs) {
        if (headerEnd < 0 && (headerEnd = received.indexOf("\r\n\r\n")) >= 0) {
            const QList<QByteArray> lines = received.left(headerEnd).split('\n');
            const QList<QByteArray> statusLine = lines.value(0).trimmed().split(' ');
            answer.status = statusLine.size() >= 2 ? statusLine.at(1).toInt() : 0;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines.at(i).indexOf(':');
                if (colon > 0)
                    answer.headers.append({lines.at(i).left(colon).trimmed(), lines.at(i).mid(colon + 1).trimmed()});
            }
            bool ok = false;
            length = answer.header("Content-Length").toLongLong(&ok);
            if (!ok)
                length = -1;
        }
        if (headerEnd >= 0 && length >= 0 && received.size() - headerEnd - 4 >= length)
            break;
        if (socket.state() != QAbstractSocket::ConnectedState && socket.bytesAvailable() == 0)
            break;
        socket.waitForReadyRead(100);
        received += socket.readAll();
    }
    if (headerEnd < 0 || (length >= 0 && received.size() - headerEnd - 4 < length))
        return HttpAnswer{};
    answer.body = received.mid(headerEnd + 4, length >= 0 ? length : -1);
    return answer;
}

// Starts the binary and returns once it has read its lists and its POS interface answers on `port`;
// false if that does not happen within 10 s. What it wrote to standard error meanwhile goes to `log`.
inline bool startServing(QProcess& process, const QProcessEnvironment& environment, quint16 port,
                         QByteArray* log = nullptr)
{
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KX_STOREAPP_BINARY));
    QByteArray written;
    if (!process.waitForStarted() || !waitForListsLoaded(process, written))
        return false;
    if (log)
        *log += written;
    QElapsedTimer timer;
    timer.start();
    while (exchange(port, postRequest("/x/server_status", {})).status != 200) {
        if (timer.elapsed() > 10000)
            return false;
        QTest::qWait(50);
    }
    return true;
}

#ifdef KX_EASYZVT_STANDIN_BINARY
// The easyZVT stand-in becomes "easyZVT" in the home's registry file: the application then launches it
// for every card job.
inline bool installEasyZvtStandin(const AppHome& home)
{
    QProcess install;
    install.setProcessEnvironment(home.environment());
    install.start(QStringLiteral(KX_EASYZVT_STANDIN_BINARY), {QStringLiteral("--install")});
    return install.waitForFinished(10000) && install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0;
}
#endif

// The data of a value in the home's registry file; key paths and value names compare without regard to case.
inline QJsonValue registryValue(const AppHome& home, const QString& keyPath, const QString& name)
{
    const QJsonObject hive = QJsonDocument::fromJson(readAllFrom(home.path("data/kx_registry/registry.json")))
                                 .object()
                                 .value(QStringLiteral("HKEY_CURRENT_USER"))
                                 .toObject();
    for (auto key = hive.begin(); key != hive.end(); ++key) {
        if (key.key().compare(keyPath, Qt::CaseInsensitive) != 0)
            continue;
        const QJsonObject values = key.value().toObject();
        for (auto value = values.begin(); value != values.end(); ++value)
            if (value.key().compare(name, Qt::CaseInsensitive) == 0)
                return value.value().toObject().value(QStringLiteral("data"));
    }
    return {};
}
