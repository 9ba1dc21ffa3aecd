/*
 * Drives the terminal form, the port dialog and the confirm question through real key presses and
 * clicks, then checks what the dialog holds, what it shows and whether it lets itself be accepted.
 * Most tests are table-driven: terminalFor() supplies the starting terminal, commit() types and
 * ends an edit, and valueOf() reads the result back as text for comparison. The dialogs are
 * children of _host, which a test replaces before opening its own. Each dialog must be the active
 * window before input is sent, because the edits depend on keyboard focus.
 */
#include "gui/pages/terminals/EcTerminalFormDialogWidget.h"
#include "gui/pages/terminals/PortFormDialogWidget.h"
#include "gui/tests/support/PageUnderTest.h"
#include "gui/tests/support/UserInput.h"
#include "gui/widgets/ButtonWidget.h"
#include "gui/widgets/ConfirmDialogWidget.h"
#include "gui/widgets/EditableBinaryField.h"
#include "gui/widgets/EditableTextField.h"
#include "gui/widgets/ThemeColors.h"
#include "gui/widgets/ToggleSwitch.h"
#include "l10n/AppLocalizations.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <memory>

#include <QPointer>

using kx::easyzvt::EasyZvtCom;
using namespace Qt::StringLiterals;

namespace {
// How an edit ends: with the Return key, or by moving the focus to another row. Both must commit
// the text, and the tables try both.
enum class Finish
{
    enter,
    leave
};

// A committed edit of a text row: the row's field name, what is typed over the whole text, how the edit ends.
struct Edit
{
    // Object name of the field, used by commit() to find it and by valueOf() to pick the matching
    // member.
    QString field;
    QString typed;
    Finish finish = Finish::enter;
};

// Names a starting terminal in the data tables. The rows carry this instead of a terminal, so a
// test can build the same one twice, once to edit and once to compare with.
enum class Start
{
    newTerminal,
    storedLan,
    storedSerial
};

// Builds a fresh terminal for a case. A new one has just a name and otherwise the defaults of
// EcTerminal, so it has no address and cannot be confirmed on a network connection. The stored
// ones also have an id, a password and till number 3.
EcTerminal terminalFor(Start start)
{
    EcTerminal terminal;
    terminal.name = "Neues Terminal";
    if (start == Start::newTerminal)
        return terminal;
    terminal.terminalId = "T-7";
    terminal.name = "Theke";
    terminal.ip = "192.0.2.10";
    terminal.password = "000000";
    terminal.kasseNr = 3;
    // The serial terminal starts from the network one and loses its address, so switching it to
    // LAN gives an invalid terminal until an address is typed. Its speed of 115200 and stop value
    // of 2 are what the tests expect to find unchanged.
    if (start == Start::storedSerial) {
        terminal.com = EasyZvtCom::COM;
        terminal.ip.clear();
        terminal.comSpeed = 115200;
        terminal.comStop = 2;
    }
    return terminal;
}

// What the terminal holds for a row, as the row shows it.
QString valueOf(const EcTerminal& terminal, const QString& field)
{
    // Numbers are turned into text so that one string column in the tables can hold the
    // expectation for any of these rows.
    if (field == QLatin1String("field_name"))
        return QString::fromStdString(terminal.name);
    if (field == QLatin1String("field_ip"))
        return QString::fromStdString(terminal.ip);
    if (field == QLatin1String("field_password"))
        return QString::fromStdString(terminal.password);
    if (field == QLatin1String("field_port"))
        return QString::number(terminal.port);
    if (field == QLatin1String("field_comSpeed"))
        return QString::number(terminal.comSpeed);
    if (field == QLatin1String("field_comStop"))
        return QString::number(terminal.comStop);
    if (field == QLatin1String("field_kasseNr"))
        return QString::number(terminal.kasseNr);
    // No expectation in the tables equals this, so a field name missing above fails the comparison
    // with the expected value instead of passing by chance.
    return QStringLiteral("?");
}
} // namespace

// These let the types be stored in a QVariant, which is how addColumn() and QFETCH move them. They
// have to stand outside the unnamed namespace, since the macro specialises a template of Qt's.
Q_DECLARE_METATYPE(Finish)
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(Start)

class TerminalDialogsTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the tests. A slot ending in _data is not a test itself: it
    // fills the table for the slot of the same name without the ending, which then runs once per
    // row.
    void initTestCase();
    void form_showsTheTerminalInItsRows();
    void committedText_becomesTheTerminalsValue_data();
    void committedText_becomesTheTerminalsValue();
    void confirm_offeredForAValidChangedTerminal_data();
    void confirm_offeredForAValidChangedTerminal();
    void connection_enablesItsOwnRows_data();
    void connection_enablesItsOwnRows();
    void kassedruck_switchTogglesTheTerminal();
    void portApply_offeredForAnotherPortInRange_data();
    void portApply_offeredForAnotherPortInRange();
    void form_typedThenConfirmClicked_data();
    void form_typedThenConfirmClicked();
    void port_typedThenApplyClicked_data();
    void port_typedThenApplyClicked();
    void portDialog_reachSwitch_isAChangeOfItsOwn_data();
    void portDialog_reachSwitch_isAChangeOfItsOwn();
    void numberTooLarge_refusedAndSaidSo_data();
    void numberTooLarge_refusedAndSaidSo();
    void question_keyboardAnswersTheSafeChoice_data();
    void question_keyboardAnswersTheSafeChoice();

