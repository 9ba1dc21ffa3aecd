#pragma once

#include <QString>
#include <QStringView>

// The information page shows the process environment to support staff, who read it aloud and paste it into
// tickets; values of variables that by their name may hold a credential are replaced by a mask there, and so
// is the user and password part of every URL in the other values.

// True when the name contains PASS, PWD, SECRET, TOKEN, KEY, AUTH, COOKIE, PIN or CREDENTIAL, in any case.
// Erring on the side of masking: KEYBOARD_LAYOUT and XAUTHORITY are masked too. The shell's working folders
// PWD and OLDPWD are paths, not passwords, and stay readable.
bool isSecretVariableName(QStringView name);

// What is shown and copied instead of a secret value.
inline QString maskedSecretValue()
{
    return QString(6, QChar(0x2022));
}

// `value` with the user information of every URL in it ("http://kasse:Geheim123@proxy:8080") replaced by the
// mask ("http://••••••@proxy:8080"); everything else as it was.
QString withUrlCredentialsMasked(const QString& value);
