#include "gui/widgets/EntryListPage.h"

#include "gui/widgets/ContentCard.h"
#include "gui/widgets/EntryList.h"
#include "gui/widgets/TextStyles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
constexpr int gap = 16;
} // namespace

EntryListPage::EntryListPage(QString listName, QWidget* parent)
    : QWidget(parent), _listName(std::move(listName)), _rebuildLater(this, [this] { rebuild(); }),
      _column(new QVBoxLayout(this))
{
    _column->setContentsMargins(0, 0, 0, 0);
}

void EntryListPage::takeOver(const QWidget*) {}

void EntryListPage::rebuild()
{
    int scrolled = 0;
    QWidget* old = _content;
    if (old) {
        if (auto* list = old->findChild<QScrollArea*>(_listName))
            scrolled = list->verticalScrollBar()->value();
    }
    takeOver(old);
    _content = new QWidget(this);
    auto* cards = new QVBoxLayout(_content);
    cards->setContentsMargins(gap, gap, gap, gap);
    cards->setSpacing(gap);
    cards->addWidget(buildTopCard(_content));
    cards->addWidget(buildListCard(_content), 1);
    delete old;
    _column->addWidget(_content);
    // Shown now rather than from the event loop, so that the page never lacks its content.
    _content->show();
    if (auto* list = _content->findChild<QScrollArea*>(_listName)) {
        // The list is laid out once shown; only then can it take the old position.
        QMetaObject::invokeMethod(
            list, [list, scrolled] { list->verticalScrollBar()->setValue(scrolled); }, Qt::QueuedConnection);
    }
}

EntryListPage::TopCardBody EntryListPage::topCardBody(const QString& info)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(gap);
    auto* text = new QLabel(info, body);
    text->setObjectName(QStringLiteral("infoText"));
    text->setFont(TextStyles::body());
    text->setWordWrap(true);
    column->addWidget(text);
    return {body, column};
}

QHBoxLayout* EntryListPage::row()
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    return row;
}

QWidget* EntryListPage::listCard(std::size_t count,
                                 const std::function<QWidget*(std::size_t index, QWidget* entries)>& make,
                                 const QString& accessibleName, const QString& none, const QString& noneName,
                                 QWidget* parent) const
{
    if (count == 0) {
        auto* note = new QLabel(none);
        note->setObjectName(noneName);
        note->setFont(TextStyles::body());
        note->setAlignment(Qt::AlignCenter);
        note->setWordWrap(true);
        return new ContentCard({.content = note}, parent);
    }
    auto* entries = new QWidget;
    auto* column = new QVBoxLayout(entries);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (std::size_t index = 0; index < count; ++index) {
        if (index > 0)
            column->addWidget(EntryList::divider(entries));
        column->addWidget(make(index, entries));
    }
    column->addStretch();
    return EntryList::card(entries, _listName, accessibleName, parent);
}
