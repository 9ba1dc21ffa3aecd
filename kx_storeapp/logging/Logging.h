#pragma once

#include <QString>

#include <string_view>

class QLoggingCategory;

namespace kx::logging {

// Sends every log line, as "<logger>: <message>" without levels, to standard error and to a log file
// that is rotated by size (the file plus up to three older ones). An empty path logs to standard error only.
// Lines logged on the event loop's thread are written together each time the loop is about to wait for
// events (warnings and worse at once); lines of other threads are written at once. Installed before the
// application object exists, every line is written at once.
void install(const QString& logFilePath, qint64 maxFileBytes = 2 * 1024 * 1024);

// A debug line "<operation><text>" of the category, for lines written on every request. While the handler of
// install() is in force and the text is plain ASCII, it joins the waiting lines as it stands, without a
// round trip through QString; anything else goes through Qt's message handling like every other line.
void debugLine(const QLoggingCategory& category, std::string_view operation, std::string_view text);

// Writes the lines still waiting; for callers that are about to end the process abruptly.
void flush();

// logs/kx_storeapp.log in the application's data folder.
QString defaultLogFilePath();

} // namespace kx::logging
