/*
 * Drives the easyZVT page as a user would, over the fixture's services and registry functions, and
 * compares what the page shows with what the registry and the controller hold. Each test builds
 * its own EasyZvtPage, which can fill the registry before the page opens and records the registry
 * writes made afterwards. Tests then click, type or change the registry from outside, and wait
 * with QTRY checks where the page follows later. Environment variables, the write sink and the
 * list of writes are shared by the whole process, so cleanup() and the page's constructor reset
 * them between tests.
 */
#include "entities/transaction/TransactionStartResponse.h"
#include "gui/app/PageContext.h"
#include "gui/pages/easyzvt/EasyZvtConfig.h"
#include "gui/tests/support/PageUnderTest.h"
#include "gui/tests/support/ServicesFixture.h"
#include "gui/widgets/ButtonWidget.h"
#include "gui/widgets/EditableBinaryField.h"
#include "gui/widgets/EditableTextField.h"
#include "gui/widgets/ThemeColors.h"
#include "kx_easyzvt/easyzvt.h"
#include "kx_easyzvt/easyzvt_registry.h"
#include "l10n/AppLocalizations.h"
#include "services/ContextService.h"
#include "services/cashguard/CashGuardService.h"
#include "services/terminal/EcTerminalService.h"
#include "services/transaction/TransactionService.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
// The registry writes the controller logs, one line each.
QStringList registryWrites;
// The registry takes a plain function as its sink, so the lines are gathered in a namespace
// variable and not in the fixture. The view is copied with its length, as it need not end in a
// zero.
void collectWrite(std::string_view line)
{
    registryWrites << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

// easyZVT "installed" as a program that does nothing: a started job waits for outputs that never come.
void installDoNothingEasyZvt()
{
    // The program has to exist: a start that fails is told as a message and leaves easyZVT
    // inactive, as startOfAMissingProgram_toldOnThePage expects.
    for (const char* value : {"START", "START_UPDATE"})
        kx::easyzvt::setEasyZvtRegValueString(value, "/bin/true");
}

// The page over real services, in English.
struct EasyZvtPage : PageUnderTest<EasyZvtConfig>
{
    explicit EasyZvtPage(ServicesFixture::Options options = {}, void (*beforePage)() = nullptr)
        : PageUnderTest(std::move(options), {.size = {1100, 800}})
    {
        // Runs once the base class is built and before the page opens, so what it writes is there
        // at the page's first reading. Being a plain function pointer, it takes only lambdas
        // without captures.
        if (beforePage)
            beforePage();
        (void)open();
        (void)QTest::qWaitForWindowActive(&window);
        // The controller routes the registry's log into the application's; the test counts the writes
        // from here on.
        registryWrites.clear();
        // Set after open(), or the controller would put its own sink in its place. Writes made by
        // beforePage are therefore not counted.
        kx::easyzvt::setEasyZvtRegistryLogSink(&collectWrite);
    }

    template <typename T = QWidget> T* input(const QString& valueName) const
    {
        // The prefix is the one the input table gives its editors: "Port" is looked up as
        // "input_Port".
        return find<T>(u"input_"_s + valueName);
    }
    QLabel* output(const QString& valueName) const { return find<QLabel>(u"output_"_s + valueName); }
    QList<QWidget*> editors() const
    {
        // The children are found in the order they were added, and addRow adds them row by row, so
        // the list follows the order of the table.
        QList<QWidget*> found;
        for (QWidget* widget : page->findChildren<QWidget*>())
            if (widget->objectName().startsWith(u"input_"_s))
                found << widget;
        return found;
    }
    bool showsActivity() const
    {
        // A missing bar and a hidden one both count as no activity.
        auto* bar = find<QProgressBar>(u"activityBar"_s);
        return bar && bar->isVisible();
    }
    QString busyText() const
    {
        // A hidden label may still hold an old text, so it counts as empty; tests can then check
        // with isEmpty() that no busy text is seen.
        auto* busy = find<QLabel>(u"busyText"_s);
        return busy && busy->isVisible() ? busy->text() : QString();
    }
    void update()
    {
        auto* button = this->button(u"updateButton"_s);
        // A failing QVERIFY returns from this helper only: the failure is recorded, but the
        // calling test runs on.
        QVERIFY(button && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

QStringList dialogLines(QDialog* dialog)
{
    // Whole label texts are gathered, so a later contains() on the list asks for a label with
    // exactly that text, not for a part of one.
    QStringList lines;
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        lines << label->text();
    return lines;
}
} // namespace

class EasyZvtPageTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function, and after each of its data rows.
    void cleanup();

    void tables_oneRowPerValueInEasyZvtOrder_editorByKind_data();
    void tables_oneRowPerValueInEasyZvtOrder_editorByKind();
    void installedOrNot_chipAndStartButton_data();
    void installedOrNot_chipAndStartButton();
    void simulation_activeUntilTheJobEnds_editorsHeld();
    void numberRow_committedText_data();
    void numberRow_committedText();
    void dropDown_chosenMember_writtenOnlyWhenDifferent_data();
    void dropDown_chosenMember_writtenOnlyWhenDifferent();
    void dropDown_memberTexts();
    void reload_showsNewValuesInTheEditorsThereAre();
    void outputs_shownAsText_data();
    void outputs_shownAsText();
    void installedStart_asksWithTheJobFirst_data();
    void installedStart_asksWithTheJobFirst();
    void amountText_data();
    void amountText();
    void queueCardJob_holdsStartAndCancelUntilItEnds();
    void edit_writesOnlyTheEditedValue_data();
    void edit_writesOnlyTheEditedValue();
    void sensitiveValues_obscured_data();
    void sensitiveValues_obscured();
    void wheel_overADropDownWithoutFocus_changesNothing();
    void outsideActivity_followedWhileShown();
    void outsideOutputs_followedWhileShown();
    void startThenCancel_queuedCashPaymentRuns();
    void simulation_endsWhateverAktivHolds();
    void startOfAMissingProgram_toldOnThePage();
};

void EasyZvtPageTest::cleanup()
{
    // The sink and the environment belong to the process. A setting left behind by one test would
    // otherwise steer the easyZVT program another test starts.
    kx::easyzvt::setEasyZvtRegistryLogSink(nullptr);
    qunsetenv("KX_STANDIN_OUTCOME");
    qunsetenv("KX_STANDIN_WORK_MS");
}

void EasyZvtPageTest::tables_oneRowPerValueInEasyZvtOrder_editorByKind_data()
{
    QTest::addColumn<QString>("valueName");
    QTest::addColumn<QString>("editorClass");
    QTest::addColumn<QString>("shown");
    QTest::newRow("text") << u"IP"_s << u"EditableTextField"_s << u"127.0.0.1"_s;
    // An absent number reads as -1.
    QTest::newRow("number") << u"Port"_s << u"EditableTextField"_s << u"-1"_s;
    // The expected text stays empty, since the test compares texts only for line edits and
    // drop-downs.
    QTest::newRow("flag") << u"Kassedruck"_s << u"EditableBinaryField"_s << QString();
    // The class is given by its base: a class template cannot carry Q_OBJECT, so inherits() cannot
    // know EditableComboField by its own name. The text joins the code 0 and the display name.
    QTest::newRow("enumeration") << u"Funktion"_s << u"QComboBox"_s << u"0 - Zahlung / Autorisierung"_s;
    // One of the two values the input table marks as name only, so no code stands before "EUR".
    QTest::newRow("name only") << u"Waehrung"_s << u"QComboBox"_s << u"EUR"_s;
}

void EasyZvtPageTest::tables_oneRowPerValueInEasyZvtOrder_editorByKind()
{
    QFETCH(QString, valueName);
    QFETCH(QString, editorClass);
    QFETCH(QString, shown);
    EasyZvtPage test;
    QStringList inputNames;
    for (QWidget* editor : test.editors())
        inputNames << editor->objectName();
    // The count with the first and last name notices a row that is lost, added or moved to either
    // end.
    QCOMPARE(inputNames.size(), 38);
    QCOMPARE(inputNames.first(), u"input_Ausgabepfad"_s);
    QCOMPARE(inputNames.last(), u"input_Verfahren"_s);
    QList<QLabel*> outputs;
    for (QLabel* label : test.page->findChildren<QLabel*>())
        if (label->objectName().startsWith(u"output_"_s))
            outputs << label;
    QCOMPARE(outputs.size(), 48);
    // Index 25 is the 26th of the 48 labels. It fixes a point inside the order, so a value added
    // or lost before it is noticed even if the total still fits.
    QCOMPARE(outputs.at(25)->objectName(), u"output_bmp04"_s);
    QCOMPARE(outputs.last()->objectName(), u"output_bmp3C"_s);

    QWidget* editor = test.input(valueName);
    QVERIFY(editor);
    // inherits() goes by the class names Qt's meta-objects know and accepts base classes too.
    QVERIFY(editor->inherits(qPrintable(editorClass)));
    QCOMPARE(editor->accessibleName(), valueName);
    QVERIFY(editor->isEnabled());
    // The cast gives null for other kinds of editor, so each data row runs only the text check
    // that fits it.
    if (auto* text = qobject_cast<QLineEdit*>(editor))
        QCOMPARE(text->text(), shown);
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        QCOMPARE(combo->currentText(), shown);
    // The password is never shown.
    QCOMPARE(test.input<QLineEdit>(u"Passwort"_s)->echoMode(), QLineEdit::Password);
}

void EasyZvtPageTest::installedOrNot_chipAndStartButton_data()
{
    QTest::addColumn<bool>("installed");
    QTest::newRow("not installed") << false;
    QTest::newRow("installed") << true;
}

void EasyZvtPageTest::installedOrNot_chipAndStartButton()
{
    QFETCH(bool, installed);
    EasyZvtPage test;
    if (installed) {
        installDoNothingEasyZvt();
        // The page is already open when the program is "installed", so it has to be told to read
        // the registry again.
        test.update();
    }
    // The button names what a click would do: a real start with easyZVT installed, otherwise a
    // simulation.
    QTRY_COMPARE(test.button(u"startButton"_s)->text(),
                 installed ? test.texts->buttonStart() : test.texts->buttonStartSimulation());
    auto* chip = test.page->findChild<QLabel*>(u"installedChip"_s);
    QVERIFY(chip && chip->isVisible());
    QCOMPARE(chip->text(), installed ? test.texts->statusEasyZvtInstalled() : test.texts->statusEasyZvtNotFound());
    // The colour is read from a dynamic property and compared as an rgba number, the form the
    // theme's constants have.
    QCOMPARE(chip->property("chipColour").value<QColor>().rgba(), installed ? ThemeColors::green : ThemeColors::danger);
    QVERIFY(test.button(u"startButton"_s)->isEnabled());
    // With no job running there is nothing to cancel, whether easyZVT is installed or not.
    QVERIFY(!test.button(u"cancelButton"_s)->isEnabled());
    QVERIFY(test.button(u"updateButton"_s)->isEnabled());
    QVERIFY(!test.showsActivity());
    QVERIFY(test.busyText().isEmpty());
}

void EasyZvtPageTest::simulation_activeUntilTheJobEnds_editorsHeld()
{
    // Polls slow enough that the page is seen active: the simulated job ends on the fifth.
    EasyZvtPage test({.easyZvtPoll = std::chrono::milliseconds(300)});
    // Nothing is installed in this test, so the click starts a simulated job at once.
    click(test.button(u"startButton"_s));
    QTRY_VERIFY(test.showsActivity());
    QVERIFY(test.fixture.easyzvt->active());
    QVERIFY(!test.button(u"startButton"_s)->isEnabled());
    QVERIFY(test.button(u"cancelButton"_s)->isEnabled());
    // Reading the registry again stays possible while a job runs; only starting and editing are
    // held.
    QVERIFY(test.button(u"updateButton"_s)->isEnabled());
    const QList<QWidget*> held = test.editors();
    QCOMPARE(held.size(), 38);
    for (QWidget* editor : held)
        QVERIFY2(!editor->isEnabled(), qPrintable(editor->objectName()));
    // A simulation moves no money: nothing to confirm.
    QVERIFY(!test.page->findChild<QDialog*>(u"confirmDialog"_s));

    // Five polls of 300 ms take about 1.5 seconds, so 5 seconds leave ample room on a slow
    // machine.
    QTRY_VERIFY_WITH_TIMEOUT(!test.showsActivity(), 5000);
    QVERIFY(!test.fixture.easyzvt->active());
    QVERIFY(test.button(u"startButton"_s)->isEnabled());
    QVERIFY(!test.button(u"cancelButton"_s)->isEnabled());
    // The editors are looked up again, so the check holds for those shown now, whether or not they
    // are the ones held before.
    for (QWidget* editor : test.editors())
        QVERIFY2(editor->isEnabled(), qPrintable(editor->objectName()));
}

void EasyZvtPageTest::numberRow_committedText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<QString>("shownAfter");
    QTest::newRow("leading zeros, Enter") << u"0042"_s << true << qint64(42) << u"42"_s;
    // An emptied field is a value of its own: it is stored as 0 and then shown as "0".
    QTest::newRow("emptied, left") << QString() << false << qint64(0) << u"0"_s;
    QTest::newRow("largest REG_DWORD") << u"4294967295"_s << true << qint64(4294967295) << u"4294967295"_s;
    // More than a REG_DWORD holds: refused, the value before stays, and the field says so.
    QTest::newRow("too large") << u"4294967296"_s << true << qint64(22000) << u"22000"_s;
    // The row before is one above the limit but still a readable number. Twenty nines exceed even
    // the largest 64-bit number, 18446744073709551615, and have to be refused just the same.
    QTest::newRow("too long to read, left") << u"99999999999999999999"_s << false << qint64(22000) << u"22000"_s;
}

void EasyZvtPageTest::numberRow_committedText()
{
    QFETCH(QString, typed);
    QFETCH(bool, byEnter);
    QFETCH(qint64, stored);
    QFETCH(QString, shownAfter);
    // No row types 22000, so finding it stored afterwards means that the edit was refused.
    EasyZvtPage test({}, [] { kx::easyzvt::setEasyZvtRegValueInt("Port", 22000); });
    auto* port = test.input<EditableTextField>(u"Port"_s);
    QVERIFY(port);
    QCOMPARE(port->text(), u"22000"_s);
    // The added tab moves the focus out of the field, the other way of committing a text besides
    // Enter.
    type(port, byEnter ? typed : typed + u'\t');

    // Looked up anew for each try, so the check does not depend on the editor surviving the
    // commit.
    QTRY_COMPARE(test.input<EditableTextField>(u"Port"_s)->text(), shownAfter);
    QCOMPARE(kx::easyzvt::getEasyZvtRegValueInt("Port"), stored);
    // The controller's own record has to agree with the registry, not just the text in the row.
    QCOMPARE(test.fixture.easyzvt->regInputCopy().port, stored);
    // Only "Port" was written, and only when it changed.
    QCOMPARE(registryWrites.size(), stored == 22000 ? 0 : 1);
    if (!registryWrites.isEmpty())
        QVERIFY2(registryWrites.first().contains(u"Port"_s), qPrintable(registryWrites.first()));
    // A refused number is never silent.
    const QString refusal = test.texts->numberTooLarge(4294967295);
    QCOMPARE(refusal, u"Please enter a number no larger than 4294967295."_s);
    if (stored == 22000) {
        // The refusal is told twice: as a tooltip to be seen and as the accessible description for
        // a screen reader.
        QTRY_COMPARE(QToolTip::text(), refusal);
        QCOMPARE(port->accessibleDescription(), refusal);
    } else {
        QVERIFY(QToolTip::text() != refusal);
    }
    // Tooltips belong to the application and not to this page, so a refused row takes its own down
    // before the next row looks at the text.
    QToolTip::hideText();
}

void EasyZvtPageTest::dropDown_chosenMember_writtenOnlyWhenDifferent_data()
{
    QTest::addColumn<int>("chosenIndex");
    QTest::addColumn<qint64>("stored");
    // An absent number is read as -1, so -1 as the stored value means that nothing was written.
    QTest::newRow("the selected member again") << 0 << qint64(-1);
    // The index is the position in the list, the stored value the member's code: position 7 holds
    // the member with code 10.
    QTest::newRow("SixTermTimApi") << 7 << qint64(10);
}

void EasyZvtPageTest::dropDown_chosenMember_writtenOnlyWhenDifferent()
{
    QFETCH(int, chosenIndex);
    QFETCH(qint64, stored);
    // "Typ" absent: read as its fallback member, Allgemein, at index 0.
    EasyZvtPage test;
    auto* typ = test.input<QComboBox>(u"Typ"_s);
    QVERIFY(typ);
    QCOMPARE(typ->currentIndex(), 0);
    // A drop-down sends activated() only for a user's choice, not for setCurrentIndex, so the test
    // sends it itself. For index 0 it reports the member that is selected already, which must not
    // cause a write.
    typ->setCurrentIndex(chosenIndex);
    emit typ->activated(chosenIndex);

    QCOMPARE(registryWrites.size(), stored == -1 ? 0 : 1);
    QCOMPARE(kx::easyzvt::getEasyZvtRegValueInt("Typ"), stored);
    QTRY_COMPARE(test.input<QComboBox>(u"Typ"_s)->currentIndex(), chosenIndex);
}

void EasyZvtPageTest::dropDown_memberTexts()
{
    EasyZvtPage test;
    auto* sprache = test.input<QComboBox>(u"Sprache"_s);
    QVERIFY(sprache);
    QStringList items;
    for (int i = 0; i < sprache->count(); ++i) {
        items << sprache->itemText(i);
        // The items' names are bold, and a name-only item consists of nothing else.
        QVERIFY(sprache->itemData(i, Qt::FontRole).value<QFont>().bold());
    }
    QCOMPARE(items, (QStringList{u"DE"_s, u"EN"_s, u"FR"_s, u"ES"_s, u"NL"_s, u"IT"_s, u"PL"_s}));

    auto* typ = test.input<QComboBox>(u"Typ"_s);
    QVERIFY(typ);
    QCOMPARE(typ->count(), 12);
    // Codes have gaps, so the eighth entry of the twelve carries code 10.
    QCOMPARE(typ->itemText(7), u"10 - SIX-Terminal mit TIM-API-Protokoll (nur in EasyZVT-Version 1.x)"_s);
    QCOMPARE(typ->itemText(0), u"0 - Allgemein / automatische Erkennung"_s);
}

void EasyZvtPageTest::reload_showsNewValuesInTheEditorsThereAre()
{
    EasyZvtPage test;
    // A QPointer turns null when its widget is destroyed. A plain pointer could by chance equal a
    // new widget at the same address and hide that the table was built again.
    const QPointer<QWidget> port = test.input(u"Port"_s);
    const QPointer<QWidget> pan = test.output(u"PAN"_s);
    auto* ip = test.input<EditableTextField>(u"IP"_s);
    QVERIFY(port && pan && ip);
    // An edit under way in a row whose value stays.
    ip->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(ip->hasFocus());
    ip->selectAll();
    // Typed without Enter or a change of focus, so the text is in the field but not committed.
    QTest::keyClicks(ip, u"192.0.2"_s);

    QVERIFY(kx::easyzvt::setEasyZvtRegValueInt("Port", 4711));
    QVERIFY(kx::easyzvt::setEasyZvtRegValueInt("Kassedruck", 1));
    QVERIFY(kx::easyzvt::setEasyZvtRegValueString("Sprache", "EN"));
    QVERIFY(kx::easyzvt::setEasyZvtRegValueString("PAN", "############4321"));
    // The checks below do not wait, so the reload has to be complete when the call returns.
    test.page->reload();

    QCOMPARE(test.input(u"Port"_s), port.data());
    QCOMPARE(test.input<EditableTextField>(u"Port"_s)->text(), u"4711"_s);
    QVERIFY(test.input<EditableBinaryField>(u"Kassedruck"_s)->value());
    QCOMPARE(test.input<QComboBox>(u"Sprache"_s)->currentText(), u"EN"_s);
    QCOMPARE(test.output(u"PAN"_s), pan.data());
    QCOMPARE(test.output(u"PAN"_s)->text(), u"############4321"_s);
    QVERIFY(ip->hasFocus());
    QCOMPARE(ip->text(), u"192.0.2"_s);
    // The unfinished text must not have reached the controller either.
    QCOMPARE(test.fixture.easyzvt->regInputCopy().ip, std::string("127.0.0.1"));
}

void EasyZvtPageTest::outputs_shownAsText_data()
{
    QTest::addColumn<QString>("valueName");
    // The variant's type tells how to write the value: a text, a number, or not at all when the
    // variant is invalid. An empty text is still a text and is written as one.
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("bold");
    QTest::newRow("empty text") << u"ErgebnisText"_s << QVariant(u""_s) << u"leer"_s << false;
    QTest::newRow("text") << u"PAN"_s << QVariant(u"############1234"_s) << u"############1234"_s << true;
    QTest::newRow("number absent") << u"Ergebnis"_s << QVariant() << u"-1"_s << true;
    QTest::newRow("number") << u"BelegNr"_s << QVariant(qint64(812)) << u"812"_s << true;
    // The weight depends on the shown text being empty, not on the value being zero, so "0" is
    // bold.
    QTest::newRow("flag") << u"Aktiv"_s << QVariant(qint64(0)) << u"0"_s << true;
    // An absent "Zahlart" is read as the member with code 40, so the row shows a code and a name
    // instead of "leer".
    QTest::newRow("Zahlart absent") << u"Zahlart"_s << QVariant() << u"40 - Offline"_s << true;
    QTest::newRow("Zahlart") << u"Zahlart"_s << QVariant(u"70"_s) << u"70 - PIN-Zahlung"_s << true;
    QTest::newRow("Authentifizierung") << u"Authentifizierung"_s << QVariant(u"01"_s) << u"01 - Unterschrift"_s << true;
    // This enumeration is coded by a number, the two above it by texts; all three are shown as
    // code, " - " and name.
    QTest::newRow("Altersverifikation") << u"Altersverifikation"_s << QVariant(qint64(2))
                                        << u"2 - Karte ist nicht für Altersverifikation geeignet"_s << true;
    QTest::newRow("bitmap") << u"bmp3C"_s << QVariant(u"3C0A"_s) << u"3C0A"_s << true;
}

void EasyZvtPageTest::outputs_shownAsText()
{
    QFETCH(QString, valueName);
    QFETCH(QVariant, written);
    QFETCH(QString, shown);
    QFETCH(bool, bold);
    EasyZvtPage test;
    const std::string name = valueName.toStdString();
    if (written.typeId() == QMetaType::QString)
        QVERIFY(kx::easyzvt::setEasyZvtRegValueString(name, written.toString().toStdString()));
    else if (written.isValid())
        QVERIFY(kx::easyzvt::setEasyZvtRegValueInt(name, written.toLongLong()));
    // The values were written after the page opened, so a click on the update button brings them
    // in.
    test.update();
    QTRY_COMPARE(test.output(valueName)->text(), shown);
    QCOMPARE(test.output(valueName)->font().bold(), bold);
}

void EasyZvtPageTest::installedStart_asksWithTheJobFirst_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("started");
    QTest::newRow("yes") << u"yesButton"_s << true;
    QTest::newRow("no") << u"noButton"_s << false;
}

