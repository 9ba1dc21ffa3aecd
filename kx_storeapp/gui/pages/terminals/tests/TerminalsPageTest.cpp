#include "gui/app/PageContext.h"
#include "gui/pages/terminals/TerminalStatusIcon.h"
#include "gui/pages/terminals/TerminalsWidget.h"
#include "gui/tests/support/PageUnderTest.h"
#include "gui/tests/support/PosPoller.h"
#include "gui/tests/support/ServicesFixture.h"
#include "gui/tests/support/UserInput.h"
#include "gui/widgets/ButtonWidget.h"
#include "gui/widgets/EditableTextField.h"
#include "gui/widgets/ThemeColors.h"
#include "kx_easyzvt/easyzvt.h"
#include "kx_easyzvt/easyzvt_registry.h"
#include "l10n/AppLocalizations.h"
#include "services/ContextService.h"
#include "services/http/HttpService.h"
#include "services/terminal/EcTerminalService.h"
#include "services/transaction/TransactionService.h"

#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
// A stored terminal for the list file: "T<n>", on the network unless a serial speed is given.
QByteArray terminalJson(int n, const QByteArray& name, const QByteArray& more = {})
{
    return R"({"terminalId":"T)" + QByteArray::number(n) + R"(","name":")" + name + R"(","ip":"192.0.2.)" +
           QByteArray::number(10 + n) + R"(","kasseNr":)" + QByteArray::number(n) +
           (more.isEmpty() ? QByteArray() : "," + more) + "}";
}

// Takes finished objects as terminalJson makes them. An empty list gives {"all":[]}, which is
// still valid.
QByteArray terminalList(const QList<QByteArray>& terminals)
{
    return R"({"all":[)" + terminals.join(',') + "]}";
}

// The page over real services, in English.
struct TerminalsPage : PageUnderTest<TerminalsWidget>
{
    // With listFileRead, the page is built once the list file is in memory (its passwords may not be).
    explicit TerminalsPage(ServicesFixture::Options options = {}, bool listFileRead = false)
        : PageUnderTest(std::move(options))
    {
        if (listFileRead)
            (void)QTest::qWaitFor([this] { return fixture.terminals->hasTerminals(); });
        (void)open();
    }

    // Being loaded is more than having terminals: the list may be in memory while passwords are
    // still being read. Gives false after the five seconds qWaitFor allows by default. The test
    // has to check the result itself, as a failed QVERIFY in a helper would not end the test.
    [[nodiscard]] bool listRead()
    {
        return QTest::qWaitFor([this] { return fixture.terminals->isLoaded(); });
    }

    QWidget* entry(const std::string& terminalId) const
    {
        return find(u"terminalEntry_"_s + QString::fromStdString(terminalId));
    }
    template <typename T = QWidget> T* in(const std::string& terminalId, const QString& name) const
    {
        QWidget* found = entry(terminalId);
        return found ? found->findChild<T*>(name) : nullptr;
    }
};

// The port as written to disk, not as the running service has it. An unreadable file, broken JSON,
// or a missing or non-numeric http_port all give -1, which equals no real port, so a caller can
// retry until the file has been written.
int storedPort(const ServicesFixture& fixture)
{
    QFile file(QDir(fixture.home()).filePath(u"preferences.json"_s));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return QJsonDocument::fromJson(file.readAll()).object().value(u"http_port"_s).toInt(-1);
}

// Tests just whether something accepts a TCP connection on the local machine; no request is sent.
// False when the connection is refused or not made within 2000 ms. The socket closes when it goes
// out of scope.
bool answers(int port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    return socket.waitForConnected(2000);
}
} // namespace