private:
    // The form opened over a host window, active, so that edits reach its fields.
    EcTerminalFormDialogWidget* openForm(const EcTerminal& terminal);
    // Types over the whole text of a row and ends the edit as `edit.finish` says. It returns when
    // the field has lost the focus or has been replaced.
    void commit(QDialog* dialog, const Edit& edit);
    // Changes the connection by keyboard. The dialog must currently hold the other value, as the
    // arrow key moves one entry on from where the drop-down stands.
    void chooseCom(QDialog* dialog, EasyZvtCom com);

    // The German texts, loaded once for all tests. Dialogs get a reference to them, so they have
    // to outlive every dialog.
    std::unique_ptr<AppLocalizations> _texts;
    // Parent of the dialog under test. Assigning a new host deletes the previous one together with
    // its dialog, so a dialog pointer from an earlier row must not be kept.
    std::unique_ptr<QWidget> _host;
};

// German is asked for by name, because several tests compare with literal German words, which the
// language of the machine must not change.
void TerminalDialogsTest::initTestCase()
{
    _texts = lookupAppLocalizations(u"de");
    QVERIFY(_texts);
}

// Returns null if the form does not become the active window in time, so callers check the pointer
// before using it. The form belongs to the host and is not deleted by the caller.
EcTerminalFormDialogWidget* TerminalDialogsTest::openForm(const EcTerminal& terminal)
{
    _host = std::make_unique<QWidget>();
    _host->resize(800, 600);
    _host->show();
    auto* form = new EcTerminalFormDialogWidget({.title = QStringLiteral("Bearbeiten"),
                                                 .confirmText = QStringLiteral("Speichern"),
                                                 .texts = *_texts,
                                                 .edited = terminal},
                                                _host.get());
    form->open();
    // Without an active window setFocus() would not give the field the focus, and the edits would
    // wait for it in vain.
    if (!QTest::qWaitForWindowActive(form))
        return nullptr;
    return form;
}

// A failed check in here returns from this helper and marks the test as failed, but the calling
// test goes on with its next statement.
void TerminalDialogsTest::commit(QDialog* dialog, const Edit& edit)
{
    // The form may replace the field with one showing the value it took.
    QPointer<EditableTextField> field = dialog->findChild<EditableTextField*>(edit.field);
    QVERIFY2(field, qPrintable(edit.field));
    // Keys sent to a disabled field would have no effect, so a row that belongs to the other
    // connection type is caught here and not as a puzzling wrong value later.
    QVERIFY(field->isEnabled());
    field->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(field->hasFocus());
    field->selectAll();
    // Needed for the rows that type an empty text: keyClicks() then sends nothing, and without
    // this key the old text would stay selected but in place.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, edit.typed);
    if (edit.finish == Finish::enter) {
        QTest::keyClick(field, Qt::Key_Return);
    } else {
        // Away to a field that is always enabled.
        dialog->findChild<QWidget*>(QStringLiteral("field_typ"))->setFocus(Qt::TabFocusReason);
    }
    // A field that was replaced during the commit leaves the QPointer null, which counts as
    // finished. Asking a plain pointer for its focus would then touch a deleted widget.
    QTRY_VERIFY(!field || !field->hasFocus());
}

void TerminalDialogsTest::chooseCom(QDialog* dialog, EasyZvtCom com)
{
    auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("field_com"));
    QVERIFY(combo);
    combo->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(combo->hasFocus());
    // Arrow keys on the closed drop-down choose, as the user's pick does.
    QTest::keyClick(combo, com == EasyZvtCom::COM ? Qt::Key_Down : Qt::Key_Up);
}