void EasyZvtPageTest::installedStart_asksWithTheJobFirst()
{
    QFETCH(QString, answer);
    QFETCH(bool, started);
    EasyZvtPage test({}, [] {
        installDoNothingEasyZvt();
        // The three values reappear in the dialog: function 4 by its display name, and 1250 cents
        // with the currency as "12.50 CHF".
        kx::easyzvt::setEasyZvtRegValueInt("Funktion", 4);
        kx::easyzvt::setEasyZvtRegValueInt("Betrag", 1250);
        kx::easyzvt::setEasyZvtRegValueString("Waehrung", "CHF");
    });
    QCOMPARE(test.button(u"startButton"_s)->text(), test.texts->buttonStart());
    click(test.button(u"startButton"_s));
    QDialog* dialog = test.dialog(u"confirmDialog"_s);
    QVERIFY(dialog);
    // While the question is open nothing may have started, whatever the answer will be.
    QVERIFY(!test.fixture.easyzvt->active());
    const QStringList lines = dialogLines(dialog);
    QVERIFY(lines.contains(test.texts->easyzvtConfirmStartTitle()));
    QVERIFY2(lines.contains(test.texts->easyzvtConfirmStartFunction(u"Gutschrift auf Kreditkarte"_s)),
             qPrintable(lines.join(u'|')));
    QVERIFY2(lines.contains(test.texts->easyzvtConfirmStartAmount(u"12.50 CHF"_s)), qPrintable(lines.join(u'|')));

    click(dialog->findChild<ButtonWidget*>(answer));
    QTRY_VERIFY(!test.page->findChild<QDialog*>(u"confirmDialog"_s));
    // After "yes" the job stays active, because the program writes no outputs that would end it.
    // After "no" the page is as it was before the click.
    QCOMPARE(test.fixture.easyzvt->active(), started);
    QTRY_COMPARE(test.showsActivity(), started);
    QCOMPARE(test.button(u"startButton"_s)->isEnabled(), !started);
}

