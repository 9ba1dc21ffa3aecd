#pragma once

#include <QString>
#include <QStringList>

// The operator's details on the imprint. They are the same in every language; only the headings around them
// are translated. Every fixed text of the imprint lives here.
namespace OperatorData {
inline QString companyName()
{
    return QStringLiteral("Tallowmere GmbH");
}
inline QString street()
{
    return QStringLiteral("Hafenstraße 12");
}
inline QString postcodeAndCity()
{
    return QStringLiteral("20457 Hamburg");
}
inline QStringList representatives()
{
    return {QStringLiteral("Johanna Brinkmann"), QStringLiteral("Dr. Matthias Köhler")};
}
inline QString phone()
{
    return QStringLiteral("+49 40 3190 4470");
}
inline QString fax()
{
    return QStringLiteral("+49 40 3190 4479");
}
inline QString emailLabel()
{
    return QStringLiteral("E-Mail");
}
inline QString email()
{
    return QStringLiteral("info@tallowmere.de");
}
inline QString registerCourt()
{
    return QStringLiteral("Amtsgericht Hamburg");
}
inline QString registerNumber()
{
    return QStringLiteral("HRB 184623");
}
inline QString vatId()
{
    return QStringLiteral("DE318745206");
}
} // namespace OperatorData