// Opens the stored network terminal without editing it and compares titles, labels, choices and
// field texts.
void TerminalDialogsTest::form_showsTheTerminalInItsRows()
{
    EcTerminalFormDialogWidget* form = openForm(terminalFor(Start::storedLan));
    QVERIFY(form);
    QCOMPARE(form->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Bearbeiten"));
    // Labels with a buddy are the ones that belong to an input field, which leaves out the title
    // and other plain texts. The comparison covers the wording and also the order in which the
    // form created the rows.
    QStringList labels;
    for (const QLabel* label : form->findChildren<QLabel*>())
        if (label->buddy())
            labels << label->text();
    QCOMPARE(labels, (QStringList{u"Name:"_s, u"COM"_s, u"ComSpeed"_s, u"ComStop"_s, u"IP-Adresse:"_s, u"Port"_s,
                                  u"Typ:"_s, u"Passwort"_s, u"Kassen-Nr.:"_s, u"Kassedruck"_s}));

    auto* com = form->findChild<QComboBox*>(QStringLiteral("field_com"));
    QCOMPARE(com->currentText(), QStringLiteral("LAN - Netzwerk"));
    QCOMPARE(com->count(), 2);
    auto* typ = form->findChild<QComboBox*>(QStringLiteral("field_typ"));
    QCOMPARE(typ->currentText(), QStringLiteral("0 - Allgemein / automatische Erkennung"));
    QCOMPARE(typ->count(), int(kx::easyzvt::members<kx::easyzvt::EasyZvtTyp>().size()));
    // Starts below 0 so that the first type, "0 - Allgemein / automatische Erkennung", passes. The
    // number is the part before the first space, and it has to grow from entry to entry, which
    // rules out both duplicates and a wrong order.
    int previous = -1;
    for (int index = 0; index < typ->count(); ++index) {
        const int number = typ->itemText(index).section(u' ', 0, 0).toInt();
        QVERIFY2(number > previous, qPrintable(typ->itemText(index)));
        previous = number;
    }

    // The field hides the password on screen but still holds the real text, so an edit starts from
    // the stored value.
    auto* password = form->findChild<EditableTextField*>(QStringLiteral("field_password"));
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QCOMPARE(password->text(), QStringLiteral("000000"));
    QCOMPARE(form->findChild<EditableTextField*>(QStringLiteral("field_kasseNr"))->text(), QStringLiteral("3"));
    QCOMPARE(form->findChild<EditableTextField*>(QStringLiteral("field_ip"))->text(), QStringLiteral("192.0.2.10"));
    QCOMPARE(form->findChild<ButtonWidget*>(QStringLiteral("confirmButton"))->text(), QStringLiteral("Speichern"));
    QCOMPARE(form->findChild<ButtonWidget*>(QStringLiteral("cancelButton"))->text(), _texts->buttonCancel());
}

// Pairs an edit with the text the row and the terminal must both have afterwards. Names and
// addresses lose the spaces around them, while a password keeps them, as they may be part of it.
void TerminalDialogsTest::committedText_becomesTheTerminalsValue_data()
{
    QTest::addColumn<Start>("start");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("value");

    const auto lan = Start::storedLan;
    const auto serial = Start::storedSerial;
    const auto enter = Finish::enter;
    const auto leave = Finish::leave;
    QTest::newRow("name trimmed on Enter") << lan << Edit{u"field_name"_s, u"  Kasse 2  "_s, enter} << "Kasse 2";
    QTest::newRow("name trimmed on leaving") << lan << Edit{u"field_name"_s, u"  Kasse 2  "_s, leave} << "Kasse 2";
    QTest::newRow("address trimmed on Enter") << lan << Edit{u"field_ip"_s, u" 192.0.2.5 "_s, enter} << "192.0.2.5";
    QTest::newRow("address trimmed on leaving") << lan << Edit{u"field_ip"_s, u" 192.0.2.5 "_s, leave} << "192.0.2.5";
    QTest::newRow("password keeps its spaces on Enter")
        << lan << Edit{u"field_password"_s, u" geheim "_s, enter} << " geheim ";
    QTest::newRow("password keeps its spaces on leaving")
        << lan << Edit{u"field_password"_s, u"geheim "_s, leave} << "geheim ";
    // An emptied field means different things: the port falls back to 22000, ComSpeed and ComStop
    // become 0, and the till number further down keeps its 3.
    QTest::newRow("empty port is 22000") << lan << Edit{u"field_port"_s, u""_s, enter} << "22000";
    QTest::newRow("port") << lan << Edit{u"field_port"_s, u"20007"_s, leave} << "20007";
    QTest::newRow("empty ComSpeed is 0") << serial << Edit{u"field_comSpeed"_s, u""_s, enter} << "0";
    QTest::newRow("empty ComStop is 0") << serial << Edit{u"field_comStop"_s, u""_s, leave} << "0";
    QTest::newRow("ComSpeed") << serial << Edit{u"field_comSpeed"_s, u"9600"_s, enter} << "9600";
    QTest::newRow("cash point") << lan << Edit{u"field_kasseNr"_s, u"12"_s, enter} << "12";
    QTest::newRow("empty cash point changes nothing") << lan << Edit{u"field_kasseNr"_s, u""_s, enter} << "3";
    // Twenty nines exceed even an unsigned 64-bit number, so there is no value to take over and
    // the stored 3 must remain.
    QTest::newRow("cash point too long to read changes nothing")
        << lan << Edit{u"field_kasseNr"_s, u"99999999999999999999"_s, leave} << "3";
}

void TerminalDialogsTest::committedText_becomesTheTerminalsValue()
{
    QFETCH(Start, start);
    QFETCH(Edit, edit);
    QFETCH(QString, value);

    EcTerminalFormDialogWidget* form = openForm(terminalFor(start));
    QVERIFY(form);
    commit(form, edit);
    // The terminal is compared before the field, because its value has to be there as soon as the
    // edit is committed. The shown text may follow a little later and is therefore waited for.
    QCOMPARE(valueOf(form->edited(), edit.field), value);
    // The row shows what the terminal holds now.
    QTRY_COMPARE(form->findChild<EditableTextField*>(edit.field)->text(), value);
    // Other rows are untouched.
    const EcTerminal before = terminalFor(start);
    // Guards against an edit that lands in the wrong member or resets a neighbour. The starting
    // terminal is built again for this, since the form has its own copy.
    for (const QString& other : {u"field_name"_s, u"field_ip"_s, u"field_password"_s, u"field_port"_s,
                                 u"field_kasseNr"_s, u"field_comSpeed"_s}) {
        if (other != edit.field)
            QCOMPARE(valueOf(form->edited(), other), valueOf(before, other));
    }
}

// A row gives the start, the connection to end up with, the edits in order and whether confirming
// must then be possible. It takes two things: a terminal that is valid for its connection, and a
// difference from the one the form was opened with. A new terminal counts as a change without any
// edit.
void TerminalDialogsTest::confirm_offeredForAValidChangedTerminal_data()
{
    QTest::addColumn<Start>("start");
    QTest::addColumn<EasyZvtCom>("com");
    QTest::addColumn<QList<Edit>>("edits");
    QTest::addColumn<bool>("offered");

    const auto lan = EasyZvtCom::LAN;
    const auto serial = EasyZvtCom::COM;
    const Edit address{u"field_ip"_s, u"192.0.2.44"_s};
    QTest::newRow("new terminal without an address") << Start::newTerminal << lan << QList<Edit>{} << false;
    QTest::newRow("new terminal, only renamed")
        << Start::newTerminal << lan << QList<Edit>{{u"field_name"_s, u"Bar"_s}} << false;
    QTest::newRow("new terminal with an address") << Start::newTerminal << lan << QList<Edit>{address} << true;
    // Same start as the first row, which is refused, but on a serial port: the missing address no
    // longer matters.
    QTest::newRow("new terminal on a serial port needs no address")
        << Start::newTerminal << serial << QList<Edit>{} << true;
    // Clearing the field gives a speed of 0, which is not valid on a serial port.
    QTest::newRow("serial port with ComSpeed cleared")
        << Start::newTerminal << serial << QList<Edit>{{u"field_comSpeed"_s, u""_s}} << false;
    QTest::newRow("stored terminal unchanged") << Start::storedLan << lan << QList<Edit>{} << false;
    QTest::newRow("stored terminal renamed")
        << Start::storedLan << lan << QList<Edit>{{u"field_name"_s, u"Bar"_s}} << true;
    // What counts is the difference from the original and not whether something was edited:
    // "Theke" to "Bar" and back to "Theke" leaves nothing to save.
    QTest::newRow("renamed and named back")
        << Start::storedLan << lan
        << QList<Edit>{{u"field_name"_s, u"Bar"_s}, {u"field_name"_s, u"Theke"_s, Finish::leave}} << false;
    // Trimming comes before the comparison, so " Theke " is the stored "Theke" again.
    QTest::newRow("name with spaces around is no change")
        << Start::storedLan << lan << QList<Edit>{{u"field_name"_s, u" Theke "_s, Finish::leave}} << false;
    // The empty text becomes 22000, which is the port the terminal already had, so the edit is
    // valid but changes nothing.
    QTest::newRow("port cleared to the 22000 it had")
        << Start::storedLan << lan << QList<Edit>{{u"field_port"_s, u""_s}} << false;
    QTest::newRow("address removed") << Start::storedLan << lan << QList<Edit>{{u"field_ip"_s, u""_s}} << false;
    QTest::newRow("cash point 0") << Start::storedLan << lan << QList<Edit>{{u"field_kasseNr"_s, u"0"_s}} << false;
    QTest::newRow("password changed") << Start::storedLan << lan << QList<Edit>{{u"field_password"_s, u"123456"_s}}
                                      << true;
    QTest::newRow("stored serial terminal switched to network without address")
        << Start::storedSerial << lan << QList<Edit>{} << false;
    QTest::newRow("switched to network with an address") << Start::storedSerial << lan << QList<Edit>{address} << true;
}

void TerminalDialogsTest::confirm_offeredForAValidChangedTerminal()
{
    QFETCH(Start, start);
    QFETCH(EasyZvtCom, com);
    QFETCH(QList<Edit>, edits);
    QFETCH(bool, offered);

    EcTerminalFormDialogWidget* form = openForm(terminalFor(start));
    QVERIFY(form);
    // The connection is switched before the edits, because an address can be typed only while the
    // network rows are enabled. It is skipped when nothing is to change, as the arrow key would
    // have no entry to move to.
    if (form->edited().com != com)
        chooseCom(form, com);
    QCOMPARE(form->edited().com, com);
    for (const Edit& edit : edits)
        commit(form, edit);

    auto* confirm = form->findChild<ButtonWidget*>(QStringLiteral("confirmButton"));
    QVERIFY(confirm);
    // The same decision is checked in three places, namely the enabled state, the colour and
    // canConfirm(), so that they cannot drift apart.
    QCOMPARE(confirm->isEnabled(), offered);
    QCOMPARE(confirm->shownBackground(), offered ? ThemeColors::green : ThemeColors::lightGrey);
    QCOMPARE(form->canConfirm(), offered);
    // Clicked in both cases: a disabled button must swallow the click and leave the dialog open.
    QTest::mouseClick(confirm, Qt::LeftButton);
    QCOMPARE(form->isVisible(), !offered);
    // A dialog that is still open also reports Rejected, as that is the initial result. The
    // visibility check before this one is what tells a refused click from a closed dialog.
    QCOMPARE(form->result(), offered ? int(QDialog::Accepted) : int(QDialog::Rejected));
}

// Covers both connections as a starting point and as the result of a switch, so the rows are
// checked after opening and after a change in the open form.
void TerminalDialogsTest::connection_enablesItsOwnRows_data()
{
    QTest::addColumn<Start>("start");
    QTest::addColumn<EasyZvtCom>("com");
    QTest::newRow("network terminal") << Start::storedLan << EasyZvtCom::LAN;
    QTest::newRow("network terminal switched to a serial port") << Start::storedLan << EasyZvtCom::COM;
    QTest::newRow("serial terminal") << Start::storedSerial << EasyZvtCom::COM;
    QTest::newRow("serial terminal switched to network") << Start::storedSerial << EasyZvtCom::LAN;
}

void TerminalDialogsTest::connection_enablesItsOwnRows()
{
    QFETCH(Start, start);
    QFETCH(EasyZvtCom, com);

    EcTerminalFormDialogWidget* form = openForm(terminalFor(start));
    QVERIFY(form);
    if (form->edited().com != com)
        chooseCom(form, com);
    QCOMPARE(form->edited().com, com);
    // The rows of the two connections are each other's opposite: with LAN, address and port are
    // enabled and speed and stop are not, and with COM it is the other way round.
    const bool lan = com == EasyZvtCom::LAN;
    QCOMPARE(form->findChild<QComboBox*>(QStringLiteral("field_com"))->currentText(),
             lan ? QStringLiteral("LAN - Netzwerk") : QStringLiteral("COM - COM-Port, automaische Suche"));
    for (const QString& name : {u"field_ip"_s, u"field_port"_s})
        QVERIFY2(form->findChild<QWidget*>(name)->isEnabled() == lan, qPrintable(name));
    for (const QString& name : {u"field_comSpeed"_s, u"field_comStop"_s})
        QVERIFY2(form->findChild<QWidget*>(name)->isEnabled() == !lan, qPrintable(name));
    // These rows apply to either connection and must stay usable whatever is chosen. commit()
    // relies on this for field_typ, to which it moves the focus.
    for (const QString& name :
         {u"field_name"_s, u"field_typ"_s, u"field_password"_s, u"field_kasseNr"_s, u"field_kasseDruck"_s})
        QVERIFY2(form->findChild<QWidget*>(name)->isEnabled(), qPrintable(name));
}

// The stored terminal starts with the switch off, so the first click is a change that can be
// confirmed. The second restores the original, after which there is nothing left to confirm.
void TerminalDialogsTest::kassedruck_switchTogglesTheTerminal()
{
    EcTerminalFormDialogWidget* form = openForm(terminalFor(Start::storedLan));
    QVERIFY(form);
    // The state text and the switch are looked up inside this field and not in the whole form, so
    // that the names cannot match parts of another row.
    auto* field = form->findChild<EditableBinaryField*>(QStringLiteral("field_kasseDruck"));
    auto* state = field->findChild<QLabel*>(QStringLiteral("stateText"));
    QCOMPARE(state->text(), QStringLiteral("Terminal druckt Beleg"));
    QTest::mouseClick(field->findChild<QWidget*>(QStringLiteral("switch")), Qt::LeftButton);
    QVERIFY(form->edited().kasseDruck);
    QCOMPARE(state->text(), QStringLiteral("Kasse druckt Beleg"));
    QVERIFY(form->canConfirm());
    QTest::mouseClick(field->findChild<QWidget*>(QStringLiteral("switch")), Qt::LeftButton);
    QVERIFY(!form->edited().kasseDruck);
    QVERIFY(!form->canConfirm());
}

// The limits are tested from both sides: 1023 and 65536 are refused, 1024 and 65535 are taken. The
// port 3060 is in range but is the configured one, so there is nothing to apply.
void TerminalDialogsTest::portApply_offeredForAnotherPortInRange_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("offered");
    QTest::newRow("below 1024") << QStringList{u"1023"_s} << 1023 << false;
    QTest::newRow("1024") << QStringList{u"1024"_s} << 1024 << true;
    QTest::newRow("65535") << QStringList{u"65535"_s} << 65535 << true;
    QTest::newRow("above 65535") << QStringList{u"65536"_s} << 65536 << false;
    QTest::newRow("the configured port") << QStringList{u"3060"_s} << 3060 << false;
    // With an empty text there is no number to read, so the 8080 typed before it stays the edited
    // port and can still be applied.
    QTest::newRow("an empty text leaves the edited port") << QStringList{u"8080"_s, u""_s} << 8080 << true;
    // The letter is dropped as it is typed and the digits around it close up, which makes "80x81"
    // the port 8081.
    QTest::newRow("letters are not taken") << QStringList{u"80x81"_s} << 8081 << true;
}

