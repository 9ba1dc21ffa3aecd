/*
 * Covers a host widget with a dimming layer and slides a panel of entries in from its left edge.
 * The constructor builds the entries once and leaves the drawer hidden; open() and close() flip
 * _open, move the focus and give _slideTo() a target. The panel's position and the dimming both
 * follow _openness, which the animation writes through the openness property. Since _open changes
 * when a slide begins, not when it ends, the code that hides the drawer can tell a closing slide
 * from an opening one.
 */
#include "gui/widgets/DrawerWidget.h"

#include "gui/widgets/Assets.h"
#include "gui/widgets/TextStyles.h"
#include "gui/widgets/ThemeColors.h"
#include "l10n/AppLocalizations.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {
constexpr int panelWidth = 280;
constexpr int headerIconHeight = 48;
constexpr int entryHeight = 48;
constexpr int entryIconSize = 24;
} // namespace

// The name given to _slide must match the Q_PROPERTY in the header, or the animation would run
// without moving the panel.
DrawerWidget::DrawerWidget(Fields fields)
    : QWidget(fields.host), _host(fields.host), _panel(new QWidget(this)), _slide(this, "openness"),
      _onNavigate(std::move(fields.onNavigate)), _onExit(std::move(fields.onExit))
{
    setObjectName(QStringLiteral("drawer"));
    _panel->setObjectName(QStringLiteral("drawerPanel"));
    _panel->setAttribute(Qt::WA_StyledBackground);

    auto* column = new QVBoxLayout(_panel);
    column->setContentsMargins(0, 16, 0, 8);
    column->setSpacing(0);

    auto* icon = new QLabel(_panel);
    icon->setObjectName(QStringLiteral("drawerIcon"));
    icon->setPixmap(Assets::pixmap(Assets::appIcon(), headerIconHeight, devicePixelRatio()));
    icon->setAccessibleName(QStringLiteral("MORVA"));
    auto* version = new QLabel(fields.versionText, _panel);
    version->setObjectName(QStringLiteral("drawerVersion"));
    version->setFont(TextStyles::body());
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    column->addWidget(version, 0, Qt::AlignHCenter);
    column->addSpacing(16);

    const AppLocalizations& texts = fields.texts;
    struct Page
    {
        AppRoute route;
        QString text;
        QStringView icon;
    };
    const Page pages[] = {
        {AppRoute::dashboard, texts.drawerDashboard(), u"dashboard"},
        {AppRoute::terminals, texts.drawerTerminals(), u"tree"},
        {AppRoute::easyzvtconf, texts.drawerEasyZvt(), u"gear"},
        // A product name, the same in every language.
        {AppRoute::cashguard, QStringLiteral("CashGuard"), u"coin"},
        {AppRoute::customerDisplayConfig, texts.drawerCustomerDisplay(), u"display"},
        {AppRoute::info, texts.drawerAppInfo(), u"info"},
        {AppRoute::impressum, texts.imprint(), u"at"},
    };
    for (const Page& page : pages) {
        if (fields.hasPage && !fields.hasPage(page.route)) {
            continue;
        }
        const AppRoute route = page.route;
        QPushButton* entry = _addEntry(routePath(route).mid(1), page.text, page.icon, [this, route] {
            // Copied to the stack first: navigating may delete the drawer, and _onNavigate with
            // it, while the call is still running.
            const auto onNavigate = _onNavigate;
            if (onNavigate) {
                onNavigate(route);
            }
        });
        if (fields.current == route) {
            // Checked rather than only coloured, so that a screen reader tells it too.
            entry->setCheckable(true);
            // A click would uncheck a checkable button; the toggled handler below checks it again.
            // That emits one more signal, whose setChecked(true) changes nothing, so the handler
            // does not loop.
            entry->setChecked(true);
            entry->setAccessibleDescription(texts.drawerCurrentPage());
            // A click on it opens the page anew, and it stays the current one.
            connect(entry, &QAbstractButton::toggled, entry, [entry] { entry->setChecked(true); });
            _current = entry;
        }
    }
    _addEntry(QStringLiteral("exit"), texts.drawerExit(), u"exit", [this] {
        const auto onExit = _onExit;
        if (onExit) {
            onExit();
        }
    });
    for (QPushButton* entry : _entries) {
        column->addWidget(entry);
    }
    column->addStretch();

    _slide.setDuration(std::max(0, fields.animationMs));
    _slide.setEasingCurve(QEasingCurve::OutCubic);
    // Only a slide that reaches its end emits finished; one stopped by _slideTo() does not, so
    // reopening halfway through closing does not hide the drawer.
    connect(&_slide, &QAbstractAnimation::finished, this, [this] {
        if (!_open) {
            hide();
        }
    });
    hide();
    if (_host) {
        // No layout manages the drawer, so it learns of the host's new size through this filter.
        _host->installEventFilter(this);
    }
    _place();
}

// Makes one entry and appends it to _entries, whose order is both the display order and the order
// in which the focus goes round. The constructor puts the entries into the column afterwards.
QPushButton* DrawerWidget::_addEntry(const QString& name, const QString& text, QStringView icon,
                                     std::function<void()> action)
{
    auto* entry = new QPushButton(Assets::icon(icon), text, _panel);
    entry->setObjectName(QStringLiteral("drawerEntry_") + name);
    entry->setFlat(true);
    entry->setFocusPolicy(Qt::StrongFocus);
    entry->setCursor(Qt::PointingHandCursor);
    entry->setFont(TextStyles::mediumTitle());
    entry->setIconSize(QSize(entryIconSize, entryIconSize));
    entry->setFixedHeight(entryHeight);
    entry->setAccessibleName(text);
    connect(entry, &QAbstractButton::clicked, this, [this, action = std::move(action)] {
        // Closed first, so that the page navigated to, or a question before exiting, is not under the drawer.
        close();
        // The action may delete the drawer, so nothing after it may use this.
        action();
    });
    _entries.push_back(entry);
    return entry;
}

