#include "gui/widgets/EditableTextField.h"
#include "TestWindow.h"
#include "gui/widgets/DigitsValidator.h"
#include "gui/widgets/ThemeColors.h"

#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
enum class Filter
{
    none,
    digits0To255
};
enum class Finish
{
    enter,
    escape,
    clickElsewhere
};

// Filter::none gives a null pointer, which leaves the field without a filter.
std::shared_ptr<QValidator> makeFilter(Filter filter)
{
    return filter == Filter::digits0To255 ? std::make_shared<DigitsValidator>(0, 255) : nullptr;
}
} // namespace

// Both enums are columns of the table below and need a metatype for QFETCH, declared outside the
// anonymous namespace.
Q_DECLARE_METATYPE(Filter)
Q_DECLARE_METATYPE(Finish)

class EditableTextFieldTest : public QObject
{
    Q_OBJECT
private slots:
    void typedThenFinished_commitsAsTheKeySays_data();
    void typedThenFinished_commitsAsTheKeySays();
    void secondEdit_comparesWithTheLastCommit();
    void otherWindowActivated_editGoesOn();
    void focusGained_selectsTheWholeText_data();
    void focusGained_selectsTheWholeText();
    void disabled_takesNoInputAndReportsNothing();
    void obscured_showsBulletsOnly();
    void accessibleName_data();
    void accessibleName();
    void underlined_drawsALineAlongTheBottom_data();
    void underlined_drawsALineAlongTheBottom();
};

void EditableTextFieldTest::typedThenFinished_commitsAsTheKeySays_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Filter>("filter");
    QTest::addColumn<bool>("obscure");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Finish>("finish");
    QTest::addColumn<QStringList>("reported");
    QTest::addColumn<QString>("shown");

    const auto none = Filter::none;
    const auto digits = Filter::digits0To255;
    // clang-format off
    QTest::newRow("Enter trims and commits once")
        << "old" << none << false << "  new value  " << Finish::enter << QStringList{u"new value"_s} << "new value";
    QTest::newRow("Enter on a text equal to the value once trimmed")
        << "old" << none << false << " old " << Finish::enter << QStringList{} << "old";
    QTest::newRow("Escape restores and commits nothing")
        << "old" << none << false << "changed" << Finish::escape << QStringList{} << "old";
    QTest::newRow("a click elsewhere commits untrimmed")
        << "old" << none << false << " new " << Finish::clickElsewhere << QStringList{u" new "_s} << " new ";
    QTest::newRow("a click elsewhere on an unchanged text commits nothing")
        << "old" << none << false << "old" << Finish::clickElsewhere << QStringList{} << "old";
    QTest::newRow("Space inserts a space in a plain field")
        << "" << none << false << "a  b" << Finish::enter << QStringList{u"a  b"_s} << "a  b";
    QTest::newRow("Space is refused by a digits-only field")
        << "12" << digits << false << "3 4" << Finish::enter << QStringList{u"34"_s} << "34";
    QTest::newRow("letters are refused by a digits-only field")
        << "12" << digits << false << "4x2" << Finish::enter << QStringList{u"42"_s} << "42";
    QTest::newRow("obscured field keeps its spaces on Enter")
        << "" << none << true << " pass word " << Finish::enter << QStringList{u" pass word "_s} << " pass word ";
    QTest::newRow("number within range")
        << "12" << digits << false << "255" << Finish::enter << QStringList{u"255"_s} << "255";
    QTest::newRow("number out of range, Enter")
        << "12" << digits << false << "256" << Finish::enter << QStringList{} << "12";
    QTest::newRow("number out of range, click elsewhere")
        << "12" << digits << false << "300" << Finish::clickElsewhere << QStringList{} << "12";
    QTest::newRow("number that does not parse: empty")
        << "12" << digits << false << "" << Finish::enter << QStringList{} << "12";
    QTest::newRow("number that does not parse: too long")
        << "12" << digits << false << "99999999999999999999" << Finish::clickElsewhere << QStringList{} << "12";
    // clang-format on
}