void TerminalDialogsTest::portApply_offeredForAnotherPortInRange()
{
    QFETCH(QStringList, typed);
    QFETCH(int, port);
    QFETCH(bool, offered);

    _host = std::make_unique<QWidget>();
    _host->show();
    auto* dialog = new PortFormDialogWidget({.texts = *_texts, .configuredPort = 3060}, _host.get());
    dialog->open();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(),
             _texts->networkPortDialogTitle() + u':');
    // Before any typing the dialog shows the configured port, which is no change.
    QVERIFY(!dialog->findChild<ButtonWidget*>(QStringLiteral("applyButton"))->isEnabled());

    for (const QString& text : typed)
        type(dialog, QStringLiteral("portField"), text);
    // The port is compared for refused input too: 1023 is held as the edited value and merely
    // cannot be applied.
    QCOMPARE(dialog->port(), port);
    auto* apply = dialog->findChild<ButtonWidget*>(QStringLiteral("applyButton"));
    QCOMPARE(apply->isEnabled(), offered);
    QCOMPARE(apply->shownBackground(), offered ? ThemeColors::green : ThemeColors::lightGrey);
    QTest::mouseClick(apply, Qt::LeftButton);
    QCOMPARE(dialog->result(), offered ? int(QDialog::Accepted) : int(QDialog::Rejected));
}

