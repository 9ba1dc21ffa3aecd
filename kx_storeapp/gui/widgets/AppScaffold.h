#pragma once

#include "gui/app/AppRoute.h"
#include "kxstore_common/config/AppLanguage.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AppLocalizations;
class DrawerWidget;

// The frame of every page: the application bar (menu button, logo, the autostart switch, the language), the
// page's content filling the middle, and the bottom bar; the navigation drawer over all of it. Tab goes from
// the menu button over the autostart switch and the language to the content. Enter and Space on the menu
// button open the drawer.
class AppScaffold : public QWidget
{
    Q_OBJECT
public:
    struct Fields
    {
        // The page; taken over.
        QWidget* content = nullptr;
        const AppLocalizations& texts;
        AppLanguage language{};
        bool autostart = false;
        QString versionText{};
        std::function<bool(AppRoute)> hasPage{};
        // The page shown, marked in the drawer.
        std::optional<AppRoute> current{};
        std::function<void(AppRoute)> onNavigate{};
        std::function<void(AppLanguage)> onLanguageChosen{};
        std::function<void(bool)> onAutostartToggled{};
        std::function<void()> onExit{};
        int drawerAnimationMs = 200;
    };

    explicit AppScaffold(Fields fields, QWidget* parent = nullptr);

    DrawerWidget* drawer() const { return _drawer; }
    QWidget* content() const { return _content; }
    QWidget* menuButton() const { return _menuButton; }
    QWidget* languageSwitcher() const { return _language; }
    // The first control of the page that Tab reaches, or none.
    QWidget* firstPageControl() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _appBar(const Fields& fields);

    QWidget* _content;
    QWidget* _menuButton = nullptr;
    QWidget* _language = nullptr;
    DrawerWidget* _drawer = nullptr;
};
