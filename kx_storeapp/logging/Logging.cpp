#include "logging/Logging.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

namespace kx::logging {

namespace {
constexpr int keptOldFiles = 3;
// More than this waiting is written at once, without waiting for the event loop.
constexpr qsizetype maxPendingBytes = 64 * 1024;

struct LogFile
{
    QMutex mutex;
    QString path;
    qint64 maxBytes = 0;
    QFile file;
    qint64 size = 0; // of the open file, counted here so that a line costs no stat call
    // Lines of the event loop's thread wait here until the loop is about to sleep, so that a burst of
    // requests costs one write per destination instead of one per line.
    QByteArray pending;
    QThread* batchingThread = nullptr;
    std::atomic<bool> handlerInstalled = false;

    ~LogFile() { writePending(); } // what the last loop pass logged, when the process ends normally

    void writePending();
    void writeToFile(const char* data, qsizetype length);
    void rotate();
};

LogFile& logFile()
{
    static LogFile instance;
    return instance;
}

void LogFile::rotate()
{
    file.close();
    QFile::remove(path + QStringLiteral(".%1").arg(keptOldFiles));
    for (int i = keptOldFiles - 1; i >= 1; --i)
        QFile::rename(path + QStringLiteral(".%1").arg(i), path + QStringLiteral(".%1").arg(i + 1));
    QFile::rename(path, path + QStringLiteral(".1"));
    file.setFileName(path);
    file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
    size = file.isOpen() ? file.size() : 0;
}

// Whole lines only: a file is rotated before a line that would take it past the limit, and a line
// longer than the limit gets a file of its own.
void LogFile::writeToFile(const char* data, qsizetype length)
{
    qsizetype done = 0;
    bool rotated = false; // a rotation that did not empty the file is not tried again for the same line
    while (done < length && file.isOpen()) {
        const QByteArrayView rest(data + done, length - done);
        qsizetype take = rest.size();
        if (size + take > maxBytes) {
            const qsizetype room = maxBytes - size;
            const qsizetype cut = room > 0 ? rest.first(room).lastIndexOf('\n') : -1;
            if (cut < 0 && size > 0 && !rotated) {
                rotate();
                rotated = true;
                continue;
            }
            const qsizetype firstLine = rest.indexOf('\n') + 1;
            take = cut >= 0 ? cut + 1 : (firstLine > 0 ? firstLine : rest.size());
        }
        file.write(rest.data(), take);
        size += take;
        done += take;
        rotated = false;
    }
}

void LogFile::writePending()
{
    if (pending.isEmpty())
        return;
    std::fwrite(pending.constData(), 1, static_cast<std::size_t>(pending.size()), stderr);
    writeToFile(pending.constData(), pending.size());
    pending.clear();
}

// Lines of the default category carry no logger name.
void appendLoggerName(QByteArray& pending, const char* category)
{
    if (category && std::strcmp(category, "default") != 0) {
        pending += category;
        pending += ": ";
    }
}

// Warnings and worse, lines of other threads and lines logged while no loop runs are written at once.
void writeUnlessBatched(LogFile& log, QtMsgType type)
{
    const bool urgent = type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg;
    if (urgent || log.pending.size() > maxPendingBytes || !log.batchingThread ||
        QThread::currentThread() != log.batchingThread)
        log.writePending();
}

void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QByteArray text = message.toUtf8();
    LogFile& log = logFile();
    QMutexLocker lock(&log.mutex);
    appendLoggerName(log.pending, context.category);
    log.pending += text;
    log.pending += '\n';
    writeUnlessBatched(log, type);
}

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}
} // namespace

void install(const QString& logFilePath, qint64 maxFileBytes)
{
    LogFile& log = logFile();
    {
        QMutexLocker lock(&log.mutex);
        log.writePending();
        if (log.file.isOpen())
            log.file.close();
        log.path = logFilePath;
        log.maxBytes = maxFileBytes;
        if (!logFilePath.isEmpty()) {
            QDir().mkpath(QFileInfo(logFilePath).absolutePath());
            log.file.setFileName(logFilePath);
            log.file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
            log.size = log.file.isOpen() ? log.file.size() : 0;
        }
        QThread* loopThread = QCoreApplication::instance() ? QCoreApplication::instance()->thread() : nullptr;
        QAbstractEventDispatcher* dispatcher = loopThread ? QAbstractEventDispatcher::instance(loopThread) : nullptr;
        if (dispatcher && !log.batchingThread) {
            log.batchingThread = loopThread;
            // Before the loop waits for events, everything logged in its pass is written.
            QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [] { flush(); });
        }
    }
    // Debug lines are part of the record here: the services write their progress at debug level.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true\nqt.*.debug=false"));
    qInstallMessageHandler(handler);
    log.handlerInstalled = true;
}

void debugLine(const QLoggingCategory& category, std::string_view operation, std::string_view text)
{
    if (!category.isDebugEnabled())
        return;
    LogFile& log = logFile();
    // What the handler would write for this text: ASCII reads the same as bytes and as UTF-16.
    if (log.handlerInstalled && isAscii(operation) && isAscii(text)) {
        QMutexLocker lock(&log.mutex);
        appendLoggerName(log.pending, category.categoryName());
        log.pending.append(operation.data(), static_cast<qsizetype>(operation.size()));
        log.pending.append(text.data(), static_cast<qsizetype>(text.size()));
        log.pending += '\n';
        writeUnlessBatched(log, QtDebugMsg);
        return;
    }
    std::string line(operation);
    line += text;
    const QMessageLogContext context(nullptr, 0, nullptr, category.categoryName());
    qt_message_output(QtDebugMsg, context, QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
}

void flush()
{
    LogFile& log = logFile();
    QMutexLocker lock(&log.mutex);
    log.writePending();
}

QString defaultLogFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/logs/kx_storeapp.log");
}

} // namespace kx::logging
