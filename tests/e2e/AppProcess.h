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