void EasyZvtPageTest::amountText_data()
{
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    QTest::newRow("de") << qint64(1250) << u"de"_s << u"12,50 EUR"_s;
    QTest::newRow("en") << qint64(1250) << u"en"_s << u"12.50 EUR"_s;
    // The whole part has seven digits and still no thousands separator.
    QTest::newRow("no grouping") << qint64(123456789) << u"de"_s << u"1234567,89 EUR"_s;
    // Dividing -5 by 100 gives a whole part of 0, which has no sign, so the minus has to be kept
    // separately.
    QTest::newRow("cents only, negative") << qint64(-5) << u"fr"_s << u"-0,05 EUR"_s;
}

void EasyZvtPageTest::amountText()
{
    QFETCH(qint64, cents);
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    // The function is static and needs no page, so no fixture is built here.
    QCOMPARE(EasyZvtConfig::amountText(cents, u"EUR"_s, locale), expected);
}

void EasyZvtPageTest::queueCardJob_holdsStartAndCancelUntilItEnds()
{
    EasyZvtPage test({.documents = {{u"ec_terminals.json"_s,
                                     R"({"all":[{"terminalId":"T1","name":"Theke","ip":"192.0.2.10","kasseNr":1}]})"}}},
                     [] {
                         // easyZVT busy with a job the page may cancel, and busy on with the queue's job
                         // until the test ends it.
                         kx::easyzvt::setEasyZvtRegValueInt("BelegNr", 812);
                         installDoNothingEasyZvt();
                         // With "Aktiv" at 1 the page opens on a running job that is not the
                         // queue's: it shows activity but no busy text, and Cancel is allowed.
                         kx::easyzvt::setEasyZvtRegValueInt("Aktiv", 1);
                     });
    // The queue is given the terminal "T1" by its id, so the terminals and the transactions have
    // to be loaded first.
    QTRY_VERIFY(test.fixture.terminals->isLoaded() && test.fixture.transactions->isLoaded());
    QVERIFY(test.showsActivity());
    QVERIFY(test.busyText().isEmpty());
    QVERIFY(test.button(u"cancelButton"_s)->isEnabled());

    QVERIFY(test.fixture.transactions->queueTestTransaction("T1", 1250).status == TransactionStartStatus::success);
    // Held from the moment the start is queued, before the queue's next pass takes it up.
    QVERIFY(test.fixture.transactions->hasQueuedRequests());
    // One second is allowed here and 15 for the hand-over below, so the busy text has to come with
    // the queueing itself.
    QTRY_COMPARE_WITH_TIMEOUT(test.busyText(), test.texts->easyzvtBusyWithPosPayment(), 1000);
    QVERIFY(!test.button(u"startButton"_s)->isEnabled());
    QVERIFY(!test.button(u"cancelButton"_s)->isEnabled());

    // Handed to easyZVT: Cancel stays the queue's.
    QTRY_VERIFY_WITH_TIMEOUT(
        test.fixture.transactions->hasPendingTransaction() && !test.fixture.transactions->processingMutex(), 15000);
    QTRY_VERIFY(test.showsActivity());
    QCOMPARE(test.busyText(), test.texts->easyzvtBusyWithPosPayment());
    QVERIFY(!test.button(u"startButton"_s)->isEnabled());
    QVERIFY(!test.button(u"cancelButton"_s)->isEnabled());
    // Reading again stays allowed, as it does during a job started from the page.
    QVERIFY(test.button(u"updateButton"_s)->isEnabled());
    for (QWidget* editor : test.editors())
        QVERIFY2(!editor->isEnabled(), qPrintable(editor->objectName()));

    // The job ends: its watch was left running, so the queue learns of it and frees easyZVT.
    kx::easyzvt::setEasyZvtRegValueInt("BelegNr", 813);
    // "BelegNr" goes from 812 to 813 before "Aktiv" falls to 0, so whoever sees the job ended
    // already finds the new receipt number.
    kx::easyzvt::setEasyZvtRegValueInt("Aktiv", 0);
    QTRY_VERIFY_WITH_TIMEOUT(!test.fixture.transactions->hasPendingTransaction(), 15000);
    QTRY_VERIFY(test.busyText().isEmpty());
    QVERIFY(test.button(u"startButton"_s)->isEnabled());
    QVERIFY(!test.button(u"cancelButton"_s)->isEnabled());
    // The whole course, from queueing to the end of the job, must pass without a message to the
    // user.
    QVERIFY(test.messages.isEmpty());
}