class TerminalsPageTest : public QObject
{
    Q_OBJECT
private slots:
    void noTerminals_noteThenACreatedTerminalInTheList();
    void entry_showsTheTerminalAndItsLink_data();
    void entry_showsTheTerminalAndItsLink();
    void copyLink_putsTheLinkOnTheClipboard();
    void edit_savedOrLeft_data();
    void edit_savedOrLeft();
    void delete_confirmedOrLeft_data();
    void delete_confirmedOrLeft();
    void testPayment_gearTurnsOnItsEntryUntilTheResult();
    void testPayment_refused_showsTheRefusal();
    void listNotRead_createEditDeleteWait();
    void edit_opensEveryTimeWhileThePosPolls();
    void longName_elidedAndTheButtonsStayInTheEntry_data();
    void longName_elidedAndTheButtonsStayInTheEntry();
    void setPort_movesTheServiceOrTellsWhyNot_data();
    void setPort_movesTheServiceOrTellsWhyNot();
    void create_saysWhenThePasswordLastsOnlyThisSession_data();
    void create_saysWhenThePasswordLastsOnlyThisSession();
};

void TerminalsPageTest::noTerminals_noteThenACreatedTerminalInTheList()
{
    TerminalsPage test;
    QVERIFY(test.listRead());
    QTRY_VERIFY(test.button(u"createTerminalButton"_s) && test.button(u"createTerminalButton"_s)->isEnabled());
    auto* note = test.page->findChild<QLabel*>(u"noTerminalsText"_s);
    QVERIFY(note && note->isVisible());
    QCOMPARE(note->text(), test.texts->terminalsNoneCreatedYet());
    QVERIFY(!test.page->findChild<QScrollArea*>(u"terminalList"_s));

    click(test.button(u"createTerminalButton"_s));
    QDialog* form = test.dialog(u"terminalForm"_s);
    QVERIFY(form);
    QCOMPARE(form->findChild<QLabel*>(u"dialogTitle"_s)->text(), test.texts->terminalsCreateNewTitle());
    QCOMPARE(form->findChild<EditableTextField*>(u"field_name"_s)->text(), test.texts->terminalsNewTerminalName());
    QCOMPARE(form->findChild<ButtonWidget*>(u"confirmButton"_s)->text(), test.texts->buttonTerminalCreate());
    QVERIFY(!form->findChild<ButtonWidget*>(u"confirmButton"_s)->isEnabled());
    type(form, u"field_ip"_s, u"192.0.2.99"_s);
    click(form->findChild<ButtonWidget*>(u"confirmButton"_s));

    QTRY_COMPARE(int(test.fixture.terminals->allTerminals().size()), 1);
    const EcTerminal created = test.fixture.terminals->allTerminals().front();
    QCOMPARE(QString::fromStdString(created.name), test.texts->terminalsNewTerminalName());
    QCOMPARE(created.ip, std::string("192.0.2.99"));
    QCOMPARE(test.messages,
             QStringList{test.texts->snackbarMessageTerminalCreated(test.texts->terminalsNewTerminalName())});
    QTRY_VERIFY(test.entry(created.terminalId) && test.entry(created.terminalId)->isVisible());
    QVERIFY(!test.page->findChild<QLabel*>(u"noTerminalsText"_s));
    auto* list = test.page->findChild<QScrollArea*>(u"terminalList"_s);
    QVERIFY(list && list->isAncestorOf(test.entry(created.terminalId)));
    QCOMPARE(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(test.routes.isEmpty());
}

void TerminalsPageTest::entry_showsTheTerminalAndItsLink_data()
{
    QTest::addColumn<QByteArray>("terminal");
    QTest::addColumn<bool>("serving");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("connection");

    const QByteArray serial = terminalJson(2, "Bar", R"("com":"COM","comSpeed":19200,"comStop":2)");
    // Address: 10 + 1 gives 192.0.2.11. The JSON names no port, so the 22000 in the expected text
    // has to be filled in by the code under test.
    QTest::newRow("network terminal, HTTP running") << terminalJson(1, "Theke") << true << "Theke | Kassen-Nr. 1"
                                                    << "IP 192.0.2.11 port 22000";
    QTest::newRow("network terminal, HTTP stopped") << terminalJson(1, "Theke") << false << "Theke | Kassen-Nr. 1"
                                                    << "IP 192.0.2.11 port 22000";
    QTest::newRow("serial terminal, HTTP running") << serial << true << "Bar | Kassen-Nr. 2"
                                                   << "COM 19200S2";
    QTest::newRow("serial terminal, HTTP stopped") << serial << false << "Bar | Kassen-Nr. 2"
                                                   << "COM 19200S2";
}

void TerminalsPageTest::entry_showsTheTerminalAndItsLink()
{
    QFETCH(QByteArray, terminal);
    QFETCH(bool, serving);
    QFETCH(QString, title);
    QFETCH(QString, connection);

    TerminalsPage test({.startHttp = serving, .documents = {{u"ec_terminals.json"_s, terminalList({terminal})}}});
    QVERIFY(test.listRead());
    const std::string id = test.fixture.terminals->allTerminals().front().terminalId;
    QTRY_VERIFY(test.entry(id) && test.in<ButtonWidget>(id, u"editButton"_s)->isEnabled());
    QCOMPARE(test.fixture.http->isRunning(), serving);

    QCOMPARE(test.in<QLabel>(id, u"titleText"_s)->text(), title);
    QCOMPARE(test.in<QLabel>(id, u"connectionText"_s)->text(), connection);
    QVERIFY(test.in(id, u"connectionText"_s)->isVisible());
    QCOMPARE(test.in(id, u"linkText"_s)->isVisible(), serving);
    QCOMPARE(test.in(id, u"copyLinkButton"_s)->isVisible(), serving);
    if (serving) {
        QCOMPARE(test.in<QLabel>(id, u"linkText"_s)->text(), test.fixture.http->theLink() + QString::fromStdString(id));
    }
    const QList<std::pair<QString, QRgb>> buttons{{u"testButton"_s, ThemeColors::green},
                                                  {u"editButton"_s, ThemeColors::accent},
                                                  {u"deleteButton"_s, ThemeColors::danger}};
    for (const auto& [name, colour] : buttons) {
        auto* button = test.in<ButtonWidget>(id, name);
        QVERIFY2(button && button->isVisible() && button->isEnabled(), qPrintable(name));
        QCOMPARE(button->shownBackground(), colour);
    }
    QVERIFY(!test.in<TerminalStatusIcon>(id, u"statusIcon"_s)->property("spinning").toBool());
}

void TerminalsPageTest::copyLink_putsTheLinkOnTheClipboard()
{
    TerminalsPage test({.documents = {{u"ec_terminals.json"_s, terminalList({terminalJson(1, "Theke")})}}});
    QVERIFY(test.listRead());
    QTRY_VERIFY(test.in("T1", u"copyLinkButton"_s));
    QGuiApplication::clipboard()->clear();
    click(test.in("T1", u"copyLinkButton"_s));
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY2(copied.startsWith(test.fixture.http->theLink()) && !test.fixture.http->theLink().isEmpty(),
             qPrintable(copied));
    QVERIFY2(copied.endsWith(u"/T1"_s), qPrintable(copied));
    QCOMPARE(test.messages, QStringList{test.texts->snackbarMessageTerminalLinkCopied()});
}

void TerminalsPageTest::edit_savedOrLeft_data()
{
    // Either the object name of the button to press or the word "Escape", which the test turns
    // into a key press.
    QTest::addColumn<QString>("leaveBy");
    QTest::addColumn<bool>("saved");
    QTest::newRow("saved") << "confirmButton" << true;
    QTest::newRow("cancelled") << "cancelButton" << false;
    QTest::newRow("Escape") << "Escape" << false;
}

void TerminalsPageTest::edit_savedOrLeft()
{
    QFETCH(QString, leaveBy);
    QFETCH(bool, saved);

    TerminalsPage test(
        {.documents = {{u"ec_terminals.json"_s, terminalList({terminalJson(1, "Theke", R"("password":"4711 ")")})}}});
    QVERIFY(test.listRead());
    QTRY_VERIFY(test.in<ButtonWidget>("T1", u"editButton"_s) &&
                test.in<ButtonWidget>("T1", u"editButton"_s)->isEnabled());
    click(test.in("T1", u"editButton"_s));
    QDialog* form = test.dialog(u"terminalForm"_s);
    QVERIFY(form);
    QCOMPARE(form->findChild<QLabel*>(u"dialogTitle"_s)->text(), test.texts->terminalsEditFormTitle());
    QCOMPARE(form->findChild<ButtonWidget*>(u"confirmButton"_s)->text(), test.texts->buttonSaveChanges());
    // The copy carries the password, trailing space and all.
    QCOMPARE(form->findChild<EditableTextField*>(u"field_password"_s)->text(), u"4711 "_s);
    type(form, u"field_name"_s, u"Terrasse"_s);
    if (leaveBy == QLatin1String("Escape"))
        QTest::keyClick(form, Qt::Key_Escape);
    else
        click(form->findChild<ButtonWidget*>(leaveBy));
    QTRY_VERIFY(!test.page->findChild<QDialog*>(u"terminalForm"_s));

    const QString name = saved ? u"Terrasse"_s : u"Theke"_s;
    QCOMPARE(QString::fromStdString(test.fixture.terminals->getTerminal("T1")->name), name);
    QCOMPARE(test.fixture.terminals->getTerminal("T1")->password, std::string("4711 "));
    QCOMPARE(test.messages, saved ? QStringList{test.texts->snackbarMessageChangesSaved(name)} : QStringList{});
    QTRY_COMPARE(test.in<QLabel>("T1", u"titleText"_s)->text(), name + u" | Kassen-Nr. 1"_s);
}

void TerminalsPageTest::delete_confirmedOrLeft_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("confirmed") << "yesButton" << true;
    QTest::newRow("cancelled") << "noButton" << false;
    QTest::newRow("Escape") << "Escape" << false;
}

