#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

// Who runs the application, for the notice on the bottom bar and the imprint.
namespace OperatorNotice {
inline constexpr QStringView companyName = u"Tallowmere GmbH";
inline constexpr int firstYear = 2019;

// "© 2019–2026 Tallowmere GmbH", the second year that of today.
inline QString copyright(QDate today)
{
    const QString years = today.year() > firstYear ? QStringLiteral("%1\u2013%2").arg(firstYear).arg(today.year())
                                                   : QString::number(firstYear);
    return QStringLiteral("\u00A9 %1 %2").arg(years, companyName);
}
} // namespace OperatorNotice