void EasyZvtPageTest::edit_writesOnlyTheEditedValue_data()
{
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    // The expected line names the function, the value and its content, so it also shows that a
    // number is written as a number and a text as a text.
    QTest::newRow("a number") << u"PortKasse"_s << u"4711"_s << u"setEasyZvtRegValueInt(PortKasse, 4711)"_s;
    QTest::newRow("a text") << u"Ausgabepfad"_s << u"C:\\out"_s << u"setEasyZvtRegValueString(Ausgabepfad, C:\\out)"_s;
}

void EasyZvtPageTest::edit_writesOnlyTheEditedValue()
{
    QFETCH(QString, edited);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    // "Betrag" and "StornoBelegNr" are missing while the page is built: shown as -1.
    EasyZvtPage test({}, [] {
        kx::easyzvt::setEasyZvtRegValueString("IP", "192.0.2.1");
        kx::easyzvt::setEasyZvtRegValueInt("Funktion", 0);
    });
    // This is the outdated value the page holds when the edit is made; it differs from the 777
    // written next.
    QCOMPARE(test.input<EditableTextField>(u"Betrag"_s)->text(), u"-1"_s);
    // Changed outside the page after it showed them, before it looked again.
    QVERIFY(kx::easyzvt::setEasyZvtRegValueInt("Betrag", 777));
    QVERIFY(kx::easyzvt::setEasyZvtRegValueString("IP", "10.9.8.7"));
    QVERIFY(kx::easyzvt::setEasyZvtRegValueInt("Funktion", 3));
    QVERIFY(kx::easyzvt::setEasyZvtRegValueInt("StornoBelegNr", 12));
    // The sink has also collected the four outside writes just made, which are not the page's.
    registryWrites.clear();

    type(test.input<EditableTextField>(edited), typed);

    // Comparing the whole list proves a single write; a second line for any other value would fail
    // here.
    QCOMPARE(registryWrites, QStringList{written});
    // Had the page written its whole record, -1 would stand here again, and the old address and
    // function 0 below.
    QCOMPARE(kx::easyzvt::getEasyZvtRegValueInt("Betrag"), qint64(777));
    QCOMPARE(kx::easyzvt::getEasyZvtRegValueString("IP"), std::string("10.9.8.7"));
    QCOMPARE(kx::easyzvt::getEasyZvtRegValueInt("Funktion"), qint64(3));
    QCOMPARE(kx::easyzvt::getEasyZvtRegValueInt("StornoBelegNr"), qint64(12));
    // The page then shows what the registry holds.
    QTRY_COMPARE(test.input<EditableTextField>(u"Betrag"_s)->text(), u"777"_s);
    QCOMPARE(test.input<EditableTextField>(u"IP"_s)->text(), u"10.9.8.7"_s);
    // The reload that brings in the outside changes must keep the edited value as well.
    QCOMPARE(test.input<EditableTextField>(edited)->text(), typed);
}