void TerminalsPageTest::delete_confirmedOrLeft()
{
    QFETCH(QString, answer);
    QFETCH(bool, deleted);

    TerminalsPage test(
        {.documents = {{u"ec_terminals.json"_s, terminalList({terminalJson(1, "Theke"), terminalJson(2, "Bar")})}}});
    QVERIFY(test.listRead());
    QTRY_VERIFY(test.in<ButtonWidget>("T1", u"deleteButton"_s) &&
                test.in<ButtonWidget>("T1", u"deleteButton"_s)->isEnabled());
    click(test.in("T1", u"deleteButton"_s));
    QDialog* dialog = test.dialog(u"confirmDialog"_s);
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QLabel*>(u"dialogTitle"_s)->text(), test.texts->terminalsConfirmDelete());
    QCOMPARE(dialog->findChild<ButtonWidget*>(u"yesButton"_s)->shownBackground(), ThemeColors::danger);
    QCOMPARE(dialog->findChild<ButtonWidget*>(u"yesButton"_s)->text(), test.texts->buttonDelete());
    if (answer == QLatin1String("Escape"))
        QTest::keyClick(dialog, Qt::Key_Escape);
    else
        click(dialog->findChild<ButtonWidget*>(answer));
    QTRY_VERIFY(!test.page->findChild<QDialog*>(u"confirmDialog"_s));

    QCOMPARE(test.fixture.terminals->hasTerminal("T1"), !deleted);
    QVERIFY(test.fixture.terminals->hasTerminal("T2"));
    QCOMPARE(test.messages,
             deleted ? QStringList{test.texts->snackbarMessageTerminalDeleted(u"Theke"_s)} : QStringList{});
    QTRY_COMPARE(test.entry("T1") != nullptr, !deleted);
    QVERIFY(test.entry("T2"));
}