void EditableTextFieldTest::typedThenFinished_commitsAsTheKeySays()
{
    QFETCH(QString, text);
    QFETCH(Filter, filter);
    QFETCH(bool, obscure);
    QFETCH(QString, typed);
    QFETCH(Finish, finish);
    QFETCH(QStringList, reported);
    QFETCH(QString, shown);

    QStringList calls;
    auto* field = new EditableTextField({
        .text = text,
        .onChanged = [&calls](const QString& value) { calls << value; },
        .inputFormatters = makeFilter(filter),
        .obscureText = obscure,
    });
    // From here on the field is driven from outside, as a user would: Tab in, clear, type, finish.
    TestWindow window(field);
    QVERIFY(window.active());

    window.tabIn();
    QTRY_VERIFY(field->hasFocus());
    // Focus by Tab selects the text, so one Backspace clears it.
    QTest::keyClick(field, Qt::Key_Backspace);
    // Makes sure the typed text starts from nothing, or the expected values in the table would not
    // hold.
    QCOMPARE(field->text(), QString());
    QTest::keyClicks(field, typed);
    switch (finish) {
    case Finish::enter:
        QTest::keyClick(field, Qt::Key_Return);
        break;
    case Finish::escape:
        QTest::keyClick(field, Qt::Key_Escape);
        break;
    case Finish::clickElsewhere:
        window.clickElsewhere();
        break;
    }
    // Each of the three endings takes the focus away from the field, the two keys included.
    QVERIFY(!field->hasFocus());
    // Leaving afterwards must not commit a second time.
    window.clickElsewhere();
    QTRY_VERIFY(window.after->hasFocus());

    QCOMPARE(calls, reported);
    QCOMPARE(field->text(), shown);
    // Without a report the committed value must still be the one given at the start; otherwise it
    // is the last one reported.
    QCOMPARE(field->value(), reported.isEmpty() ? text : reported.last());
}

