#pragma once

#include "kxstore_common/config/AppLanguage.h"

#include <QPushButton>

#include <functional>

class QMenu;

// The language on the application bar: the current one's flag and name and a drop-down arrow. Click, Space or
// Enter opens a menu of all languages in their order, each 48 high with flag and name, walked with the arrow
// keys. Choosing one reports it, also when it is the current one: the caller decides what a change is.
class LanguageSwitcher : public QPushButton
{
    Q_OBJECT
public:
    struct Fields
    {
        AppLanguage current{};
        std::function<void(AppLanguage)> onChosen{};
    };

    explicit LanguageSwitcher(Fields fields, QWidget* parent = nullptr);

    AppLanguage current() const { return _current; }
    // Named "languageMenu"; one action per language, its data the language's index in menu order.
    QMenu* menu() const { return _menu; }
    // Opens the menu below the button without waiting for it to close.
    void openMenu();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void _choose(AppLanguage language);

    AppLanguage _current;
    std::function<void(AppLanguage)> _onChosen;
    QMenu* _menu;
};
