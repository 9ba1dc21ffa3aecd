#include "kx_storage_repository/DurableFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kx::files {

namespace {
#ifdef Q_OS_WIN
// Windows refuses to replace a file that another program holds open without sharing its deletion, as
// Qt's own readers, virus scanners and backup tools do for a moment: the replace is tried again for up
// to two seconds before the write counts as failed.
constexpr int replaceAttempts = 40;
constexpr unsigned long replacePauseMs = 50;
#else
constexpr int replaceAttempts = 1;
constexpr unsigned long replacePauseMs = 0;
#endif

// One write of a temporary file and its rename over the target; `replaceFailed` tells that everything
// but the rename worked. `write` puts the content into the file and tells whether all of it went in.
template <typename WriteContent>
bool writeOnce(const QString& path, const WriteContent& write, QString* errorText, bool* replaceFailed)
{
    // QSaveFile writes a temporary file, syncs it to disk on commit() and renames it over the target.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    // QSaveFile keeps a small write in its buffer, and a flush that fails inside commit() does not stop
    // the rename: a full disk would replace the file with a short or empty one. So the buffer is flushed
    // and checked before commit(); a failure here leaves the old file untouched.
    if (!write(file) || !file.flush()) {
        if (errorText)
            *errorText = file.errorString();
        file.cancelWriting();
        return false;
    }
#ifndef Q_OS_WIN
    // commit() ignores a failed sync as well; some file systems report a full disk only here.
    if (::fsync(file.handle()) != 0) {
        if (errorText)
            *errorText = QString::fromLocal8Bit(std::strerror(errno));
        file.cancelWriting();
        return false;
    }
#endif
    if (!file.commit()) {
        if (errorText)
            *errorText = file.errorString();
        *replaceFailed = true;
        return false;
    }
#ifndef Q_OS_WIN
    // The rename lives in the folder's entry; until the folder is synced, a power cut can bring back
    // the old file.
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
#endif
    return true;
}

template <typename WriteContent>
bool writeWithRetries(const QString& path, const WriteContent& write, QString* errorText)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    for (int attempt = 1;; ++attempt) {
        bool replaceFailed = false;
        if (writeOnce(path, write, errorText, &replaceFailed))
            return true;
        if (!replaceFailed || attempt >= replaceAttempts)
            return false;
        QThread::msleep(replacePauseMs);
    }
}
} // namespace

bool writeDurably(const QString& path, const QByteArray& bytes, QString* errorText)
{
    return writeWithRetries(
        path, [&bytes](QSaveFile& file) { return file.write(bytes) == bytes.size(); }, errorText);
}

bool writeDurably(const QString& path, const std::vector<QByteArrayView>& pieces, QString* errorText)
{
    return writeWithRetries(
        path,
        [&pieces](QSaveFile& file) {
            for (const QByteArrayView piece : pieces) {
                if (!piece.isEmpty() && file.write(piece.data(), piece.size()) != piece.size())
                    return false;
            }
            return true;
        },
        errorText);
}

QString moveAside(const QString& path)
{
    const QString base = path + QStringLiteral(".unreadable-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss"));
    QString target = base;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = base + QLatin1Char('-') + QString::number(n);
    return QFile::rename(path, target) ? target : QString();
}

} // namespace kx::files
