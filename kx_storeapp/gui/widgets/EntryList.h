#pragma once

#include <QIcon>
#include <QString>

#include <functional>

class ContentCard;
class ElidedLabel;
class QFrame;
class QHBoxLayout;
class QToolButton;
class QWidget;

// What the pages' lists of entries (terminals, cash devices) share.
namespace EntryList {
// A white card filled by a list that scrolls vertically, with a quiet scroll bar that is always there.
ContentCard* card(QWidget* entries, const QString& objectName, const QString& accessibleName, QWidget* parent);
// The thin light grey line between two entries.
QFrame* divider(QWidget* parent);
// Two overlapping sheets, the usual picture for copying; for an entry's copy-link button.
QIcon copyIcon();

// An entry's link for the POS ("linkText", cut with "…" when long) and the button that copies it
// ("copyLinkButton"), left in a row that the caller goes on filling.
struct LinkRow
{
    ElidedLabel* text;
    QToolButton* copy;
    QHBoxLayout* row;
};
// A click on the button puts `link()` on the clipboard, unless it is empty, and then calls `copied`.
LinkRow linkRow(QWidget* parent, std::function<QString()> link, std::function<void()> copied);
// Shows `link` in the row, or hides the row's text and button.
void showLink(const LinkRow& row, const QString& link, bool visible);
} // namespace EntryList