// `committed` holds edits that are finished first, `typed` the one still open when the button is
// clicked. The tables elsewhere end their edits before the click, so they would not notice a
// button that reacts only to committed text.
void TerminalDialogsTest::form_typedThenConfirmClicked_data()
{
    QTest::addColumn<Start>("start");
    QTest::addColumn<QList<Edit>>("committed");
    QTest::addColumn<Edit>("typed");
    QTest::addColumn<bool>("accepted");

    // Typed and not finished: the click on the confirm button is what ends the edit.
    QTest::newRow("address typed into a new terminal")
        << Start::newTerminal << QList<Edit>{} << Edit{u"field_ip"_s, u"192.0.2.44"_s} << true;
    // After "Bar" is committed the button is enabled. Typing "Theke" has to disable it again at
    // once, or the click would accept a form without a change.
    QTest::newRow("renamed, then the old name typed back")
        << Start::storedLan << QList<Edit>{{u"field_name"_s, u"Bar"_s}} << Edit{u"field_name"_s, u"Theke"_s} << false;
    QTest::newRow("renamed, then the address typed away")
        << Start::storedLan << QList<Edit>{{u"field_name"_s, u"Bar"_s}} << Edit{u"field_ip"_s, u""_s} << false;
    QTest::newRow("stored terminal renamed by typing")
        << Start::storedLan << QList<Edit>{} << Edit{u"field_name"_s, u"Bar"_s} << true;
    QTest::newRow("cash point 0 typed") << Start::storedLan << QList<Edit>{{u"field_name"_s, u"Bar"_s}}
                                        << Edit{u"field_kasseNr"_s, u"0"_s} << false;
}

