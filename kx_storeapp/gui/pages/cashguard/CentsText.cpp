/*
 * Formats cents by integer arithmetic, so no rounding occurs.
 */
#include "gui/pages/cashguard/CentsText.h"

#include <QLocale>

QString centsText(std::int64_t cents, const QString& localeName)
{
    // Negating as unsigned also covers the smallest 64-bit value, whose positive counterpart does
    // not fit.
    const std::uint64_t magnitude =
        cents < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    return QString::number(static_cast<qulonglong>(magnitude / 100)) + QLocale(localeName).decimalPoint() +
           QStringLiteral("%1").arg(static_cast<qulonglong>(magnitude % 100), 2, 10, QLatin1Char('0'));
}
