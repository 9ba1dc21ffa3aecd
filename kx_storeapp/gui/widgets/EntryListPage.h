#pragma once

#include "gui/app/CoalescedRebuild.h"

#include <QString>
#include <QWidget>

#include <cstddef>
#include <functional>

class QHBoxLayout;
class QVBoxLayout;

// The frame of a page about a list of devices: a card on top that says what the page is for and holds its
// buttons, below it the card with the entries, which takes the rest of the height. A rebuild makes the new
// cards before the old ones go, so that new entries can take over what the old ones had seen, and keeps the
// list's scroll position.
class EntryListPage : public QWidget
{
    Q_OBJECT
protected:
    // `listName` is the object name of the list's scroll area.
    EntryListPage(QString listName, QWidget* parent);

    // At once; the derived page calls it at the end of its constructor.
    void rebuild();
    // Once, from the event loop, however often it is asked for within one turn.
    void rebuildLater() { _rebuildLater.request(); }

    // Before the new cards are made; `old` holds the cards shown until now, or is null the first time.
    virtual void takeOver(const QWidget* old);
    virtual QWidget* buildTopCard(QWidget* parent) = 0;
    virtual QWidget* buildListCard(QWidget* parent) = 0;

    // The top card's content: the text of what the page is for ("infoText"), then what the caller adds to
    // `column`. The caller puts `widget` into its card.
    struct TopCardBody
    {
        QWidget* widget;
        QVBoxLayout* column;
    };
    static TopCardBody topCardBody(const QString& info);
    // A row of buttons or labels, left to right with a little space between.
    static QHBoxLayout* row();
    // The list card: the note `none` ("noneName" its object name) when there is no entry, else the `count`
    // entries `make` builds into the list, one below the other with a line between two.
    QWidget* listCard(std::size_t count, const std::function<QWidget*(std::size_t index, QWidget* entries)>& make,
                      const QString& accessibleName, const QString& none, const QString& noneName,
                      QWidget* parent) const;

private:
    const QString _listName;
    CoalescedRebuild _rebuildLater;
    QVBoxLayout* _column;
    QWidget* _content = nullptr;
};
