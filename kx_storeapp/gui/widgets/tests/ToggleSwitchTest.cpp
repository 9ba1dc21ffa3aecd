/*
 * Tests the switch as a user, a screen reader and the eye meet it. The interactive tests place it
 * between two line edits in a TestWindow, wait until that window is active, then send a click or
 * Space and compare the checked state with the clicked signal. The picture test needs no window:
 * it renders the switch into an image and compares the pixels at both ends.
 */
#include "gui/widgets/ToggleSwitch.h"
#include "TestWindow.h"
#include "gui/widgets/ThemeColors.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

namespace {
enum class Input
{
    click,
    space
};

void toggleLikeAUser(ToggleSwitch* toggle, Input input)
{
    if (input == Input::click) {
        QTest::mouseClick(toggle, Qt::LeftButton);
    } else {
        QTest::keyClick(toggle, Qt::Key_Space);
    }
}
} // namespace

// Needed for the table columns of type Input; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Input)

class ToggleSwitchTest : public QObject
{
    Q_OBJECT
private slots:
    void userToggle_flipsTheState_data();
    void userToggle_flipsTheState();
    void disabled_ignoresClickAndSpace_data();
    void disabled_ignoresClickAndSpace();
    void accessible_isACheckBoxWithItsState();
    void picture_knobSitsOnTheSideOfTheState_data();
    void picture_knobSitsOnTheSideOfTheState();
};

void ToggleSwitchTest::userToggle_flipsTheState_data()
{
    QTest::addColumn<Input>("input");
    QTest::addColumn<bool>("checkedBefore");
    QTest::newRow("click, off to on") << Input::click << false;
    QTest::newRow("click, on to off") << Input::click << true;
    QTest::newRow("Space, off to on") << Input::space << false;
    QTest::newRow("Space, on to off") << Input::space << true;
}

void ToggleSwitchTest::userToggle_flipsTheState()
{
    QFETCH(Input, input);
    QFETCH(bool, checkedBefore);
    // Created with new and not deleted here: adding it to the layout of TestWindow makes the
    // window its parent, which destroys it.
    auto* toggle = new ToggleSwitch;
    toggle->setChecked(checkedBefore);
    TestWindow window(toggle);
    QVERIFY(window.active());
    QSignalSpy clicked(toggle, &QAbstractButton::clicked);

    window.tabIn();
    QTRY_VERIFY(toggle->hasFocus());
    toggleLikeAUser(toggle, input);

    QCOMPARE(toggle->isChecked(), !checkedBefore);
    QCOMPARE(clicked.count(), 1);
    // The signal carries the state after the toggle, not the one before.
    QCOMPARE(clicked.at(0).at(0).toBool(), !checkedBefore);
}

void ToggleSwitchTest::disabled_ignoresClickAndSpace_data()
{
    QTest::addColumn<Input>("input");
    QTest::newRow("click") << Input::click;
    QTest::newRow("Space") << Input::space;
}

void ToggleSwitchTest::disabled_ignoresClickAndSpace()
{
    QFETCH(Input, input);
    auto* toggle = new ToggleSwitch;
    toggle->setEnabled(false);
    TestWindow window(toggle);
    QVERIFY(window.active());
    QSignalSpy clicked(toggle, &QAbstractButton::clicked);

    window.tabIn();
    // Tab passes over the disabled switch and lands on the line edit behind it. Waiting for that
    // also shows that the focus has really moved.
    QTRY_VERIFY(window.after->hasFocus());
    // The input is sent to the switch directly, without focus, so it is the disabled state that
    // has to reject it.
    toggleLikeAUser(toggle, input);

    QVERIFY(!toggle->hasFocus());
    QVERIFY(!toggle->isChecked());
    QCOMPARE(clicked.count(), 0);
}

void ToggleSwitchTest::accessible_isACheckBoxWithItsState()
{
    auto* toggle = new ToggleSwitch;
    toggle->setAccessibleName(QStringLiteral("Autostart"));
    TestWindow window(toggle);
    QVERIFY(window.active());

    // Qt keeps the interface and owns it, so it is not deleted here.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(toggle);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::CheckBox);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Autostart"));
    QVERIFY(accessible->state().checkable);
    QVERIFY(!accessible->state().checked);
    QVERIFY(accessible->state().focusable);

    QTest::mouseClick(toggle, Qt::LeftButton);
    // state() is asked again after the click, as each call returns a fresh value.
    QVERIFY(accessible->state().checked);
}

void ToggleSwitchTest::picture_knobSitsOnTheSideOfTheState_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QRgb>("knobColour");
    QTest::newRow("off: white knob at the left") << false << ThemeColors::card;
    QTest::newRow("on: accent knob at the right") << true << ThemeColors::accent;
}

void ToggleSwitchTest::picture_knobSitsOnTheSideOfTheState()
{
    QFETCH(bool, checked);
    QFETCH(QRgb, knobColour);
    ToggleSwitch toggle;
    // The switch is not in a layout and is never shown, so it has to be given its size before it
    // is drawn.
    toggle.resize(toggle.sizeHint());
    toggle.setChecked(checked);

    const QImage picture = toggle.grab().toImage();
    const QPoint knob = toggle.knobCentre().toPoint();
    // The knob's position mirrored across the width: at width 44, a knob at x 12 gives 44 - 1 - 12
    // = 31.
    const QPoint otherEnd(toggle.width() - 1 - knob.x(), knob.y());
    QCOMPARE(knob.x() > toggle.width() / 2, checked);
    QCOMPARE(picture.pixel(knob), knobColour);
    // Without this check, a switch filled entirely with the knob's colour would pass.
    QVERIFY(picture.pixel(otherEnd) != knobColour);
}

QTEST_MAIN(ToggleSwitchTest)
#include "ToggleSwitchTest.moc"