void TerminalDialogsTest::form_typedThenConfirmClicked()
{
    QFETCH(Start, start);
    QFETCH(QList<Edit>, committed);
    QFETCH(Edit, typed);
    QFETCH(bool, accepted);

    // Watched by a QPointer because the click may close the form, and the checks after it still
    // use it.
    QPointer<EcTerminalFormDialogWidget> form = openForm(terminalFor(start));
    QVERIFY(form);
    for (const Edit& edit : committed)
        commit(form, edit);
    // Leaves the edit open: no Return is sent and the focus stays in the field, which is the
    // difference from commit().
    QVERIFY(UserInput::typeOver(form->findChild<EditableTextField*>(typed.field), typed.typed));
    // The button follows the text as it stands, before anything is committed.
    QPointer<ButtonWidget> confirm = form->findChild<ButtonWidget*>(QStringLiteral("confirmButton"));
    QVERIFY(confirm);
    QCOMPARE(confirm->isEnabled(), accepted);
    QCOMPARE(confirm->shownBackground(), accepted ? ThemeColors::green : ThemeColors::lightGrey);

    QVERIFY(UserInput::click(confirm));
    // Ending the edit by the click may redraw parts of the form. The button must survive that,
    // because one replaced between press and release would lose the click.
    QVERIFY(confirm);
    QCOMPARE(form->result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(form->isVisible(), !accepted);
    // Comparing with the raw text works because no accepted row has spaces around it, so trimming
    // cannot make a difference.
    if (accepted)
        QCOMPARE(valueOf(form->edited(), typed.field), typed.typed);
}

// The configured port is 3060 in all rows. In most of them the port committed first calls for the
// opposite button state from the text typed last, so a button that still follows the committed
// port gives the wrong answer.
void TerminalDialogsTest::port_typedThenApplyClicked_data()
{
    QTest::addColumn<QStringList>("committed");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("another port typed") << QStringList{} << u"4000"_s << true;
    QTest::newRow("4000, then 80 typed") << QStringList{u"4000"_s} << u"80"_s << false;
    QTest::newRow("4000, then 0 typed") << QStringList{u"4000"_s} << u"0"_s << false;
    QTest::newRow("4000, then the configured port typed") << QStringList{u"4000"_s} << u"3060"_s << false;
    QTest::newRow("80, then 4000 typed") << QStringList{u"80"_s} << u"4000"_s << true;
}

void TerminalDialogsTest::port_typedThenApplyClicked()
{
    QFETCH(QStringList, committed);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);

    _host = std::make_unique<QWidget>();
    _host->show();
    QPointer<PortFormDialogWidget> dialog =
        new PortFormDialogWidget({.texts = *_texts, .configuredPort = 3060}, _host.get());
    dialog->open();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    auto* field = dialog->findChild<EditableTextField*>(QStringLiteral("portField"));
    // Finished with Return, so that the dialog has taken these ports before the last text is typed
    // and left open.
    for (const QString& text : committed) {
        QVERIFY(UserInput::typeOver(field, text));
        QTest::keyClick(field, Qt::Key_Return);
    }
    QVERIFY(UserInput::typeOver(field, typed));
    QPointer<ButtonWidget> apply = dialog->findChild<ButtonWidget*>(QStringLiteral("applyButton"));
    QCOMPARE(apply->isEnabled(), accepted);

    // The click has to commit the open text and press the button in one go. The port is compared
    // afterwards to show that the typed number, and not the earlier one, was accepted.
    QVERIFY(UserInput::click(apply));
    QVERIFY(apply);
    QCOMPARE(dialog->result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
    if (accepted)
        QCOMPARE(dialog->port(), typed.toInt());
}

// `value` is what the row must hold after the edit, and `largest` the limit named in the message.
// A limit of -1 marks the row whose number is accepted, so no message is expected there.
void TerminalDialogsTest::numberTooLarge_refusedAndSaidSo_data()
{
    QTest::addColumn<Start>("start");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("value");
    QTest::addColumn<qint64>("largest");
    const auto lan = Start::storedLan;
    // easyZVT's "KasseNr" is a REG_DWORD: a larger till number would reach it cut to 32 bits.
    QTest::newRow("till number above 32 bits")
        << lan << Edit{u"field_kasseNr"_s, u"99999999999"_s, Finish::enter} << "3" << qint64(4294967295);
    // This number cannot be read even as 64 bits, yet the user must get the same message with the
    // same limit as for one that can be read and is too large.
    QTest::newRow("till number too long to read")
        << lan << Edit{u"field_kasseNr"_s, u"99999999999999999999"_s, Finish::leave} << "3" << qint64(4294967295);
    // 4294967295 is 2^32 - 1, the largest value 32 bits can hold, and so the last one that must be
    // taken.
    QTest::newRow("largest till number") << lan << Edit{u"field_kasseNr"_s, u"4294967295"_s, Finish::enter}
                                         << "4294967295" << qint64(-1);
    QTest::newRow("port") << lan << Edit{u"field_port"_s, u"65536"_s, Finish::enter} << "22000" << qint64(65535);
    QTest::newRow("ComStop") << Start::storedSerial << Edit{u"field_comStop"_s, u"100"_s, Finish::leave} << "2"
                             << qint64(99);
}

void TerminalDialogsTest::numberTooLarge_refusedAndSaidSo()
{
    QFETCH(Start, start);
    QFETCH(Edit, edit);
    QFETCH(QString, value);
    QFETCH(qint64, largest);
    // The tooltip is shared by the whole application. One left from an earlier row could satisfy
    // the check below although this row showed none.
    QToolTip::hideText();
    EcTerminalFormDialogWidget* form = openForm(terminalFor(start));
    QVERIFY(form);
    // Read before the edit, so that the accepting row can prove the value really changed.
    const QString before = valueOf(form->edited(), edit.field);
    commit(form, edit);

    QCOMPARE(valueOf(form->edited(), edit.field), value);
    auto* field = form->findChild<EditableTextField*>(edit.field);
    QTRY_COMPARE(field->text(), value);
    // The accepted number leaves no message behind. Comparing with the earlier value makes sure
    // that the row did not pass just because nothing happened.
    if (largest < 0) {
        QVERIFY(value != before);
        QVERIFY(field->accessibleDescription().isEmpty());
        return;
    }
    // Refused, and said why: in the window's language, beside the field.
    const QString said = _texts->numberTooLarge(largest);
    // Fixes the wording and also the plain digits of the limit: 4294967295 must appear without
    // group separators.
    QCOMPARE(said, u"Bitte eine Zahl bis höchstens %1 eingeben."_s.arg(largest));
    QTRY_COMPARE(QToolTip::text(), said);
    // The same sentence is set as the accessible description, so that it also reaches users of a
    // screen reader, who may not see the tooltip.
    QCOMPARE(field->accessibleDescription(), said);
    QToolTip::hideText();
}

// Both directions are tried, because switching the access off has to count as a change just as
// much as switching it on.
void TerminalDialogsTest::portDialog_reachSwitch_isAChangeOfItsOwn_data()
{
    QTest::addColumn<bool>("configured");
    QTest::newRow("this computer only, then others too") << false;
    QTest::newRow("others too, then this computer only") << true;
}

void TerminalDialogsTest::portDialog_reachSwitch_isAChangeOfItsOwn()
{
    QFETCH(bool, configured);
    _host = std::make_unique<QWidget>();
    _host->show();
    auto* dialog = new PortFormDialogWidget(
        {.texts = *_texts, .configuredPort = 3060, .acceptsOtherComputers = configured}, _host.get());
    dialog->open();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    auto* others = dialog->findChild<ToggleSwitch*>(QStringLiteral("acceptOtherComputersSwitch"));
    QVERIFY(others);
    // The switch starts from the configured value, and the button is disabled because nothing
    // differs yet.
    QCOMPARE(others->isChecked(), configured);
    QCOMPARE(others->accessibleName(), _texts->posAcceptOtherComputers());
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("acceptOtherComputersWarning"))->text(),
             _texts->posAcceptOtherComputersWarning());
    QVERIFY(!dialog->findChild<ButtonWidget*>(QStringLiteral("applyButton"))->isEnabled());

    // The port stays; the switch alone is a change to apply, and switching back is none.
    QTest::mouseClick(others, Qt::LeftButton);
    QCOMPARE(dialog->acceptsOtherComputers(), !configured);
    QVERIFY(dialog->findChild<ButtonWidget*>(QStringLiteral("applyButton"))->isEnabled());
    // The way back goes by keyboard, which also shows that the switch can be reached and used
    // without a mouse.
    others->setFocus(Qt::TabFocusReason);
    QTest::keyClick(others, Qt::Key_Space);
    QCOMPARE(dialog->acceptsOtherComputers(), configured);
    QVERIFY(!dialog->findChild<ButtonWidget*>(QStringLiteral("applyButton"))->isEnabled());
    // The third change leaves the switch opposite to the configured value, so there is something
    // to apply when the button is clicked.
    QTest::mouseClick(others, Qt::LeftButton);

    auto* apply = dialog->findChild<ButtonWidget*>(QStringLiteral("applyButton"));
    QTest::mouseClick(apply, Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // The port was not touched and must come back as configured, since the page hands over both
    // values together.
    QCOMPARE(dialog->port(), 3060);
    QCOMPARE(dialog->acceptsOtherComputers(), !configured);
}

