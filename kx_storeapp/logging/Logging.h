#pragma once

#include <QString>

namespace kx::logging {

// Sends every log line, as "<logger>: <message>" without levels, to standard error and to a log file
// that is rotated by size (the file plus up to three older ones). An empty path logs to standard error only.
void install(const QString& logFilePath, qint64 maxFileBytes = 2 * 1024 * 1024);

// logs/kx_storeapp.log in the application's data folder.
QString defaultLogFilePath();

} // namespace kx::logging