void TerminalsPageTest::testPayment_gearTurnsOnItsEntryUntilTheResult()
{
    TerminalsPage test(
        {.documents = {{u"ec_terminals.json"_s, terminalList({terminalJson(1, "Theke"), terminalJson(2, "Bar")})}}});
    QVERIFY(test.listRead());
    QTRY_VERIFY(test.entry("T1") && test.entry("T2"));
    // easyZVT "installed" as a program that does nothing, and busy: the job stays pending until its
    // outputs change.
    kx::easyzvt::setEasyZvtRegValueInt("Ergebnis", 0);
    kx::easyzvt::setEasyZvtRegValueInt("BelegNr", 812);
    for (const char* value : {"START", "START_UPDATE"})
        kx::easyzvt::setEasyZvtRegValueString(value, "/bin/true");
    kx::easyzvt::setEasyZvtRegValueInt("Aktiv", 1);
    QVERIFY(test.fixture.easyzvt->readRegOutput());
    QVERIFY(test.fixture.easyzvt->easyZvtInstalled());

    click(test.in("T2", u"testButton"_s));
    QDialog* dialog = test.dialog(u"confirmDialog"_s);
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QLabel*>(u"dialogTitle"_s)->text(), test.texts->terminalsTestTitle());
    QStringList lines;
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        lines << label->text();
    QVERIFY(lines.contains(test.texts->terminalsTestDescription()));
    QVERIFY(lines.contains(test.texts->terminalsTerminal(u"Bar"_s)));
    QCOMPARE(dialog->findChild<ButtonWidget*>(u"yesButton"_s)->shownBackground(), ThemeColors::green);
    click(dialog->findChild<ButtonWidget*>(u"yesButton"_s));
    QCOMPARE(test.messages, QStringList{test.texts->snackbarMessageTestPaymentDone(u"Bar"_s)});

    const auto spinning = [&test](const std::string& id) {
        auto* icon = test.in(id, u"statusIcon"_s);
        return icon && icon->property("spinning").toBool();
    };
    QTRY_VERIFY_WITH_TIMEOUT(spinning("T2"), 15000);
    QVERIFY(test.fixture.transactions->hasPendingTransaction());
    QVERIFY(!spinning("T1"));
    // Handed to easyZVT: the job has begun and takes the outputs it began with as its reference.
    QTRY_VERIFY_WITH_TIMEOUT(!test.fixture.transactions->processingMutex(), 15000);
    QVERIFY(spinning("T2"));

    // The job ends: easyZVT idle with its results written, whether or not a poll saw it busy.
    kx::easyzvt::setEasyZvtRegValueInt("BelegNr", 813);
    kx::easyzvt::setEasyZvtRegValueInt("Aktiv", 0);
    QTRY_VERIFY_WITH_TIMEOUT(!test.fixture.transactions->hasPendingTransaction(), 15000);
    QTRY_VERIFY(!spinning("T2"));
    QVERIFY(!spinning("T1"));
}

