#pragma once

#include "gui/widgets/ThemeColors.h"

#include <QDialog>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <functional>

class AppLocalizations;

// A question with two answers, "yesButton" and "noButton", in the order given. Yes accepts; no, Escape and
// closing the window reject. No, the safe answer, has the focus when the question opens.
class ConfirmDialogWidget : public QDialog
{
    Q_OBJECT
public:
    struct Answer
    {
        QString text{};
        QRgb colour = ThemeColors::accent;
    };
    struct Fields
    {
        QString title{};
        // One paragraph each, below the title.
        QStringList lines{};
        Answer yes{};
        Answer no{};
        bool yesFirst = false;
        QString objectName = QStringLiteral("confirmDialog");
    };

    explicit ConfirmDialogWidget(Fields fields, QWidget* parent);

    // Opens the question as a window-modal child of `parent`; `onYes` runs once it is answered yes, if `parent`
    // is still there.
    static void ask(Fields fields, QWidget* parent, std::function<void()> onYes);
    // Whether to delete something: Delete in the danger colour, then Cancel.
    static Fields deleteQuestion(const AppLocalizations& texts, QString title, QStringList lines = {});
};
