#include "gui/widgets/LanguageSwitcher.h"

#include "gui/widgets/Assets.h"
#include "gui/widgets/LanguageEntryWidget.h"
#include "gui/widgets/ThemeColors.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QWidgetAction>

#include <utility>

namespace {
constexpr int entryHeight = 48;
constexpr int arrowSize = 20;

// One row of the language menu. The menu does not see the mouse over a widget of its own, so the row makes
// its action the active one on hover, shows the active action highlighted, and triggers it on a click.
// The keyboard stays with the menu, which moves the active action and triggers it with Enter.
class MenuRow : public QWidget
{
public:
    MenuRow(QMenu* menu, QAction* action, AppLanguage language) : QWidget(menu), _menu(menu), _action(action)
    {
        setFixedHeight(entryHeight);
        setMouseTracking(true);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 0, 24, 0);
        auto* entry = new LanguageEntryWidget({.language = language}, this);
        entry->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(entry);
        row->addStretch();
        connect(menu, &QMenu::hovered, this, qOverload<>(&QWidget::update));
    }

protected:
    void enterEvent(QEnterEvent* /*event*/) override { _menu->setActiveAction(_action); }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            _action->trigger();
        }
    }

    void paintEvent(QPaintEvent* /*event*/) override
    {
        if (_menu->activeAction() == _action) {
            QPainter(this).fillRect(rect(), QColor::fromRgba(ThemeColors::highlight));
        }
    }

private:
    QMenu* _menu;
    QAction* _action;
};
} // namespace

LanguageSwitcher::LanguageSwitcher(Fields fields, QWidget* parent)
    : QPushButton(parent), _current(fields.current), _onChosen(std::move(fields.onChosen)), _menu(new QMenu(this))
{
    setObjectName(QStringLiteral("languageSwitcher"));
    setFlat(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);

    auto* entry = new LanguageEntryWidget({.language = _current}, this);
    entry->setObjectName(QStringLiteral("currentLanguage"));
    auto* arrow = new QLabel(this);
    arrow->setObjectName(QStringLiteral("dropDownArrow"));
    arrow->setPixmap(Assets::pixmap(Assets::iconFile(u"dropdown"), arrowSize, devicePixelRatio()));
    for (QWidget* child : {static_cast<QWidget*>(entry), static_cast<QWidget*>(arrow)}) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 4, 4);
    row->setSpacing(4);
    row->addWidget(entry);
    row->addWidget(arrow);
    setAccessibleName(entry->name());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    _menu->setObjectName(QStringLiteral("languageMenu"));
    for (AppLanguage language : AppLanguage::values()) {
        auto* action = new QWidgetAction(_menu);
        const std::string_view name = language.name();
        action->setText(QString::fromUtf8(name.data(), qsizetype(name.size())));
        action->setData(int(language.value()));
        action->setDefaultWidget(new MenuRow(_menu, action, language));
        connect(action, &QAction::triggered, this, [this, language] { _choose(language); });
        _menu->addAction(action);
    }
    connect(this, &QAbstractButton::clicked, this, &LanguageSwitcher::openMenu);
}

QSize LanguageSwitcher::sizeHint() const
{
    // The picture is the layout's, not a button text's.
    return layout()->sizeHint();
}

void LanguageSwitcher::openMenu()
{
    _menu->setMinimumWidth(width());
    _menu->popup(mapToGlobal(QPoint(0, height())));
    // The keyboard user starts on the current language.
    const auto actions = _menu->actions();
    _menu->setActiveAction(actions.value(int(_current.value())));
}

void LanguageSwitcher::keyPressEvent(QKeyEvent* event)
{
    // Outside dialogs a push button ignores Enter; here it opens the menu, like Space.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void LanguageSwitcher::_choose(AppLanguage language)
{
    _menu->hide();
    // Last: the caller may rebuild the window, this button with it.
    const auto onChosen = _onChosen;
    if (onChosen) {
        onChosen(language);
    }
}