void TerminalsPageTest::testPayment_refused_showsTheRefusal()
{
    TerminalsPage test({.documents = {{u"ec_terminals.json"_s, terminalList({terminalJson(1, "Theke")})}}});
    QVERIFY(test.listRead());
    QTRY_VERIFY(test.entry("T1"));
    click(test.in("T1", u"testButton"_s));
    QDialog* dialog = test.dialog(u"confirmDialog"_s);
    QVERIFY(dialog);
    // Gone while the question is open (from another window, say); the page rebuilds its list meanwhile.
    test.fixture.terminals->deleteTerminal(*test.fixture.terminals->getTerminal("T1"));
    QTRY_VERIFY(!test.entry("T1"));
    QVERIFY(dialog->isVisible());
    click(dialog->findChild<ButtonWidget*>(u"yesButton"_s));

    QCOMPARE(test.messages, QStringList{test.texts->transactionServiceTerminalNotFound()});
    QVERIFY(!test.fixture.transactions->hasQueuedRequests());
}

void TerminalsPageTest::edit_opensEveryTimeWhileThePosPolls()
{
    TerminalsPage test({.documents = {{u"ec_terminals.json"_s, terminalList({terminalJson(1, "Theke")})}}});
    QVERIFY(test.listRead());
    QTRY_VERIFY(test.entry("T1"));

    PosPoller pos(test.fixture.http->port());
    QTRY_VERIFY(pos.answered() >= 2);

    for (int attempt = 0; attempt < 10; ++attempt) {
        QPointer<QWidget> edit = test.in("T1", u"editButton"_s);
        QVERIFY2(UserInput::click(edit, std::chrono::milliseconds(120)), qPrintable(QString::number(attempt)));
        QDialog* form = test.dialog(u"terminalForm"_s);
        QVERIFY2(form, qPrintable(QString::number(attempt)));
        QVERIFY(UserInput::click(form->findChild<ButtonWidget*>(u"cancelButton"_s)));
        QTRY_VERIFY(!test.page->findChild<QDialog*>(u"terminalForm"_s));
    }
    QVERIFY2(pos.answered() >= 10, qPrintable(QString::number(pos.answered())));
}

