#include "kx_json/kx_json_qt.h"

#include <QTimeZone>

namespace kx::json {

QString toQString(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string toStdString(const QString& text)
{
    return text.toStdString();
}

QDateTime parseIsoDateTime(std::string_view text)
{
    const QString iso = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed();
    if (iso.size() == 10) {
        const QDate date = QDate::fromString(iso, Qt::ISODate);
        return date.isValid() ? date.startOfDay() : QDateTime();
    }
    // Qt takes the date and time separated by "T" or a space, fractions of any length are cut to
    // milliseconds, and "Z" or an offset sets the zone; without either the time is local.
    QString normalised = iso;
    if (normalised.size() > 10 && normalised[10] == QLatin1Char(' '))
        normalised[10] = QLatin1Char('T');
    QDateTime parsed = QDateTime::fromString(normalised, Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(normalised, Qt::ISODate);
    if (!parsed.isValid())
        return {};
    if (parsed.timeSpec() != Qt::LocalTime)
        parsed = parsed.toLocalTime();
    return parsed;
}

QDateTime dateTimeFromJson(const Json& object, std::string_view key)
{
    const Json* value = detail::find(object, key);
    if (value && value->is_string()) {
        QDateTime parsed = parseIsoDateTime(value->get_ref<const std::string&>());
        if (parsed.isValid())
            return parsed;
    }
    return QDateTime::currentDateTime();
}

} // namespace kx::json
