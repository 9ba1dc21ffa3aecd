#include "gui/widgets/ButtonWidget.h"
#include "TestWindow.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

namespace {
enum class Input
{
    click,
    space,
    enter,
    returnKey
};

// Sends the event straight to the given widget, whether or not it has the focus. That lets the
// inactive tests press a button that Tab has skipped.
void pressLikeAUser(QWidget* button, Input input)
{
    switch (input) {
    case Input::click:
        QTest::mouseClick(button, Qt::LeftButton);
        break;
    case Input::space:
        QTest::keyClick(button, Qt::Key_Space);
        break;
    case Input::enter:
        // Qt reports the keypad key as Key_Enter with the keypad modifier, and the main key as
        // Key_Return, so the two need separate cases.
        QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
        break;
    case Input::returnKey:
        QTest::keyClick(button, Qt::Key_Return);
        break;
    }
}

void addInputRows()
{
    QTest::addColumn<Input>("input");
    QTest::newRow("click") << Input::click;
    QTest::newRow("Space") << Input::space;
    QTest::newRow("Enter") << Input::enter;
    QTest::newRow("Return") << Input::returnKey;
}
} // namespace

// Has to stand at global scope, after the enum, and makes Input usable as a column type.
Q_DECLARE_METATYPE(Input)

class ButtonWidgetTest : public QObject
{
    Q_OBJECT
private slots:
    void active_runsTheActionOnce_data() { addInputRows(); }
    void active_runsTheActionOnce();
    void inactive_isSkippedAndDoesNothing_data();
    void inactive_isSkippedAndDoesNothing();
    void background_isTheColourOnlyWhileActive_data();
    void background_isTheColourOnlyWhileActive();
    void background_followsEnabledOnTheSameButton_data();
    void background_followsEnabledOnTheSameButton();
    void accessibleName_isTheTextOrTheGivenName_data();
    void accessibleName_isTheTextOrTheGivenName();
};

void ButtonWidgetTest::active_runsTheActionOnce()
{
    QFETCH(Input, input);
    int runs = 0;
    auto* button = new ButtonWidget({.text = QStringLiteral("Save"), .action = [&runs] { ++runs; }});
    TestWindow window(button);
    QVERIFY(window.active());

    window.tabIn();
    QTRY_VERIFY(button->hasFocus());
    pressLikeAUser(button, input);

    // Exactly one run: an action tied to both the press and the release would give 2.
    QCOMPARE(runs, 1);
}

// A button is inactive for either of two reasons, being disabled or having no action. Each row
// sets just one of them, so neither can hide a failure of the other.
void ButtonWidgetTest::inactive_isSkippedAndDoesNothing_data()
{
    QTest::addColumn<Input>("input");
    QTest::addColumn<bool>("withAction");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("disabled, click") << Input::click << true << false;
    QTest::newRow("disabled, Space") << Input::space << true << false;
    QTest::newRow("disabled, Return") << Input::returnKey << true << false;
    QTest::newRow("no action, click") << Input::click << false << true;
    QTest::newRow("no action, Return") << Input::returnKey << false << true;
}

void ButtonWidgetTest::inactive_isSkippedAndDoesNothing()
{
    QFETCH(Input, input);
    QFETCH(bool, withAction);
    QFETCH(bool, enabled);
    int runs = 0;
    std::function<void()> action;
    if (withAction) {
        action = [&runs] { ++runs; };
    }
    auto* button = new ButtonWidget({.text = QStringLiteral("Delete"), .action = action, .enabled = enabled});
    TestWindow window(button);
    QVERIFY(window.active());
    // Needed beside the counter: without an action, runs stays 0 even if the button does report a
    // click.
    QSignalSpy clicked(button, &QAbstractButton::clicked);

    window.tabIn();
    // Tab must pass over the button to the next widget. The input is then sent to the button all
    // the same, so it has to ignore it by itself and not merely lack the focus.
    QTRY_VERIFY(window.after->hasFocus());
    pressLikeAUser(button, input);

    QVERIFY(!button->hasFocus());
    QCOMPARE(runs, 0);
    QCOMPARE(clicked.count(), 0);
}

void ButtonWidgetTest::background_isTheColourOnlyWhileActive_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QRgb>("shown");
    QTest::newRow("enabled: the given red") << true << ThemeColors::danger;
    QTest::newRow("disabled: light grey") << false << ThemeColors::lightGrey;
}

void ButtonWidgetTest::background_isTheColourOnlyWhileActive()
{
    QFETCH(bool, enabled);
    QFETCH(QRgb, shown);
    // The action is empty inside but present; with none at all, the button would count as inactive
    // in the enabled row too.
    ButtonWidget button(
        {.text = QStringLiteral("Delete"), .action = [] {}, .background = ThemeColors::danger, .enabled = enabled});
    // No layout sizes the button here, so it gets its size by hand before it is rendered.
    button.resize(button.sizeHint());

    QCOMPARE(button.shownBackground(), shown);
    // Left of the label, clear of the rounded corners.
    const QImage picture = button.grab().toImage();
    QCOMPARE(picture.pixel(4, button.height() / 2), shown);
}

void ButtonWidgetTest::background_followsEnabledOnTheSameButton_data()
{
    QTest::addColumn<bool>("createdEnabled");
    QTest::newRow("created enabled, disabled, enabled again") << true;
    QTest::newRow("created disabled, enabled, disabled again") << false;
}

void ButtonWidgetTest::background_followsEnabledOnTheSameButton()
{
    QFETCH(bool, createdEnabled);
    ButtonWidget button({.text = QStringLiteral("Apply"),
                         .action = [] {},
                         .background = ThemeColors::green,
                         .enabled = createdEnabled});
    button.resize(button.sizeHint());
    for (const bool enabled : {!createdEnabled, createdEnabled}) {
        button.setEnabled(enabled);
        const QRgb shown = enabled ? ThemeColors::green : ThemeColors::lightGrey;
        QCOMPARE(button.shownBackground(), shown);
        QCOMPARE(button.grab().toImage().pixel(4, button.height() / 2), shown);
    }
}

void ButtonWidgetTest::accessibleName_isTheTextOrTheGivenName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("givenName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("text") << QStringLiteral("Save") << QString() << QStringLiteral("Save");
    QTest::newRow("icon only, given name") << QString() << QStringLiteral("Copy") << QStringLiteral("Copy");
}

void ButtonWidgetTest::accessibleName_isTheTextOrTheGivenName()
{
    QFETCH(QString, text);
    QFETCH(QString, givenName);
    QFETCH(QString, expected);
    QPixmap square(16, 16);
    square.fill(Qt::black);
    // The icon is used only in the row without text, where the given name is all that a screen
    // reader could announce.
    auto* button = new ButtonWidget(
        {.text = text, .action = [] {}, .icon = text.isEmpty() ? QIcon(square) : QIcon(), .accessibleName = givenName});
    TestWindow window(button);
    QVERIFY(window.active());

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Button);
    QCOMPARE(accessible->text(QAccessible::Name), expected);
    QVERIFY(accessible->state().focusable);
}

QTEST_MAIN(ButtonWidgetTest)
#include "ButtonWidgetTest.moc"
