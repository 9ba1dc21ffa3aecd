#include "logging/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <cstdio>

namespace kx::logging {

namespace {
constexpr int keptOldFiles = 3;

struct LogFile
{
    QMutex mutex;
    QString path;
    qint64 maxBytes = 0;
    QFile file;
};

LogFile& logFile()
{
    static LogFile instance;
    return instance;
}

void rotate(LogFile& log)
{
    log.file.close();
    QFile::remove(log.path + QStringLiteral(".%1").arg(keptOldFiles));
    for (int i = keptOldFiles - 1; i >= 1; --i)
        QFile::rename(log.path + QStringLiteral(".%1").arg(i), log.path + QStringLiteral(".%1").arg(i + 1));
    QFile::rename(log.path, log.path + QStringLiteral(".1"));
    log.file.setFileName(log.path);
    log.file.open(QIODevice::WriteOnly | QIODevice::Append);
}

void handler(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    // Lines of the default category carry no logger name.
    const QByteArray category = context.category ? QByteArray(context.category) : QByteArray("default");
    QByteArray line = (category == "default" ? QByteArray() : category + ": ") + message.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);

    LogFile& log = logFile();
    QMutexLocker lock(&log.mutex);
    if (!log.file.isOpen())
        return;
    if (log.file.size() + line.size() > log.maxBytes)
        rotate(log);
    log.file.write(line);
    log.file.flush();
}
} // namespace

void install(const QString& logFilePath, qint64 maxFileBytes)
{
    LogFile& log = logFile();
    {
        QMutexLocker lock(&log.mutex);
        log.path = logFilePath;
        log.maxBytes = maxFileBytes;
        if (!logFilePath.isEmpty()) {
            QDir().mkpath(QFileInfo(logFilePath).absolutePath());
            log.file.setFileName(logFilePath);
            log.file.open(QIODevice::WriteOnly | QIODevice::Append);
        }
    }
    // Debug lines are part of the record here: the services write their progress at debug level.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true\nqt.*.debug=false"));
    qInstallMessageHandler(handler);
}

QString defaultLogFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/logs/kx_storeapp.log");
}

} // namespace kx::logging