void TerminalsPageTest::longName_elidedAndTheButtonsStayInTheEntry_data()
{
    QTest::addColumn<int>("nameLength");
    QTest::addColumn<bool>("elided");
    QTest::newRow("short name") << 5 << false;
    QTest::newRow("120 characters") << 120 << true;
    QTest::newRow("272 characters") << 272 << true;
}

void TerminalsPageTest::longName_elidedAndTheButtonsStayInTheEntry()
{
    QFETCH(int, nameLength);
    QFETCH(bool, elided);
    const QByteArray name = QByteArray("Kasse am Eingang ").repeated(20).left(nameLength);
    TerminalsPage test({.documents = {{u"ec_terminals.json"_s, terminalList({terminalJson(1, name)})}}});
    QVERIFY(test.listRead());
    // The window's smallest size.
    test.window.resize(800, 600);
    test.page->resize(test.window.size());
    QTRY_VERIFY(test.entry("T1"));
    QWidget* entry = test.entry("T1");
    QTRY_VERIFY(entry->isVisible());
    QCoreApplication::processEvents();

    auto* title = test.in<QLabel>("T1", u"titleText"_s);
    const QString full = QString::fromLatin1(name) + u" | Kassen-Nr. 1"_s;
    QCOMPARE(title->text() != full, elided);
    QCOMPARE(title->toolTip(), elided ? full : QString());
    QVERIFY(title->text().endsWith(u" | Kassen-Nr. 1"_s));
    QVERIFY(title->geometry().right() <= entry->width());
    const QRect shown = entry->rect().intersected(entry->visibleRegion().boundingRect());
    for (const QString& button : {u"testButton"_s, u"editButton"_s, u"deleteButton"_s}) {
        auto* widget = test.in(("T1"), button);
        QVERIFY(widget);
        const QRect where(widget->mapTo(entry, QPoint(0, 0)), widget->size());
        QVERIFY2(shown.contains(where), qPrintable(button));
    }
}

void TerminalsPageTest::listNotRead_createEditDeleteWait()
{
    TerminalsPage test({.documents = {{u"ec_terminals.json"_s, terminalList({terminalJson(1, "Theke")})}},
                        .secretReadDelay = std::chrono::seconds(3)},
                       true);
    QVERIFY(test.entry("T1"));
    QVERIFY(!test.fixture.terminals->isLoaded());
    QVERIFY(!test.button(u"createTerminalButton"_s)->isEnabled());
    QVERIFY(!test.in<ButtonWidget>("T1", u"editButton"_s)->isEnabled());
    QVERIFY(!test.in<ButtonWidget>("T1", u"deleteButton"_s)->isEnabled());
    QVERIFY(test.in<ButtonWidget>("T1", u"testButton"_s)->isEnabled());
    QVERIFY(test.button(u"setPortButton"_s)->isEnabled());

    QVERIFY(QTest::qWaitFor([&test] { return test.fixture.terminals->isLoaded(); }, 15000));
    QTRY_VERIFY(test.button(u"createTerminalButton"_s)->isEnabled());
    QVERIFY(test.in<ButtonWidget>("T1", u"editButton"_s)->isEnabled());
    QVERIFY(test.in<ButtonWidget>("T1", u"deleteButton"_s)->isEnabled());
}

void TerminalsPageTest::setPort_movesTheServiceOrTellsWhyNot_data()
{
    QTest::addColumn<bool>("taken");
    QTest::newRow("a free port") << false;
    QTest::newRow("a taken port") << true;
}

