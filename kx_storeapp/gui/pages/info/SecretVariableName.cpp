#include "gui/pages/info/SecretVariableName.h"

#include <QRegularExpression>

#include <array>

bool isSecretVariableName(QStringView name)
{
    if (name.compare(u"PWD", Qt::CaseInsensitive) == 0 || name.compare(u"OLDPWD", Qt::CaseInsensitive) == 0)
        return false;
    static constexpr std::array<QStringView, 9> markers{u"PASS", u"PWD",    u"SECRET", u"TOKEN",     u"KEY",
                                                        u"AUTH", u"COOKIE", u"PIN",    u"CREDENTIAL"};
    for (const QStringView marker : markers)
        if (name.contains(marker, Qt::CaseInsensitive))
            return true;
    return false;
}

QString withUrlCredentialsMasked(const QString& value)
{
    // A scheme, "://", then the user information up to the '@' that ends it before the host. Proxy lists
    // hold several URLs, separated by commas, semicolons or spaces.
    static const QRegularExpression userInfo(QStringLiteral(R"(([A-Za-z][A-Za-z0-9+.\-]*://)[^/?#@\s,;]+@)"));
    QString masked = value;
    masked.replace(userInfo, QStringLiteral("\\1") + maskedSecretValue() + u'@');
    return masked;
}
