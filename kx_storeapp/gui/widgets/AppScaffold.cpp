/*
 * Stacks the application bar, the page and the bottom bar without gaps and puts the navigation
 * drawer on top. The menu button opens the drawer, by its clicked signal or, for Enter, through
 * eventFilter(). Navigation, exit, language and autostart are not handled here: the callbacks in
 * Fields are passed on to the child widgets that report them. firstPageControl() finds the page's
 * entry point for the keyboard by walking the focus chain.
 */
#include "gui/widgets/AppScaffold.h"

#include "gui/widgets/Assets.h"
#include "gui/widgets/AutostartSwitchWidget.h"
#include "gui/widgets/BottomBarWidget.h"
#include "gui/widgets/DrawerWidget.h"
#include "gui/widgets/LanguageSwitcher.h"
#include "gui/widgets/ThemeColors.h"
#include "l10n/AppLocalizations.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int appBarHeight = 56;
constexpr int logoHeight = 22;
constexpr int menuButtonSize = 40;
constexpr int menuIconSize = 24;
constexpr int pageMargin = 16;
} // namespace

// Without a page an empty widget stands in, so `_content` is never null and firstPageControl() can
// use it unchecked.
AppScaffold::AppScaffold(Fields fields, QWidget* parent)
    : QWidget(parent), _content(fields.content ? fields.content : new QWidget(this))
{
    setObjectName(QStringLiteral("appScaffold"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The bar's controls are made before the content is taken over, so Tab reaches them first.
    column->addWidget(_appBar(fields));
    // The page's cards lie on the light grey background with room around them.
    auto* body = new QVBoxLayout;
    body->setContentsMargins(pageMargin, pageMargin, pageMargin, pageMargin);
    body->addWidget(_content);
    // Joining the column makes the scaffold the page's parent and so its owner. The stretch of 1
    // gives the page the height the bars leave: of 600 pixels, 56 and 40 go to the bars and twice
    // 16 to the margins, which leaves 472.
    column->addLayout(body, 1);
    column->addWidget(new BottomBarWidget({}, this));

    // Last, so that it lies over everything else.
    _drawer = new DrawerWidget({.host = this,
                                .texts = fields.texts,
                                .versionText = fields.versionText,
                                .hasPage = fields.hasPage,
                                .current = fields.current,
                                .onNavigate = fields.onNavigate,
                                .onExit = fields.onExit,
                                .animationMs = fields.drawerAnimationMs});
}

QWidget* AppScaffold::_appBar(const Fields& fields)
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("appBar"));
    bar->setFixedHeight(appBarHeight);
    bar->setAttribute(Qt::WA_StyledBackground);

    auto* menuButton = new QPushButton(Assets::icon(u"menu"), QString(), bar);
    menuButton->setObjectName(QStringLiteral("menuButton"));
    menuButton->setAccessibleName(QStringLiteral("Menu"));
    menuButton->setFlat(true);
    menuButton->setFocusPolicy(Qt::StrongFocus);
    menuButton->setCursor(Qt::PointingHandCursor);
    menuButton->setIconSize(QSize(menuIconSize, menuIconSize));
    menuButton->setFixedSize(menuButtonSize, menuButtonSize);
    // `_drawer` is still null while the bar is built; the lambda reads it at the click, when the
    // constructor has set it.
    connect(menuButton, &QAbstractButton::clicked, this, [this] { _drawer->open(); });
    // A push button outside a dialog takes Space only; Enter opens the drawer as well.
    menuButton->installEventFilter(this);
    _menuButton = menuButton;

    auto* logo = new QLabel(bar);
    logo->setObjectName(QStringLiteral("logo"));
    // The height is in device-independent pixels: at a pixel ratio of 2 this picks or scales to 44
    // device pixels. The ratio is read once, when the bar is built.
    logo->setPixmap(Assets::pixmap(Assets::logo(), logoHeight, devicePixelRatio()));
    logo->setAccessibleName(QStringLiteral("MORVA"));

    // Made after the menu button and before the language switcher: Tab follows the order of
    // creation, not the places in the row below.
    auto* autostart = new AutostartSwitchWidget(
        {.text = fields.texts.autostart(), .enabled = fields.autostart, .onToggled = fields.onAutostartToggled}, bar);
    auto* language = new LanguageSwitcher({.current = fields.language, .onChosen = fields.onLanguageChosen}, bar);
    _language = language;

    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 12, 0);
    row->setSpacing(0);
    row->addWidget(menuButton);
    row->addSpacing(12);
    row->addWidget(logo);
    row->addStretch();
    row->addWidget(autostart);
    row->addSpacing(24);
    row->addWidget(language);
    return bar;
}

bool AppScaffold::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _menuButton && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The main Enter key and the one on the number pad have different codes. Repeats of a held
        // key are passed on, so one press opens the drawer once; returning true keeps the press
        // from the button.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !key->isAutoRepeat()) {
            _drawer->open();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The chain is a ring, so the walk ends when it comes back to `_content`; null then means that the
// page has nothing Tab can reach.
QWidget* AppScaffold::firstPageControl() const
{
    // The focus chain holds the whole window; the page's part of it starts after the page itself.
    for (QWidget* widget = _content->nextInFocusChain(); widget && widget != _content;
         widget = widget->nextInFocusChain()) {
        // isVisibleTo() ignores whether the window itself is shown, so this also works before the
        // first show. StrongFocus includes TabFocus and passes; ClickFocus alone does not.
        if (_content->isAncestorOf(widget) && widget->isVisibleTo(window()) && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            return widget;
    }
    return nullptr;
}
