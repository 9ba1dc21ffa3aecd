#include "gui/widgets/EditableBinaryField.h"
#include "TestWindow.h"
#include "gui/widgets/ToggleSwitch.h"

#include <QLabel>
#include <QTest>

namespace {
enum class Input
{
    click,
    space
};

struct Parts
{
    QLabel* digit;
    ToggleSwitch* toggle;
    QLabel* stateText;
};

// Finds the parts by object name, so renaming one inside the field breaks these tests. findChild
// gives null when nothing matches; texts() checks for that before it uses the pointers.
Parts partsOf(EditableBinaryField* field)
{
    return {field->findChild<QLabel*>(QStringLiteral("digit")),
            field->findChild<ToggleSwitch*>(QStringLiteral("switch")),
            field->findChild<QLabel*>(QStringLiteral("stateText"))};
}

// The user reaches the switch with Tab, then clicks it or presses Space. False when Tab did not reach it.
[[nodiscard]] bool toggleLikeAUser(TestWindow& window, ToggleSwitch* toggle, Input input)
{
    window.tabIn();
    // Focus changes arrive through the event loop, so the helper waits for them instead of asking
    // once.
    if (!QTest::qWaitFor([toggle] { return toggle->hasFocus(); })) {
        return false;
    }
    if (input == Input::click) {
        QTest::mouseClick(toggle, Qt::LeftButton);
    } else {
        QTest::keyClick(toggle, Qt::Key_Space);
    }
    return true;
}
} // namespace

// Lets Input travel through addColumn and QFETCH. The macro specialises a Qt template and so has
// to stay outside the anonymous namespace.
Q_DECLARE_METATYPE(Input)

class EditableBinaryFieldTest : public QObject
{
    Q_OBJECT
private slots:
    void texts_data();
    void texts();
    void userToggle_reportsTheNewValueAndShowsIt_data();
    void userToggle_reportsTheNewValueAndShowsIt();
    void disabled_reportsNothing_data();
    void disabled_reportsNothing();
    void accessibleName_data();
    void accessibleName();
};

void EditableBinaryFieldTest::texts_data()
{
    // clang-format off
    QTest::addColumn<bool>("value");
    QTest::addColumn<QString>("trueText");
    QTest::addColumn<QString>("falseText");
    QTest::addColumn<QString>("digit");
    QTest::addColumn<QString>("stateText");
    QTest::newRow("true with texts") << true << "Active" << "Inactive" << "1" << "Active";
    QTest::newRow("false with texts") << false << "Active" << "Inactive" << "0" << "Inactive";
    QTest::newRow("true without texts") << true << "" << "" << "1" << "";
    // Each state has its own text: with value false the empty falseText counts, so the label must
    // be hidden although trueText is set.
    QTest::newRow("false with a text for true only") << false << "Active" << "" << "0" << "";
    // clang-format on
}

void EditableBinaryFieldTest::texts()
{
    QFETCH(bool, value);
    QFETCH(QString, trueText);
    QFETCH(QString, falseText);
    QFETCH(QString, digit);
    QFETCH(QString, stateText);
    EditableBinaryField field({.value = value, .trueText = trueText, .falseText = falseText});
    const Parts parts = partsOf(&field);
    QVERIFY(parts.digit && parts.toggle && parts.stateText);

    QCOMPARE(parts.toggle->isChecked(), value);
    QCOMPARE(parts.digit->text(), digit);
    QVERIFY(parts.digit->font().bold());
    // The field is never shown here, so isVisible() would be false for the label in each row.
    // isHidden() tells whether the label itself was hidden.
    QCOMPARE(parts.stateText->isHidden(), stateText.isEmpty());
    if (!stateText.isEmpty()) {
        QCOMPARE(parts.stateText->text(), stateText);
        QVERIFY(parts.stateText->font().bold());
    }
    QCOMPARE(field.value(), value);
}

void EditableBinaryFieldTest::userToggle_reportsTheNewValueAndShowsIt_data()
{
    QTest::addColumn<Input>("input");
    QTest::newRow("click") << Input::click;
    QTest::newRow("Space") << Input::space;
}

