#pragma once

#include <QIcon>
#include <QString>

class ContentCard;
class QFrame;
class QWidget;

// What the pages' lists of entries (terminals, cash devices) share.
namespace EntryList {
// A white card filled by a list that scrolls vertically, with a quiet scroll bar that is always there.
ContentCard* card(QWidget* entries, const QString& objectName, const QString& accessibleName, QWidget* parent);
// The thin light grey line between two entries.
QFrame* divider(QWidget* parent);
// Two overlapping sheets, the usual picture for copying; for an entry's copy-link button.
QIcon copyIcon();
} // namespace EntryList
