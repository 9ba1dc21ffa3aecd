#pragma once

#include "kxstore_common/config/AppLanguage.h"

#include <QWidget>

class QLabel;

// A language as the window shows it: its flag with rounded corners, then its name in its own language.
// The flag label is named "flag" and carries the picture's path in the property "flagFile".
class LanguageEntryWidget : public QWidget
{
    Q_OBJECT
public:
    struct Fields
    {
        AppLanguage language{};
    };

    explicit LanguageEntryWidget(Fields fields, QWidget* parent = nullptr);

    AppLanguage language() const { return _language; }
    QString name() const;

private:
    void _drawFlag();

    AppLanguage _language;
    QLabel* _flag;
    QLabel* _name;
};