void EditableBinaryFieldTest::userToggle_reportsTheNewValueAndShowsIt()
{
    QFETCH(Input, input);
    QList<bool> calls;
    // The lambda keeps a reference to calls, so the list has to live as long as the field can
    // still report.
    auto* field = new EditableBinaryField({
        .value = false,
        .onChanged = [&calls](bool value) { calls << value; },
        .trueText = QStringLiteral("Active"),
        .falseText = QStringLiteral("Inactive"),
    });
    TestWindow window(field);
    QVERIFY(window.active());
    const Parts parts = partsOf(field);

    QVERIFY(toggleLikeAUser(window, parts.toggle, input));
    QCOMPARE(calls, QList<bool>{true});
    QVERIFY(field->value());
    QCOMPARE(parts.digit->text(), QStringLiteral("1"));
    QCOMPARE(parts.stateText->text(), QStringLiteral("Active"));

    // The second round goes back from true to false. The list then holds both reports in order,
    // which also shows that neither toggle was reported twice.
    QVERIFY(toggleLikeAUser(window, parts.toggle, input));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(calls, (QList<bool>{true, false}));
    QVERIFY(!field->value());
    QCOMPARE(parts.digit->text(), QStringLiteral("0"));
    QCOMPARE(parts.stateText->text(), QStringLiteral("Inactive"));
}

void EditableBinaryFieldTest::disabled_reportsNothing_data()
{
    QTest::addColumn<Input>("input");
    QTest::newRow("click") << Input::click;
    QTest::newRow("Space") << Input::space;
}

void EditableBinaryFieldTest::disabled_reportsNothing()
{
    QFETCH(Input, input);
    QList<bool> calls;
    auto* field = new EditableBinaryField({
        .value = true,
        .onChanged = [&calls](bool value) { calls << value; },
        .enabled = false,
    });
    TestWindow window(field);
    QVERIFY(window.active());
    const Parts parts = partsOf(field);

    // Tab must pass over the disabled field and land on the widget after it. The click and the key
    // are then sent straight to the switch, to show that it ignores them even without the focus in
    // the way.
    window.tabIn();
    QTRY_VERIFY(window.after->hasFocus());
    if (input == Input::click) {
        QTest::mouseClick(parts.toggle, Qt::LeftButton);
    } else {
        QTest::keyClick(parts.toggle, Qt::Key_Space);
    }

    QCOMPARE(calls, QList<bool>{});
    QVERIFY(field->value());
    QVERIFY(parts.toggle->isChecked());
    QCOMPARE(parts.digit->text(), QStringLiteral("1"));
}

void EditableBinaryFieldTest::accessibleName_data()
{
    // clang-format off
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("trueText");
    QTest::addColumn<QString>("falseText");
    QTest::addColumn<QString>("whenFalse");
    QTest::addColumn<QString>("whenTrue");
    QTest::newRow("given name stays") << "Simulation" << "On" << "Off" << "Simulation" << "Simulation";
    // The name falls back in steps: the given name, then the text of the current state, then the
    // digit. Here false gives "Off", and after the toggle true gives "On".
    QTest::newRow("no name: the state text") << "" << "On" << "Off" << "Off" << "On";
    QTest::newRow("no name, no texts: the digit") << "" << "" << "" << "0" << "1";
    // clang-format on
}

void EditableBinaryFieldTest::accessibleName()
{
    QFETCH(QString, given);
    QFETCH(QString, trueText);
    QFETCH(QString, falseText);
    QFETCH(QString, whenFalse);
    QFETCH(QString, whenTrue);
    auto* field = new EditableBinaryField(
        {.value = false, .trueText = trueText, .falseText = falseText, .accessibleName = given});
    TestWindow window(field);
    QVERIFY(window.active());
    const Parts parts = partsOf(field);

    // The name is read from the switch, the widget that takes the focus, and must follow the value
    // unless a name was given.
    QCOMPARE(parts.toggle->accessibleName(), whenFalse);
    QVERIFY(toggleLikeAUser(window, parts.toggle, Input::space));
    QVERIFY(field->value());
    QCOMPARE(parts.toggle->accessibleName(), whenTrue);
}

// Supplies main() and runs the private slots. The class with Q_OBJECT is defined in this .cpp, so
// the moc output has to be included below it.
QTEST_MAIN(EditableBinaryFieldTest)
#include "EditableBinaryFieldTest.moc"
