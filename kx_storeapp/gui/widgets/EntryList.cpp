#include "gui/widgets/EntryList.h"

#include "gui/app/Theme.h"
#include "gui/widgets/ContentCard.h"
#include "gui/widgets/ElidedLabel.h"
#include "gui/widgets/TextStyles.h"
#include "gui/widgets/ThemeColors.h"

#include <QClipboard>
#include <QColor>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace EntryList {

ContentCard* card(QWidget* entries, const QString& objectName, const QString& accessibleName, QWidget* parent)
{
    auto* list = new QScrollArea;
    list->setObjectName(objectName);
    list->setAccessibleName(accessibleName);
    list->setWidgetResizable(true);
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Always there, so it is drawn quietly.
    Theme::setRole(list->verticalScrollBar(), Theme::Role::listScrollBar);
    list->setWidget(entries);
    // The card is white; so is the list on it.
    list->viewport()->setAutoFillBackground(false);
    entries->setAutoFillBackground(false);
    return new ContentCard({.content = list}, parent);
}

QFrame* divider(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setFixedHeight(1);
    frame->setAutoFillBackground(true);
    QPalette colours = frame->palette();
    colours.setColor(QPalette::Window, QColor::fromRgba(ThemeColors::lightGrey));
    frame->setPalette(colours);
    return frame;
}

QIcon copyIcon()
{
    QPixmap picture(QSize(36, 36));
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(ThemeColors::greyBlue), 2.5));
    painter.setBrush(QColor::fromRgba(ThemeColors::card));
    painter.drawRoundedRect(QRectF(6, 4, 17, 21), 3, 3);
    // Drawn second, 7 right of and 7 below the first sheet; its opaque fill hides the corner it
    // overlaps.
    painter.drawRoundedRect(QRectF(13, 11, 17, 21), 3, 3);
    return QIcon(picture);
}

LinkRow linkRow(QWidget* parent, std::function<QString()> link, std::function<void()> copied)
{
    auto* text = new ElidedLabel({}, parent);
    text->setObjectName(QStringLiteral("linkText"));
    text->setFont(TextStyles::body());
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* copy = new QToolButton(parent);
    copy->setObjectName(QStringLiteral("copyLinkButton"));
    copy->setIcon(copyIcon());
    copy->setIconSize(QSize(18, 18));
    copy->setAutoRaise(true);
    copy->setCursor(Qt::PointingHandCursor);
    copy->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(copy, &QToolButton::clicked, parent, [link = std::move(link), copied = std::move(copied)] {
        const QString shown = link();
        if (shown.isEmpty())
            return;
        QGuiApplication::clipboard()->setText(shown);
        copied();
    });
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(text);
    row->addWidget(copy);
    row->addStretch();
    return {text, copy, row};
}

void showLink(const LinkRow& row, const QString& link, bool visible)
{
    row.text->setFullText(link);
    row.copy->setAccessibleName(link);
    row.copy->setToolTip(link);
    row.text->setVisible(visible);
    row.copy->setVisible(visible);
}

} // namespace EntryList