std::vector<QPushButton*> DrawerWidget::entries() const
{
    return _entries;
}

void DrawerWidget::open()
{
    if (_open) {
        return;
    }
    _open = true;
    // Must be read before an entry takes the focus, so that close() can give it back. The QPointer
    // turns null if that widget is deleted meanwhile.
    _focusBeforeOpen = QApplication::focusWidget();
    _place();
    show();
    // Siblings created or raised since the last opening would otherwise cover the drawer.
    raise();
    _slideTo(1);
    if (_current) {
        _current->setFocus(Qt::PopupFocusReason);
    } else if (!_entries.empty()) {
        _entries.front()->setFocus(Qt::PopupFocusReason);
    }
}

void DrawerWidget::close()
{
    if (!_open) {
        return;
    }
    _open = false;
    // Focus must not stay on an entry that is about to be hidden: back to where it came from.
    if (_focusBeforeOpen && _focusBeforeOpen->isVisible()) {
        _focusBeforeOpen->setFocus(Qt::PopupFocusReason);
    } else if (isAncestorOf(QApplication::focusWidget())) {
        // Reached only when the focus is inside the drawer: isAncestorOf() is false for null.
        QApplication::focusWidget()->clearFocus();
    }
    _slideTo(0);
}

void DrawerWidget::_slideTo(qreal openness)
{
    _slide.stop();
    // No animation runs at duration 0, so the finished handler is not reached and hiding happens
    // here.
    if (_slide.duration() == 0) {
        _setOpenness(openness);
        if (!_open) {
            hide();
        }
        return;
    }
    // Starts from where the panel is, not from an end: closed at openness 0.4 while still opening,
    // it slides from 0.4 back to 0.
    _slide.setStartValue(_openness);
    _slide.setEndValue(openness);
    _slide.start();
}

void DrawerWidget::_setOpenness(qreal openness)
{
    _openness = openness;
    // A panel 280 wide lies at x = -280 when closed, at -210 at openness 0.25, and at 0 when fully
    // open.
    _panel->move(qRound((openness - 1) * _panel->width()), 0);
    update();
}

bool DrawerWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _host && event->type() == QEvent::Resize) {
        _place();
    }
    return QWidget::eventFilter(watched, event);
}

void DrawerWidget::_place()
{
    if (!_host) {
        return;
    }
    setGeometry(_host->rect());
    // A host narrower than panelWidth gets a panel as wide as itself.
    _panel->resize(std::min(panelWidth, width()), height());
    // The panel's offset depends on its width, so it is worked out again after the resize, even in
    // the middle of a slide.
    _setOpenness(_openness);
}

bool DrawerWidget::focusNextPrevChild(bool next)
{
    // While open, Tab goes round the entries rather than to the page under the dimming.
    if (_open) {
        _moveFocus(next ? 1 : -1);
        // Tells Qt that the focus has been dealt with, so it does not look for a next widget
        // itself.
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void DrawerWidget::_moveFocus(int step)
{
    if (_entries.empty()) {
        return;
    }
    const auto count = int(_entries.size());
    const auto found = std::find(_entries.begin(), _entries.end(), QApplication::focusWidget());
    // Focus outside the entries counts as just beyond one end. With 5 entries, step 1 gives (-1 +
    // 1 + 5) % 5 = 0, the first, and step -1 gives (5 - 1 + 5) % 5 = 4, the last. Adding count
    // keeps the sum from going negative: up from entry 0 is (0 - 1 + 5) % 5 = 4.
    const int current = found == _entries.end() ? (step > 0 ? -1 : count) : int(found - _entries.begin());
    _entries[size_t((current + step + count) % count)]->setFocus(step > 0 ? Qt::TabFocusReason
                                                                          : Qt::BacktabFocusReason);
}

void DrawerWidget::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Down:
        _moveFocus(1);
        return;
    case Qt::Key_Up:
        _moveFocus(-1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A push button outside a dialog ignores Enter; here it chooses the entry, like Space.
        if (auto* entry = qobject_cast<QPushButton*>(QApplication::focusWidget()); entry && isAncestorOf(entry)) {
            // Runs the same closing and action as a mouse click, after which the drawer may be
            // gone, hence the immediate return.
            entry->click();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void DrawerWidget::mousePressEvent(QMouseEvent* event)
{
    // The panel takes its own clicks; what arrives here is the dimmed area.
    if (!_panel->geometry().contains(event->position().toPoint())) {
        // The event stays accepted, so the click that closes the drawer does not go on to the
        // host.
        close();
        return;
    }
    QWidget::mousePressEvent(event);
}

void DrawerWidget::paintEvent(QPaintEvent* /*event*/)
{
    QColor dimming = QColor::fromRgba(ThemeColors::dimming);
    // Scales the theme colour's own alpha, so the layer fades with the slide: at openness 0.5 it
    // has half its full strength.
    dimming.setAlphaF(dimming.alphaF() * float(_openness));
    QPainter(this).fillRect(rect(), dimming);
}
