#include "widgets/EntryList.h"

#include "app/Theme.h"
#include "widgets/ContentCard.h"
#include "widgets/ThemeColors.h"

#include <QColor>
#include <QFrame>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>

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
    painter.drawRoundedRect(QRectF(13, 11, 17, 21), 3, 3);
    return QIcon(picture);
}

} // namespace EntryList
