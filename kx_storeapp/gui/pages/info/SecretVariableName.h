#pragma once

#include <QString>
#include <QStringView>

// The information page shows the process environment to support staff, who read it aloud and paste it into
// tickets; values of variables that by their name may hold a credential are replaced by a mask there.

// True when the name contains PASSWORD, PASSWD, SECRET, TOKEN, KEY or CREDENTIAL, in any case. Erring on the
// side of masking: KEYBOARD_LAYOUT is masked too.
bool isSecretVariableName(QStringView name);

// What is shown and copied instead of a secret value.
inline QString maskedSecretValue()
{
    return QString(6, QChar(0x2022));
}