// The row decides which button stands first and which key is pressed. The answer must not depend
// on the order, so both layouts are tried with both keys. The key is stored as an int and turned
// back into a Qt::Key when it is sent.
void TerminalDialogsTest::question_keyboardAnswersTheSafeChoice_data()
{
    QTest::addColumn<bool>("yesFirst");
    QTest::addColumn<int>("key");
    QTest::newRow("delete first, Enter") << true << int(Qt::Key_Return);
    QTest::newRow("delete first, Space") << true << int(Qt::Key_Space);
    QTest::newRow("proceed last, Enter") << false << int(Qt::Key_Return);
    QTest::newRow("proceed last, Space") << false << int(Qt::Key_Space);
}

void TerminalDialogsTest::question_keyboardAnswersTheSafeChoice()
{
    QFETCH(bool, yesFirst);
    QFETCH(int, key);
    _host = std::make_unique<QWidget>();
    _host->show();
    auto* question = new ConfirmDialogWidget({.title = _texts->terminalsConfirmDelete(),
                                              .yes = {_texts->buttonDelete(), ThemeColors::danger},
                                              .no = {_texts->buttonCancel(), ThemeColors::accent},
                                              .yesFirst = yesFirst},
                                             _host.get());
    // The spy is attached before the dialog opens, so that it cannot miss the signal. It also
    // keeps the result the dialog finished with.
    QSignalSpy finished(question, &QDialog::finished);
    question->open();
    QVERIFY(QTest::qWaitForWindowActive(question));
    // Focus must rest on the "no" button without any help from the test, since that is what makes
    // a hasty key press harmless. The key then goes to whatever has the focus, as it would for a
    // user.
    QTRY_COMPARE(QApplication::focusWidget(), question->findChild<QWidget*>(QStringLiteral("noButton")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QTRY_COMPARE(finished.count(), 1);
    // Rejected here comes from the signal, so it proves that the dialog was answered with no and
    // not merely left open.
    QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
}

// Creates the QApplication that the widgets need and runs the slots. The .moc file is included
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TerminalDialogsTest)
#include "TerminalDialogsTest.moc"
