#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QStringList>

#include <memory>

// Makes sure only one instance runs per user. The first instance holds a lock file for its lifetime and
// listens on a local socket (a named pipe on Windows); a later instance sends its arguments there as one
// JSON array and ends. A lock left by a crashed instance is taken over, and its stale socket removed.
class SingleInstanceGuard : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstanceGuard(QString id = QStringLiteral("kx_store_app_pipe_id"), QObject* parent = nullptr);
    ~SingleInstanceGuard() override;

    // True when this process is the only instance; it then listens for later ones.
    bool tryBecomePrimary();
    // Hands the arguments to the running instance; false when it could not be reached in time.
    bool sendToPrimary(const QStringList& arguments, int timeoutMs = 800) const;

    // The socket's name: a full path in the user's runtime folder, or the pipe name on Windows.
    QString serverName() const;

signals:
    void secondInstance(const QStringList& arguments);

private:
    void _onNewConnection();

    QString _id;
    std::unique_ptr<QLockFile> _lock;
    QLocalServer _server;
};