void EasyZvtPageTest::sensitiveValues_obscured_data()
{
    QTest::addColumn<QString>("valueName");
    for (const char* name : {"Passwort", "Kartennummer", "Kartegueltig", "KarteCVC"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void EasyZvtPageTest::sensitiveValues_obscured()
{
    QFETCH(QString, valueName);
    EasyZvtPage test({}, [] {
        // All four values get the same sixteen characters, so one expected text serves each data
        // row.
        for (const char* name : {"Passwort", "Kartennummer", "Kartegueltig", "KarteCVC"})
            kx::easyzvt::setEasyZvtRegValueString(name, "4111111111111111");
    });
    auto* field = test.input<EditableTextField>(valueName);
    QVERIFY(field);
    QCOMPARE(field->echoMode(), QLineEdit::Password);
    QCOMPARE(field->accessibleName(), valueName);
    // displayText() is what the field paints, while text() would return the clear value. Sixteen
    // characters become sixteen bullets.
    QCOMPARE(field->displayText(), QString(16, QChar(0x2022)));
    QVERIFY(!field->displayText().contains(u"4111"_s));
}

void EasyZvtPageTest::wheel_overADropDownWithoutFocus_changesNothing()
{
    // Index 1 has neighbours on both sides, so a wheel turn that was taken would show in either
    // direction; at the end of a list it could go unnoticed.
    EasyZvtPage test({}, [] { kx::easyzvt::setEasyZvtRegValueInt("Typ", 1); });
    auto* typ = test.input<QComboBox>(u"Typ"_s);
    QVERIFY(typ);
    QCOMPARE(typ->currentIndex(), 1);
    QVERIFY(!typ->hasFocus());
    registryWrites.clear();

    const QPointF inside = QRectF(typ->rect()).center();
    for (int turn = 0; turn < 3; ++turn) {
        // Downwards, as a user scrolls a page.
        QWheelEvent wheel(inside, typ->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // sendEvent delivers the event before it returns, so its accepted flag can be read right
        // after.
        QApplication::sendEvent(typ, &wheel);
        // Not taken: it goes on to the page under the pointer, whose scroll area moves.
        QVERIFY(!wheel.isAccepted());
    }
    QCOMPARE(typ->currentIndex(), 1);
    QVERIFY(registryWrites.isEmpty());
    QCOMPARE(kx::easyzvt::getEasyZvtRegValueInt("Typ"), qint64(1));
    // The wheel must not bring the focus to the drop-down either, or the next turn would change
    // it.
    QVERIFY(!typ->hasFocus());

    // The field the user is at takes the wheel as a drop-down does.
    typ->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(typ->hasFocus());
    QWheelEvent wheel(inside, typ->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(typ, &wheel);
    // The same turn now moves from 1 to 2, which shows that the turns above were refused for want
    // of focus and not because the event had no effect.
    QCOMPARE(typ->currentIndex(), 2);
}

void EasyZvtPageTest::outsideActivity_followedWhileShown()
{
    EasyZvtPage test;
    QTRY_VERIFY(test.fixture.transactions->isLoaded());
    // Lets events still waiting reach the page first, so that what it shows later comes from its
    // own look at the registry.
    QTest::qWait(50);
    QVERIFY(!test.showsActivity());
    QVERIFY(test.input(u"IP"_s)->isEnabled());

    // easyZVT started by someone else: no notification reaches the page.
    QVERIFY(kx::easyzvt::setEasyZvtRegValueInt("Aktiv", 1));
    // No button is clicked and no reload is called, so the page has three seconds to notice the
    // change by itself.
    QTRY_VERIFY_WITH_TIMEOUT(test.showsActivity(), 3000);
    for (QWidget* editor : test.editors())
        QVERIFY2(!editor->isEnabled(), qPrintable(editor->objectName()));
    QVERIFY(!test.button(u"startButton"_s)->isEnabled());
    // The output table has to follow together with the activity bar, not just the buttons.
    QCOMPARE(test.output(u"Aktiv"_s)->text(), u"1"_s);

    // The way back is noticed in the same manner and gives the editors free again.
    QVERIFY(kx::easyzvt::setEasyZvtRegValueInt("Aktiv", 0));
    QTRY_VERIFY_WITH_TIMEOUT(!test.showsActivity(), 3000);
    for (QWidget* editor : test.editors())
        QVERIFY2(editor->isEnabled(), qPrintable(editor->objectName()));
    QVERIFY(test.button(u"startButton"_s)->isEnabled());
}

void EasyZvtPageTest::outsideOutputs_followedWhileShown()
{
    EasyZvtPage test({}, [] { kx::easyzvt::setEasyZvtRegValueInt("BelegNr", 1); });
    QCOMPARE(test.output(u"BelegNr"_s)->text(), u"1"_s);
    // The queue's notifications reload the page too: once the lists are read, none is left to come.
    QTRY_VERIFY(test.fixture.transactions->isLoaded());
    QTest::qWait(50);

    // "Aktiv" stays untouched in this test, so the page has to notice changed values and not only
    // a started or ended job.
    QVERIFY(kx::easyzvt::setEasyZvtRegValueInt("BelegNr", 2));
    QVERIFY(kx::easyzvt::setEasyZvtRegValueInt("PortKasse", 4103));
    QTRY_COMPARE_WITH_TIMEOUT(test.output(u"BelegNr"_s)->text(), u"2"_s, 3000);
    // An input value changed from outside is followed like an output, without an edit on the page.
    QTRY_COMPARE_WITH_TIMEOUT(test.input<EditableTextField>(u"PortKasse"_s)->text(), u"4103"_s, 3000);
}

void EasyZvtPageTest::startThenCancel_queuedCashPaymentRuns()
{
    // easyZVT started from the page, confirmed, and cancelled before it takes up the job (here: it never
    // does, and ends a little later).
    qputenv("KX_STANDIN_OUTCOME", "idle");
    // Set before the start, because a program receives its environment when it is started;
    // cleanup() removes both variables.
    qputenv("KX_STANDIN_WORK_MS", "1500");
    EasyZvtPage test({.preferences = R"("cashguard_sim_mode": true)",
                      .documents = {{u"cg_devices.json"_s, R"({"all":[{"id":"CG1","name":"Kasse","cId":"C1"}]})"}}},
                     [] {
                         for (const char* value : {"START", "START_UPDATE"})
                             kx::easyzvt::setEasyZvtRegValueString(value, KX_EASYZVT_STANDIN_BINARY);
                     });
    QTRY_VERIFY(test.fixture.transactions->isLoaded() && test.fixture.cashGuard->devicesAreLoaded());
    test.fixture.easyzvt->readRegOutput();
    // Only an installed easyZVT leads to the confirmation and a real program, which the
    // cancellation below needs.
    QVERIFY(test.fixture.easyzvt->easyZvtInstalled());
    click(test.button(u"startButton"_s));
    QDialog* dialog = test.dialog(u"confirmDialog"_s);
    QVERIFY(dialog);
    click(dialog->findChild<ButtonWidget*>(u"yesButton"_s));
    QTRY_VERIFY(test.button(u"cancelButton"_s)->isEnabled());
    click(test.button(u"cancelButton"_s));
    // The controller gives up the job at once, although the program may still be running for the
    // rest of its 1.5 seconds.
    QVERIFY(!test.fixture.easyzvt->active());

    // The queue takes easyZVT as free again once the program it may not run beside has gone.
    const TransactionStartResponse started = test.fixture.transactions->queueTestTransaction("CG1", 500);
    QVERIFY(started.status == TransactionStartStatus::success);
    // Both have to be over: a request leaves the queued ones when it becomes the pending
    // transaction, so either check alone could pass halfway.
    QTRY_VERIFY_WITH_TIMEOUT(
        !test.fixture.transactions->hasQueuedRequests() && !test.fixture.transactions->hasPendingTransaction(), 15000);
    const TransactionService::TransactionList cash = test.fixture.transactions->cgTransactions();
    // The list's size has another type than the literal, and QCOMPARE wants both sides alike.
    QCOMPARE(int(cash.size()), 1);
    // A final response shows that the payment ran to its end and did not merely leave the queue.
    QVERIFY(cash.front()->finalStatusResponse);
    QVERIFY(test.fixture.transactions->state() == TransactionQueueState::idle);
}

void EasyZvtPageTest::simulation_endsWhateverAktivHolds()
{
    // An earlier real run left "Aktiv" at 0.
    EasyZvtPage test({}, [] { kx::easyzvt::setEasyZvtRegValueInt("Aktiv", 0); });
    // With nothing installed the click below starts a simulation, without a dialog to confirm.
    QVERIFY(!test.fixture.easyzvt->easyZvtInstalled());
    click(test.button(u"startButton"_s));
    QTRY_VERIFY(test.fixture.easyzvt->jobSimulated());
    // The controller's timer has to stop by itself. The simulated job is awaited first, since a
    // timer that had not yet started would pass this check at once.
    QTRY_VERIFY_WITH_TIMEOUT(!test.fixture.easyzvt->findChild<QTimer*>()->isActive(), 5000);
    QTRY_VERIFY(test.button(u"startButton"_s)->isEnabled());
    QVERIFY(!test.button(u"cancelButton"_s)->isEnabled());
}

void EasyZvtPageTest::startOfAMissingProgram_toldOnThePage()
{
    EasyZvtPage test({}, [] {
        // A path in the registry is enough to be asked for confirmation; that the program is
        // missing shows only when it is started.
        for (const char* value : {"START", "START_UPDATE"})
            kx::easyzvt::setEasyZvtRegValueString(value, "/nonexistent/easyZVT");
    });
    test.fixture.easyzvt->readRegOutput();
    click(test.button(u"startButton"_s));
    QDialog* dialog = test.dialog(u"confirmDialog"_s);
    QVERIFY(dialog);
    click(dialog->findChild<ButtonWidget*>(u"yesButton"_s));
    // The list is compared as a whole, so the failure has to be told exactly once and with the
    // path that was tried.
    QTRY_COMPARE(test.messages,
                 QStringList{test.texts->transactionServiceEasyZvtNotStarted(u"/nonexistent/easyZVT"_s)});
    // The failed start must not leave the page held: another start is possible right away.
    QVERIFY(!test.fixture.easyzvt->active());
    QVERIFY(test.button(u"startButton"_s)->isEnabled());
}

// Supplies main() with the application object the widgets need. The class is declared in a source
// file, so its moc output is included below.
QTEST_MAIN(EasyZvtPageTest)
#include "EasyZvtPageTest.moc"
