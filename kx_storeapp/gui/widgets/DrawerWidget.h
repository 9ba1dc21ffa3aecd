#pragma once

#include "gui/app/AppRoute.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class AppLocalizations;
class QPushButton;

// The navigation drawer: over the whole host a dimming layer, and a white panel that slides in from the left
// with the app's icon and version and one entry per page, then Exit. An entry whose page does not exist is
// left out. The entry of the page on screen is checked. Choosing an entry closes the drawer first, then
// navigates (or exits). A click on the dimmed area or Escape closes it. While open, Tab and the arrow keys go
// round the entries. Follows the host's size.
class DrawerWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal openness READ openness WRITE _setOpenness)
public:
    struct Fields
    {
        // The widget the drawer lies over; it becomes the drawer's parent.
        QWidget* host = nullptr;
        const AppLocalizations& texts;
        QString versionText{};
        // Without it, every page exists.
        std::function<bool(AppRoute)> hasPage{};
        // The page on screen: its entry is marked, and has the focus when the drawer opens.
        std::optional<AppRoute> current{};
        std::function<void(AppRoute)> onNavigate{};
        std::function<void()> onExit{};
        // Of the slide in and out; 0 opens and closes at once.
        int animationMs = 200;
    };

    explicit DrawerWidget(Fields fields);

    void open();
    void close();
    // From open() to close(), whether or not the slide has finished.
    bool isOpen() const { return _open; }
    // The entries shown, in order: the page entries, then Exit.
    std::vector<QPushButton*> entries() const;
    // The entry of the page on screen, if it has one.
    QPushButton* currentEntry() const { return _current; }
    QWidget* panel() const { return _panel; }

    // 0 closed, 1 fully open.
    qreal openness() const { return _openness; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* _addEntry(const QString& name, const QString& text, QStringView icon, std::function<void()> action);
    void _setOpenness(qreal openness);
    void _slideTo(qreal openness);
    void _place();
    void _moveFocus(int step);

    QPointer<QWidget> _host;
    QWidget* _panel;
    QPropertyAnimation _slide;
    std::vector<QPushButton*> _entries;
    QPushButton* _current = nullptr;
    std::function<void(AppRoute)> _onNavigate;
    std::function<void()> _onExit;
    QPointer<QWidget> _focusBeforeOpen;
    qreal _openness = 0;
    bool _open = false;
};
