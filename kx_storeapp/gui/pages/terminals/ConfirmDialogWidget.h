#pragma once

#include "widgets/ThemeColors.h"

#include <QDialog>
#include <QRgb>
#include <QString>
#include <QStringList>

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
    };

    explicit ConfirmDialogWidget(Fields fields, QWidget* parent);
};
