#pragma once

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

// A window with one control between two plain line edits, so that a test can move the focus into the
// control with Tab and out of it with a click elsewhere, as a user does.
class TestWindow
{
public:
    // Takes over the control and shows the window.
    explicit TestWindow(QWidget* control)
    {
        auto* column = new QVBoxLayout(&window);
        // Created in tab order: before, the control, after.
        before = new QLineEdit(&window);
        before->setObjectName(QStringLiteral("before"));
        column->addWidget(before);
        column->addWidget(control);
        after = new QLineEdit(&window);
        after->setObjectName(QStringLiteral("after"));
        column->addWidget(after);
        window.show();
        window.activateWindow();
    }

    // Focus arrives only in an active window.
    [[nodiscard]] bool active() { return QTest::qWaitForWindowActive(&window); }

    // Tab from the line edit before the control.
    void tabIn()
    {
        before->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
    }

    void clickElsewhere() { QTest::mouseClick(after, Qt::LeftButton); }

    QWidget window;
    QLineEdit* before = nullptr;
    QLineEdit* after = nullptr;
};