// Several edits on one field, to show that each is measured against the last commit: "new" is
// reported, "new" again is not, and "old" at the end is, although the field was created with it.
void EditableTextFieldTest::secondEdit_comparesWithTheLastCommit()
{
    QStringList calls;
    auto* field = new EditableTextField({
        .text = QStringLiteral("old"),
        .onChanged = [&calls](const QString& value) { calls << value; },
    });
    TestWindow window(field);
    QVERIFY(window.active());

    window.tabIn();
    QTRY_VERIFY(field->hasFocus());
    // No Backspace is needed: Tab selects the text, so the first letter replaces it.
    QTest::keyClicks(field, QStringLiteral("new"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(calls, QStringList{QStringLiteral("new")});

    // The same text again is no change.
    window.tabIn();
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClicks(field, QStringLiteral("new"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(calls, QStringList{QStringLiteral("new")});

    // Escape goes back to the committed text, not to the one the field was created with.
    window.tabIn();
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClicks(field, QStringLiteral("other"));
    QTest::keyClick(field, Qt::Key_Escape);
    QCOMPARE(field->text(), QStringLiteral("new"));

    // Back to the first text is a change.
    window.tabIn();
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClicks(field, QStringLiteral("old"));
    window.clickElsewhere();
    QCOMPARE(calls, (QStringList{QStringLiteral("new"), QStringLiteral("old")}));
}

// A field also loses the focus when its window is deactivated. That must not end the edit, or
// switching windows halfway would commit an unfinished text.
void EditableTextFieldTest::otherWindowActivated_editGoesOn()
{
    QStringList calls;
    auto* field = new EditableTextField({
        .text = QStringLiteral("old"),
        .onChanged = [&calls](const QString& value) { calls << value; },
    });
    TestWindow window(field);
    QVERIFY(window.active());
    window.tabIn();
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClicks(field, QStringLiteral("half"));

    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // A field that took this for the end of the edit would have reported "half" by now.
    QCOMPARE(calls, QStringList{});

    window.window.activateWindow();
    QVERIFY(window.active());
    QTRY_VERIFY(field->hasFocus());
    QCOMPARE(field->text(), QStringLiteral("half"));
    // The letters must be added after "half". If the field selected its text again on coming back,
    // they would replace it and the commit would be "done".
    QTest::keyClicks(field, QStringLiteral(" done"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(calls, QStringList{QStringLiteral("half done")});
}

void EditableTextFieldTest::focusGained_selectsTheWholeText_data()
{
    QTest::addColumn<bool>("byClick");
    QTest::newRow("by Tab") << false;
    QTest::newRow("by a click") << true;
}

void EditableTextFieldTest::focusGained_selectsTheWholeText()
{
    QFETCH(bool, byClick);
    auto* field = new EditableTextField({.text = QStringLiteral("3060")});
    TestWindow window(field);
    QVERIFY(window.active());

    if (byClick) {
        // A mouse press normally puts the cursor at the clicked spot and drops the selection, so
        // the click needs its own row: the whole text must be selected all the same.
        QTest::mouseClick(field, Qt::LeftButton);
    } else {
        window.tabIn();
    }
    QTRY_VERIFY(field->hasFocus());
    QCOMPARE(field->selectedText(), QStringLiteral("3060"));
    // Typing replaces the whole text.
    QTest::keyClicks(field, QStringLiteral("8080"));
    QCOMPARE(field->text(), QStringLiteral("8080"));
}

void EditableTextFieldTest::disabled_takesNoInputAndReportsNothing()
{
    QStringList calls;
    auto* field = new EditableTextField({
        .text = QStringLiteral("old"),
        .onChanged = [&calls](const QString& value) { calls << value; },
        .enabled = false,
    });
    TestWindow window(field);
    QVERIFY(window.active());

    window.tabIn();
    QTRY_VERIFY(window.after->hasFocus());
    // A click, letters and Return are sent straight to the field, so the test does not rest only
    // on Tab passing it by.
    QTest::mouseClick(field, Qt::LeftButton);
    QVERIFY(!field->hasFocus());
    QTest::keyClicks(field, QStringLiteral("new"));
    QTest::keyClick(field, Qt::Key_Return);
    window.clickElsewhere();

    QCOMPARE(field->text(), QStringLiteral("old"));
    QCOMPARE(calls, QStringList{});
}

void EditableTextFieldTest::obscured_showsBulletsOnly()
{
    auto* field = new EditableTextField({.text = QStringLiteral("s3cret"), .obscureText = true});
    TestWindow window(field);
    QVERIFY(window.active());

    // One bullet for each of the six characters; the length shows, the text does not.
    QCOMPARE(field->displayText(), QString(6, QChar(0x2022)));
    window.tabIn();
    QTRY_VERIFY(field->hasFocus());
    // The letters replace the selected text, and the space at the end counts too: three bullets on
    // screen, while text() still gives the real characters.
    QTest::keyClicks(field, QStringLiteral("ab "));
    QCOMPARE(field->displayText(), QString(3, QChar(0x2022)));
    QCOMPARE(field->text(), QStringLiteral("ab "));
}

void EditableTextFieldTest::accessibleName_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<bool>("obscure");
    QTest::addColumn<QString>("expected");
    QTest::newRow("given name") << "HTTP port" << false << "HTTP port";
    QTest::newRow("no name: the text it shows") << "" << false << "3060";
    QTest::newRow("obscured, given name") << "Password" << true << "Password";
    // The usual fallback to the shown text would hand the secret to a screen reader, so the name
    // stays empty.
    QTest::newRow("obscured, no name: never the secret") << "" << true << "";
}

void EditableTextFieldTest::accessibleName()
{
    QFETCH(QString, given);
    QFETCH(bool, obscure);
    QFETCH(QString, expected);
    EditableTextField field({.text = QStringLiteral("3060"), .obscureText = obscure, .accessibleName = given});
    QCOMPARE(field.accessibleName(), expected);
}

void EditableTextFieldTest::underlined_drawsALineAlongTheBottom_data()
{
    QTest::addColumn<bool>("underlined");
    QTest::newRow("underlined") << true;
    QTest::newRow("borderless") << false;
}

void EditableTextFieldTest::underlined_drawsALineAlongTheBottom()
{
    QFETCH(bool, underlined);
    auto* field = new EditableTextField({.text = QStringLiteral("x"), .underlined = underlined});
    TestWindow window(field);
    QVERIFY(window.active());

    // Draws the field into an image so that single pixels can be compared.
    const QImage picture = field->grab().toImage();
    // Sizes are taken from the image, not the widget, because on a scaled screen the image has
    // more pixels than the widget has units.
    const int bottom = picture.height() - 1;
    const QRgb line = QColor::fromRgba(ThemeColors::greyBlue).rgba();
    // Looks at the bottom row near both ends, one pixel in from each side, so a line that stops
    // short is noticed. For the borderless row both comparisons must come out false.
    QCOMPARE(picture.pixel(1, bottom) == line, underlined);
    QCOMPARE(picture.pixel(picture.width() - 2, bottom) == line, underlined);
}

QTEST_MAIN(EditableTextFieldTest)
#include "EditableTextFieldTest.moc"
