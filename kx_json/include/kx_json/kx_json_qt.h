#pragma once

#include "kx_json/kx_json.h"

#include <QDateTime>
#include <QString>

#include <string>
#include <string_view>

namespace kx::json {

// The records keep their texts as UTF-8 in std::string; these are the one conversion to and from Qt's.
QString toQString(std::string_view utf8);
std::string toStdString(const QString& text);

// An ISO 8601 date, or date and time with optional fractions and zone; without a zone the time is
// local. Anything else, including a number of milliseconds, gives the current local time.
QDateTime dateTimeFromJson(const Json& object, std::string_view key);

// The same parse on a text; an invalid QDateTime when it does not parse.
QDateTime parseIsoDateTime(std::string_view text);

} // namespace kx::json
