#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

namespace kx::files {

// Writes the bytes to a temporary file beside the target, flushes it to disk and renames it over the
// target: a crash or power loss leaves either the old or the new content, never a torn file.
// Blocking; call it from a worker thread for large files.
bool writeDurably(const QString& path, const QByteArray& bytes, QString* errorText = nullptr);
// The same for content given in pieces, written one after the other: a large file is never joined into
// one buffer first.
bool writeDurably(const QString& path, const std::vector<QByteArrayView>& pieces, QString* errorText = nullptr);

// Renames a file that cannot be used to "<path>.unreadable-<yyyy-MM-dd-HH-mm-ss>" (with "-2", "-3" …
// when taken), so that nothing overwrites it. Returns the new path, or an empty text when the rename failed.
QString moveAside(const QString& path);

} // namespace kx::files