void TerminalsPageTest::setPort_movesTheServiceOrTellsWhyNot()
{
    QFETCH(bool, taken);

    TerminalsPage test({.documents = {{u"ec_terminals.json"_s, terminalList({terminalJson(1, "Theke")})}}});
    QVERIFY(test.listRead());
    QTRY_VERIFY(test.entry("T1"));
    const QPointer<QWidget> entry = test.entry("T1");
    const int oldPort = test.fixture.http->port();
    QVERIFY(test.fixture.http->isRunning());
    QTcpServer other;
    QVERIFY(other.listen(QHostAddress::AnyIPv4, 0));
    const int newPort = other.serverPort();
    if (!taken)
        other.close();

    click(test.button(u"setPortButton"_s));
    QDialog* dialog = test.dialog(u"portDialog"_s);
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<EditableTextField*>(u"portField"_s)->text(), QString::number(oldPort));
    type(dialog, u"portField"_s, QString::number(newPort));
    click(dialog->findChild<ButtonWidget*>(u"applyButton"_s));

    QTRY_COMPARE(test.messages.size(), 1);
    QCOMPARE(test.messages.front(),
             taken ? test.texts->snackbarMessagePortNotSet(newPort) : test.texts->snackbarMessagePortSet(newPort));
    const int serving = taken ? oldPort : newPort;
    QCOMPARE(test.fixture.http->port(), serving);
    QVERIFY(test.fixture.http->isRunning());
    QVERIFY(test.fixture.http->theLink().contains(u':' + QString::number(serving) + u'/'));
    // The entry shows the link of the port in use, in place: the list is not built anew.
    QTRY_COMPARE(test.in<QLabel>("T1", u"linkText"_s)->text(), test.fixture.http->theLink() + u"T1"_s);
    QVERIFY(entry);
    QCOMPARE(test.entry("T1"), entry.data());
    QTRY_COMPARE(storedPort(test.fixture), serving);
    QVERIFY(answers(serving));
    if (!taken)
        QVERIFY(!answers(oldPort));
}

void TerminalsPageTest::create_saysWhenThePasswordLastsOnlyThisSession_data()
{
    QTest::addColumn<SecureStore::WriteResult>("store");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("lastsOnlyThisSession");
    QTest::newRow("secret store keeps it") << SecureStore::WriteResult::stored << u"4711"_s << false;
    QTest::newRow("no secret store") << SecureStore::WriteResult::inMemoryOnly << u"4711"_s << true;
    QTest::newRow("secret store fails") << SecureStore::WriteResult::failed << u"4711"_s << true;
    // Without a password there is nothing to lose, so the missing store must not cause a warning.
    // The outcome depends on both columns, not on the store alone.
    QTest::newRow("no secret store, no password") << SecureStore::WriteResult::inMemoryOnly << QString() << false;
}

void TerminalsPageTest::create_saysWhenThePasswordLastsOnlyThisSession()
{
    QFETCH(SecureStore::WriteResult, store);
    QFETCH(QString, password);
    QFETCH(bool, lastsOnlyThisSession);
    TerminalsPage test({.secretWrites = store});
    QVERIFY(test.listRead());
    QTRY_VERIFY(test.button(u"createTerminalButton"_s) && test.button(u"createTerminalButton"_s)->isEnabled());
    click(test.button(u"createTerminalButton"_s));
    QDialog* form = test.dialog(u"terminalForm"_s);
    QVERIFY(form);
    type(form, u"field_ip"_s, u"192.0.2.99"_s);
    if (!password.isEmpty())
        type(form, u"field_password"_s, password);
    click(form->findChild<ButtonWidget*>(u"confirmButton"_s));

    QTRY_COMPARE(test.messages.size(), 1);
    QCOMPARE(test.messages.front(),
             lastsOnlyThisSession ? test.texts->snackbarMessagePasswordKeptUntilExit()
                                  : test.texts->snackbarMessageTerminalCreated(test.texts->terminalsNewTerminalName()));
    // Saved either way: the terminal is there, with its password, for this session.
    QCOMPARE(int(test.fixture.terminals->allTerminals().size()), 1);
    QCOMPARE(QString::fromStdString(test.fixture.terminals->allTerminals().front().password), password);
}

// QTEST_MAIN supplies main(). The .moc include after it is needed because the Q_OBJECT class is
// defined in a .cpp file.
QTEST_MAIN(TerminalsPageTest)
#include "TerminalsPageTest.moc"
