/*
 * Looks for each marker anywhere in the name, ignoring case, so "dbPasswordFile" counts as secret
 * while an empty name does not.
 */
#include "pages/info/SecretVariableName.h"

#include <array>

bool isSecretVariableName(QStringView name)
{
    static constexpr std::array<QStringView, 6> markers{u"PASSWORD", u"PASSWD", u"SECRET",
                                                        u"TOKEN",    u"KEY",    u"CREDENTIAL"};
    for (const QStringView marker : markers)
        if (name.contains(marker, Qt::CaseInsensitive))
            return true;
    return false;
}
