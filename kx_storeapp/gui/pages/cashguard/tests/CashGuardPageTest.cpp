/*
 * Drives the page over the fixture's services with typed text and clicks, then checks widgets,
 * messages, settings and the payment queue. CashGuardPage opens the page and finds widgets by
 * device id, and devicesFile() supplies the stored devices. Tests that need a server start a
 * StandinProcess, set its behaviour through control() where needed and direct the service to it
 * before opening the page. Rebuilds and server answers arrive through the event loop, so their
 * effects are awaited with the QTRY macros.
 */
#include "gui/app/PageContext.h"
#include "gui/pages/cashguard/CashGuardDeviceListTileWidget.h"
#include "gui/pages/cashguard/CashGuardPageWidget.h"
#include "gui/pages/dashboard/StatusColours.h"
#include "gui/tests/support/PageUnderTest.h"
#include "gui/tests/support/PosPoller.h"
#include "gui/tests/support/ServicesFixture.h"
#include "gui/tests/support/UserInput.h"
#include "gui/widgets/ButtonWidget.h"
#include "gui/widgets/EditableTextField.h"
#include "gui/widgets/ToggleSwitch.h"
#include "kx_json/kx_json.h"
#include "kx_storage_repository/KxStorageRepository.h"
#include "kx_storage_repository/SettingKeys.h"
#include "l10n/AppLocalizations.h"
#include "services/ContextService.h"
#include "services/cashguard/CashGuardService.h"
#include "services/cashguard/tests/StandinProcess.h"
#include "services/http/HttpService.h"
#include "services/transaction/TransactionService.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using kx::json::Json;

namespace {
// The page over real services, in English unless told otherwise. Snack bars are kept open until closeSnackBar().
struct CashGuardPage : PageUnderTest<CashGuardPageWidget>
{
    explicit CashGuardPage(ServicesFixture::Options options = {}, QStringView language = u"en")
        : PageUnderTest(std::move(options), {.language = language, .keepSnackBarsOpen = true})
    {
    }

    // Once the devices are read, as the window builds the page.
    [[nodiscard]] bool open()
    {
        // The page is not opened when the wait for the devices times out; the caller then gets
        // false.
        return QTest::qWaitFor([this] { return fixture.cashGuard->devicesAreLoaded(); }) && PageUnderTest::open();
    }

    void useStandin(const StandinProcess& standin)
    {
        // The port comes from the process, so the callers check isRunning() first. They also call
        // this before open(), so that the page starts out with this server.
        fixture.cashGuard->persistConfig(CashGuardConfig("127.0.0.1", standin.port(), "/CashGuardWebAPI", "user"));
    }

    // Looked up anew at each call: a rebuild replaces the entries, and a pointer kept by a test
    // would go stale.
    QWidget* entry(const QString& id) const { return find(u"cgDeviceEntry_"_s + id); }
    // Null when the entry or the child is missing, which lets a waiting condition try again
    // instead of failing in the middle of a rebuild.
    template <typename T = QWidget> T* in(const QString& id, const QString& name) const
    {
        QWidget* found = entry(id);
        return found ? found->findChild<T*>(name) : nullptr;
    }
    // An entry or label that is missing gives an empty string, so a waiting comparison simply goes
    // on.
    QString statusOf(const QString& id) const
    {
        auto* label = in<QLabel>(id, u"statusText"_s);
        return label ? label->text() : QString();
    }
    // False for a missing button as well as for a disabled one. A negated check alone therefore
    // does not prove that the button is there.
    bool enabled(const QString& id, const QString& button) const
    {
        auto* found = in<ButtonWidget>(id, button);
        return found && found->isEnabled();
    }
};

// Ids follow the position: {{"b", "C1"}, {"A", "C2"}} gives D1 the name b and D2 the name A. Names
// and client ids are inserted without escaping, so they must not contain quotes or backslashes.
QByteArray devicesFile(const QList<std::pair<QByteArray, QByteArray>>& devices)
{
    QByteArrayList entries;
    int n = 0;
    for (const auto& [name, cId] : devices)
        entries << R"({"id":"D)" + QByteArray::number(++n) + R"(","name":")" + name + R"(","cId":")" + cId + R"("})";
    return R"({"all":[)" + entries.join(',') + "]}";
}

// The raw text of the setting; comparing it before and after an action shows whether the stored
// configuration changed.
QString storedConfig(ServicesFixture& fixture)
{
    return fixture.storage->initAndGet(settings::cashGuardConfig);
}
} // namespace

// Qt Test runs a slot once per row of the table that the slot with the same name and the ending
// _data fills. The other slots run once.
class CashGuardPageTest : public QObject
{
    Q_OBJECT
private slots:
    void configure_cancel_changesNothing_andEnablesConfigureAgain();
    void configDialog_edits_data();
    void configDialog_edits();
    void storedConfigThatRedirects_isShownAndRefused();
    void dialogs_typedThenConfirmClicked_data();
    void dialogs_typedThenConfirmClicked();

    void proposedName_data();
    void proposedName();
    void devices_sortedOrdinally_withLinkOnlyWhileServing_data();
    void devices_sortedOrdinally_withLinkOnlyWhileServing();
    void createEditDelete_trimmedAndOnlyWhenComplete();

    void entry_followsTheServer_data();
    void entry_followsTheServer();
    void loginAndLogout_holdTheButtonsWhileTheSnackBarShows();
    void testPayment_data();
    void testPayment();
    void posPolling_rebuildsNothing();
    void entry_amountsInTheLanguagesNumberFormat_data();
    void entry_amountsInTheLanguagesNumberFormat();
};

// Cancel must leave three things alone: the stored text, the configuration in use and the endpoint
// on the page. It must also give the Configure button back.
void CashGuardPageTest::configure_cancel_changesNothing_andEnablesConfigureAgain()
{
    CashGuardPage page;
    QVERIFY(page.open());
    const QString before = storedConfig(page.fixture);
    click(page.button(u"configureButton"_s));
    QDialog* dialog = page.dialog(u"cgConfigDialog"_s);
    QVERIFY(dialog);
    // The button turns grey with a rebuild that comes later, hence the wait. The button is fetched
    // again each time because the rebuild makes a new one.
    QTRY_VERIFY(!page.button(u"configureButton"_s)->isEnabled());
    QCOMPARE(dialog->findChild<QLabel*>(u"endpointUrlText"_s)->text(), u"http://localhost:81/CashGuardWebAPI"_s);
    QCOMPARE(dialog->findChild<EditableTextField*>(u"field_password"_s)->text(), CashGuardService::passwordDefault);
    // An applicable change is made first, so that Cancel really has something to discard.
    type(dialog, u"field_server"_s, u"10.0.0.9"_s);
    QTRY_VERIFY(dialog->findChild<ButtonWidget*>(u"applyButton"_s)->isEnabled());
    click(dialog->findChild<ButtonWidget*>(u"cancelButton"_s));
    QTRY_VERIFY(page.button(u"configureButton"_s) && page.button(u"configureButton"_s)->isEnabled());
    QCOMPARE(storedConfig(page.fixture), before);
    QVERIFY(page.fixture.cashGuard->config() == CashGuardConfig());
    QVERIFY(page.messages.isEmpty());
    QCOMPARE(page.page->findChild<QLabel*>(u"endpointUrlText"_s)->text(), u"http://localhost:81/CashGuardWebAPI"_s);
}

// Rows that are not applicable end after the look at the dialog, so their user name, password and
// message stay empty. In applicable rows a null password means that none was typed and the default
// is expected.
void CashGuardPageTest::configDialog_edits_data()
{
    QTest::addColumn<QStringList>("edits"); // "field=text", a trailing "\t" leaves by Tab
    QTest::addColumn<bool>("applicable");
    QTest::addColumn<QString>("endpoint"); // as the dialog shows it at the end
    QTest::addColumn<QString>("username"); // of the configuration in use after Apply
    QTest::addColumn<QString>("password"); // in use after Apply
    QTest::addColumn<SecureStore::WriteResult>("store");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("configStored"); // the setting was written

    const QString standard = u"http://localhost:81/CashGuardWebAPI"_s;
    const QString saved = u"CashGuard configuration saved."_s;
    const auto ok = SecureStore::WriteResult::stored;
    QTest::newRow("port 0") << QStringList{u"field_port=0"_s} << false << u"http://localhost:0/CashGuardWebAPI"_s
                            << QString() << QString() << ok << QString() << false;
    // Going to 82 and back to 81 leaves nothing changed, so Apply must be off again although two
    // edits were made.
    QTest::newRow("port changed and back") << QStringList{u"field_port=82"_s, u"field_port=81"_s} << false << standard
                                           << QString() << QString() << ok << QString() << false;
    // Leaving the emptied field by Tab brings back 81, which again is no change.
    QTest::newRow("emptied port keeps the port")
        << QStringList{u"field_port=\t"_s} << false << standard << QString() << QString() << ok << QString() << false;
    // The password is not part of the configuration setting: it is applied and reported as saved
    // while the setting's text stays the same.
    QTest::newRow("password alone") << QStringList{u"field_password=geheim"_s} << true << standard << u"user"_s
                                    << u"geheim"_s << ok << saved << false;
    // The password is in use after Apply although the secret store has no entry for it. The
    // message says so instead of reporting success.
    QTest::newRow("password without secret store")
        << QStringList{u"field_password=geheim"_s} << true << standard << u"user"_s << u"geheim"_s
        << SecureStore::WriteResult::inMemoryOnly
        << u"The password could not be saved securely; it is kept only until the application ends."_s << false;
    QTest::newRow("secret store fails")
        << QStringList{u"field_password=geheim"_s} << true << standard << u"user"_s << u"geheim"_s
        << SecureStore::WriteResult::failed
        << u"The password could not be saved securely; it is kept only until the application ends."_s << false;
    // Outer spaces go from server, path and user name but stay in the password, where they may be
    // meant: " pw " is used as it is.
    QTest::newRow("trimmed when left by Tab, password as typed")
        << QStringList{u"field_server=  10.0.0.5 \t"_s, u"field_path= /api \t"_s, u"field_username= kasse \t"_s,
                       u"field_password= pw \t"_s}
        << true << u"http://10.0.0.5:81/api"_s << u"kasse"_s << u" pw "_s << ok << saved << true;
    QTest::newRow("server cannot take a user part or a path")
        << QStringList{u"field_server=cg@other.example/x?#"_s} << true
        << u"http://cgother.examplex:81/CashGuardWebAPI"_s << u"user"_s << QString() << ok << saved << true;
    QTest::newRow("path without its slash is not taken")
        << QStringList{u"field_path=api"_s} << false << standard << QString() << QString() << ok << QString() << false;
    // Here ? and # are dropped from the path, and "/x?y#z" becomes "/xyz".
    QTest::newRow("path cannot take a query")
        << QStringList{u"field_path=/x?y#z"_s} << true << u"http://localhost:81/xyz"_s << u"user"_s << QString() << ok
        << saved << true;
}

// Makes the row's edits in the dialog, checks endpoint and Apply, and for applicable rows follows
// the values into service, setting, secret store and page.
void CashGuardPageTest::configDialog_edits()
{
    QFETCH(QStringList, edits);
    QFETCH(bool, applicable);
    QFETCH(QString, endpoint);
    QFETCH(QString, username);
    QFETCH(QString, password);
    QFETCH(SecureStore::WriteResult, store);
    QFETCH(QString, message);
    QFETCH(bool, configStored);

    // The row decides what the fixture's secret store reports for a write.
    CashGuardPage page({.secretWrites = store});
    QVERIFY(page.open());
    const QString before = storedConfig(page.fixture);
    click(page.button(u"configureButton"_s));
    QDialog* dialog = page.dialog(u"cgConfigDialog"_s);
    QVERIFY(dialog);
    for (const QString& edit : edits) {
        // The split is at the first equals sign: "field_port=82" gives the field "field_port" and
        // the text "82". A further equals sign would belong to the text.
        const qsizetype split = edit.indexOf(u'=');
        type(dialog, edit.left(split), edit.mid(split + 1));
    }
    QCOMPARE(dialog->findChild<QLabel*>(u"endpointUrlText"_s)->text(), endpoint);
    auto* apply = dialog->findChild<ButtonWidget*>(u"applyButton"_s);
    QCOMPARE(apply->isEnabled(), applicable);
    if (!applicable)
        return;

    click(apply);
    // The message is the last step of _apply(), so after this wait the configuration and the
    // password have been dealt with. The comparison with the whole list also rules out a second
    // message.
    QTRY_COMPARE(page.messages, QStringList{message});
    const CashGuardConfig config = page.fixture.cashGuard->config();
    QCOMPARE(QString::fromStdString(config.endpointUrl()), endpoint);
    QCOMPARE(QString::fromStdString(config.username), username);
    QCOMPARE(storedConfig(page.fixture) != before, configStored);
    // isNull() and not isEmpty(): a null string stands for a password that was not touched, in
    // which case the default must still be in use.
    QCOMPARE(QCoro::waitFor(page.fixture.cashGuard->getPassword()),
             password.isNull() ? CashGuardService::passwordDefault : password);
    // An entry is expected in the secret store if a password was typed and the write was reported
    // as stored, and in no other case.
    QCOMPARE(page.fixture.secrets.entries.contains(CashGuardService::passwordKey),
             !password.isNull() && store == SecureStore::WriteResult::stored);
    // The page follows the configuration.
    QTRY_COMPARE(page.page->findChild<QLabel*>(u"endpointUrlText"_s)->text(), endpoint);
}

void CashGuardPageTest::storedConfigThatRedirects_isShownAndRefused()
{
    StandinProcess standin({u"--logged-in"_s});
    QVERIFY(standin.isRunning());
    const QByteArray config = R"({"server":"localhost@127.0.0.1","port":)" + QByteArray::number(standin.port()) +
                              R"(,"path":"/CashGuardWebAPI","username":"user"})";
    // The preference holds the configuration as a JSON string, so the JSON text is quoted and
    // escaped once more by dump().
    CashGuardPage page(
        {.preferences = R"("cashguard_config": )" + QByteArray::fromStdString(Json(config.toStdString()).dump()),
         .documents = {{u"cg_devices.json"_s, devicesFile({{"Kasse", "CG1"}})}}});
    QVERIFY(page.open());
    const QString shown = u"http://localhost@127.0.0.1:"_s + QString::number(standin.port()) + u"/CashGuardWebAPI"_s;
    QCOMPARE(page.page->findChild<QLabel*>(u"endpointUrlText"_s)->text(), shown);
    // The entry learns nothing from the server: nothing is sent there.
    QTRY_COMPARE_WITH_TIMEOUT(page.statusOf(u"D1"_s), u"Server offline"_s, 5000);
    // Checked after the entry has reached its offline state; before that, an empty list would
    // prove nothing.
    QVERIFY(standin.requests().empty());

    // Its password alone does not make it usable: Apply waits for a server that is one.
    click(page.button(u"configureButton"_s));
    QDialog* dialog = page.dialog(u"cgConfigDialog"_s);
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<EditableTextField*>(u"field_server"_s)->text(), u"localhost@127.0.0.1"_s);
    type(dialog, u"field_password"_s, u"neu"_s);
    QVERIFY(!dialog->findChild<ButtonWidget*>(u"applyButton"_s)->isEnabled());
    type(dialog, u"field_server"_s, u"127.0.0.1"_s);
    click(dialog->findChild<ButtonWidget*>(u"applyButton"_s));
    QTRY_COMPARE(page.fixture.cashGuard->config().server, std::string("127.0.0.1"));
    QTRY_VERIFY_WITH_TIMEOUT(!standin.requests().empty(), 5000);
}

// The last edit is still open in its field when the confirm button is checked and clicked. The
// button has to go by the text as it stands, not by the last committed value.
void CashGuardPageTest::dialogs_typedThenConfirmClicked_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("dialogName");
    QTest::addColumn<QStringList>("committed"); // "field=text", ended with Enter
    QTest::addColumn<QString>("typed");         // "field=text", left open: the click ends it
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<bool>("accepted");

    const QString config = u"configureButton"_s;
    const QString device = u"editButton"_s;
    QTest::newRow("server typed, Apply clicked")
        << config << u"cgConfigDialog"_s << QStringList{} << u"field_server=10.0.0.9"_s << u"applyButton"_s << true;
    // The committed server alone would enable Apply. The open port 0 has to hold it back.
    QTest::newRow("server changed, then port 0 typed")
        << config << u"cgConfigDialog"_s << QStringList{u"field_server=10.0.0.9"_s} << u"field_port=0"_s
        << u"applyButton"_s << false;
    // The committed port 4000 is a change, but the open text is 81 again, so nothing is left to
    // apply.
    QTest::newRow("port changed, then typed back") << config << u"cgConfigDialog"_s << QStringList{u"field_port=4000"_s}
                                                   << u"field_port=81"_s << u"applyButton"_s << false;
    QTest::newRow("client id typed, confirm clicked")
        << device << u"cgDeviceForm"_s << QStringList{} << u"field_cId=CG9"_s << u"confirmButton"_s << true;
    // The same for the device form: the committed name differs, the open one equals the stored
    // name.
    QTest::newRow("renamed, then the old name typed back")
        << device << u"cgDeviceForm"_s << QStringList{u"field_name=Bar"_s} << u"field_name=Kasse"_s
        << u"confirmButton"_s << false;
    // The committed name is a valid change, yet an empty client id makes the device incomplete.
    QTest::newRow("client id typed away") << device << u"cgDeviceForm"_s << QStringList{u"field_name=Bar"_s}
                                          << u"field_cId="_s << u"confirmButton"_s << false;
}

// Checks both directions: an accepted row closes the dialog with one message, a refused row leaves
// it open with none.
void CashGuardPageTest::dialogs_typedThenConfirmClicked()
{
    QFETCH(QString, opener);
    QFETCH(QString, dialogName);
    QFETCH(QStringList, committed);
    QFETCH(QString, typed);
    QFETCH(QString, confirm);
    QFETCH(bool, accepted);

    CashGuardPage page({.documents = {{u"cg_devices.json"_s, devicesFile({{"Kasse", "CG1"}})}}});
    QVERIFY(page.open());
    // Edit belongs to the entry of the device, Configure to the page itself.
    click(opener == u"editButton"_s ? page.in(u"D1"_s, opener) : page.button(opener));
    // QPointer becomes null when the dialog is deleted, which is how the test sees below that it
    // has closed.
    QPointer<QDialog> dialog = page.dialog(dialogName);
    QVERIFY(dialog);
    for (const QString& edit : committed) {
        const qsizetype split = edit.indexOf(u'=');
        type(dialog, edit.left(split), edit.mid(split + 1));
    }
    const qsizetype split = typed.indexOf(u'=');
    // Unlike the committed edits above, this text is not ended with Enter or Tab.
    QVERIFY(UserInput::typeOver(dialog->findChild<EditableTextField*>(typed.left(split)), typed.mid(split + 1)));
    QPointer<ButtonWidget> button = dialog->findChild<ButtonWidget*>(confirm);
    QVERIFY(button);
    QCOMPARE(button->isEnabled(), accepted);

    // The click is made on a disabled button as well; in the refused rows it must have no effect.
    QVERIFY(UserInput::click(button));
    if (accepted) {
        QTRY_VERIFY(!dialog);
        QTRY_COMPARE(page.messages.size(), 1);
    } else {
        // The button and the dialog must have outlived the click, and nothing may have been
        // reported.
        QVERIFY(button);
        QVERIFY(dialog->isVisible());
        QVERIFY(page.messages.isEmpty());
    }
}

// The number starts at the count of devices and rises past those taken.
void CashGuardPageTest::proposedName_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("proposed");
    const QString name = u"CashGuard device"_s;
    QTest::newRow("no devices") << QStringList{} << name;
    QTest::newRow("default name free") << QStringList{u"a"_s, u"b"_s} << name;
    // Three devices with the bare name taken: 3 is the first number tried, and it is free.
    QTest::newRow("three, one with the default") << QStringList{u"a"_s, name, u"b"_s} << name + u" 3"_s;
    // Two devices: 2 is tried first and is taken, so 3 follows.
    QTest::newRow("numbered one taken too") << QStringList{name, name + u" 2"_s} << name + u" 3"_s;
    // Three devices: 3 and 4 are taken, so 5 is the first free number.
    QTest::newRow("next numbers taken") << QStringList{name, name + u" 3"_s, name + u" 4"_s} << name + u" 5"_s;
}

void CashGuardPageTest::proposedName()
{
    QFETCH(QStringList, names);
    QFETCH(QString, proposed);
    std::vector<CashGuardDevice> devices;
    // Ids and client ids merely complete the devices; the function looks at their names and their
    // count.
    for (const QString& name : names)
        devices.emplace_back("id-" + name.toStdString(), name.toStdString(), "c");
    QCOMPARE(QString::fromStdString(CashGuardPageWidget::proposedName("CashGuard device", devices)), proposed);
}

void CashGuardPageTest::devices_sortedOrdinally_withLinkOnlyWhileServing_data()
{
    QTest::addColumn<bool>("serving");
    QTest::newRow("HTTP service running") << true;
    QTest::newRow("HTTP service stopped") << false;
}

// The file lists b, A, a, which therefore get the ids D1, D2 and D3. Expected from top to bottom
// are A, a, b, because upper case compares lower.
void CashGuardPageTest::devices_sortedOrdinally_withLinkOnlyWhileServing()
{
    QFETCH(bool, serving);
    CashGuardPage page({.startHttp = serving,
                        .documents = {{u"cg_devices.json"_s, devicesFile({{"b", "C1"}, {"A", "C2"}, {"a", "C3"}})}}});
    QVERIFY(page.open());
    QStringList order;
    QList<QWidget*> entries = page.page->findChildren<QWidget*>(QRegularExpression(u"^cgDeviceEntry_"_s));
    // The order in which findChildren() returns the entries need not be the one on the screen, so
    // they are sorted by their vertical position.
    std::ranges::sort(entries, {}, [](QWidget* entry) { return entry->mapToGlobal(QPoint(0, 0)).y(); });
    for (QWidget* entry : entries)
        order << entry->findChild<QLabel*>(u"titleText"_s)->text();
    QCOMPARE(order, (QStringList{u"<b>A</b> [C2]"_s, u"<b>a</b> [C3]"_s, u"<b>b</b> [C1]"_s}));

    // D2 is the device named A. Link and copy button exist in both rows; what differs is whether
    // they are visible.
    auto* link = page.in<QLabel>(u"D2"_s, u"linkText"_s);
    auto* copy = page.in(u"D2"_s, u"copyLinkButton"_s);
    QVERIFY(link && copy);
    QCOMPARE(link->isVisible(), serving);
    QCOMPARE(copy->isVisible(), serving);
    if (!serving) {
        QVERIFY(page.fixture.http->theLink().isEmpty());
        return;
    }
    QVERIFY(!page.fixture.http->theLink().isEmpty());
    QCOMPARE(link->text(), page.fixture.http->theLink() + u"D2"_s);
    // Emptied first, so that text left from elsewhere cannot make the comparison below succeed.
    QGuiApplication::clipboard()->clear();
    click(copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), page.fixture.http->theLink() + u"D2"_s);
    QCOMPARE(page.messages, QStringList{u"Terminal-Link copied."_s});

    // Stopping the service takes the links away.
    page.fixture.http->stopListening();
    // The entry is fetched again and tested for null, as the stop makes the page build new
    // entries.
    QTRY_VERIFY(page.in(u"D2"_s, u"copyLinkButton"_s) && !page.in(u"D2"_s, u"copyLinkButton"_s)->isVisible());
}

// Takes one device through its whole life on the page and compares the service's list with the
// entries after the steps.
void CashGuardPageTest::createEditDelete_trimmedAndOnlyWhenComplete()
{
    // The one stored device already has the default name. With a count of 1, the form must propose
    // "CashGuard device 1".
    CashGuardPage page({.documents = {{u"cg_devices.json"_s, devicesFile({{"CashGuard device", "C1"}})}}});
    QVERIFY(page.open());

    // Create: the proposed name, confirm held back until the client id is there; both trimmed.
    click(page.button(u"createDeviceButton"_s));
    QDialog* form = page.dialog(u"cgDeviceForm"_s);
    QVERIFY(form);
    // A device that has not been saved yet shows "New" where an edited one shows its id.
    QCOMPARE(form->findChild<QLabel*>(u"idText"_s)->text(), u"New"_s);
    QCOMPARE(form->findChild<EditableTextField*>(u"field_name"_s)->text(), u"CashGuard device 1"_s);
    QVERIFY(!form->findChild<ButtonWidget*>(u"confirmButton"_s)->isEnabled());
    type(form, u"field_name"_s, u"  Kasse hinten \t"_s);
    // A changed name is not enough while the client id is still empty.
    QVERIFY(!form->findChild<ButtonWidget*>(u"confirmButton"_s)->isEnabled());
    type(form, u"field_cId"_s, u" CG7 \t"_s);
    click(form->findChild<ButtonWidget*>(u"confirmButton"_s));
    // value(0) gives an empty string as long as there is no message, so the wait needs no check of
    // the size.
    QTRY_COMPARE(page.messages.value(0), u"CashGuard device created: Kasse hinten"_s);
    std::vector<CashGuardDevice> devices = page.fixture.cashGuard->allDevices();
    QCOMPARE(devices.size(), std::size_t(2));
    const auto created = std::ranges::find(devices, std::string("Kasse hinten"), &CashGuardDevice::name);
    QVERIFY(created != devices.end());
    QCOMPARE(created->cId, std::string("CG7"));
    // The id is read back from the saved device, since the entry and its buttons are found by it.
    const QString id = QString::fromStdString(created->id);
    QTRY_VERIFY(page.entry(id));

    // Edit: cancelled leaves it alone; saved replaces it under the same id.
    click(page.in(id, u"editButton"_s));
    form = page.dialog(u"cgDeviceForm"_s);
    QVERIFY(form);
    QCOMPARE(form->findChild<QLabel*>(u"idText"_s)->text(), id);
    type(form, u"field_cId"_s, u"CG8"_s);
    click(form->findChild<ButtonWidget*>(u"cancelButton"_s));
    // Waits until the cancelled form is gone. Otherwise the next lookup by the same name could
    // find it instead of the new one.
    QTRY_VERIFY(!page.page->findChild<QDialog*>(u"cgDeviceForm"_s));
    QCOMPARE(page.fixture.cashGuard->getDevice(id.toStdString())->cId, std::string("CG7"));
    click(page.in(id, u"editButton"_s));
    form = page.dialog(u"cgDeviceForm"_s);
    QVERIFY(form);
    type(form, u"field_cId"_s, u"CG8 \t"_s);
    click(form->findChild<ButtonWidget*>(u"confirmButton"_s));
    QTRY_COMPARE(page.messages.last(), u"CashGuard device altered: Kasse hinten"_s);
    QCOMPARE(page.fixture.cashGuard->getDevice(id.toStdString())->cId, std::string("CG8"));
    // The service has the new client id at once, while the title follows with the rebuild.
    QTRY_COMPARE(page.in<QLabel>(id, u"titleText"_s)->text(), u"<b>Kasse hinten</b> [CG8]"_s);

    // Delete after the question.
    click(page.in(id, u"deleteButton"_s));
    QDialog* question = page.dialog(u"confirmDialog"_s);
    QVERIFY(question);
    QCOMPARE(question->windowTitle(), u"Delete Kasse hinten?"_s);
    click(question->findChild<ButtonWidget*>(u"yesButton"_s));
    QTRY_COMPARE(page.messages.last(), u"CashGuard device deleted: Kasse hinten"_s);
    QVERIFY(!page.fixture.cashGuard->hasDevice(id.toStdString()));
    // The device has left the service already; its entry goes with a later rebuild.
    QTRY_VERIFY(!page.entry(id));
}

void CashGuardPageTest::entry_followsTheServer_data()
{
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<bool>("simulation");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRgb>("dot");
    QTest::addColumn<QString>("enabledButtons");

    // The status body is JSON inside a JSON string, hence the escaped quotes. An insertedAmount of
    // 2173 must appear as +21.73 and a changeDispensed of 27 as -0.27.
    const QByteArray amounts =
        R"({"devices": {"C1": "ready"}, "answers": {"/isAvailableCG": {"status": 200, "body": "true"},)"
        R"( "/askStatusCG": {"status": 200, "body": "{\"webStatus\":0,\"externalStatus\":1,\"changeDispensed\":27,)"
        R"(\"insertedAmount\":2173,\"errorCode\":0,\"tID\":\"\"}"}}})";
    QTest::newRow("logged out") << QByteArray("{}") << false << u"Device logged out | +0.00 | -0.00"_s
                                << StatusColours::busy << u"login"_s;
    QTest::newRow("ready") << QByteArray(R"({"devices": {"C1": "ready"}})") << false << u"Available | +0.00 | -0.00"_s
                           << StatusColours::ready << u"test logout"_s;
    QTest::newRow("ready with amounts") << amounts << false << u"Available | +21.73 | -0.27"_s << StatusColours::ready
                                        << u"test logout"_s;
    // Without a bar in the expected text the test compares just the part before the amounts. The
    // same goes for the offline and credential rows.
    QTest::newRow("payment ongoing") << QByteArray(R"({"paymentMs": 60000, "devices": {"C1": "paymentOngoing"}})")
                                     << false << u"Payment ongoing"_s << StatusColours::busy << QString();
    QTest::newRow("server offline") << QByteArray(R"({"fault": "refuse"})") << false << u"Server offline"_s
                                    << StatusColours::unusable << QString();
    // The server answers, but not with these credentials.
    QTest::newRow("credentials refused") << QByteArray(R"({"fault": "unauthorized"})") << false
                                         << u"User name or password wrong"_s << StatusColours::unusable << QString();
    QTest::newRow("wrong password") << QByteArray(R"({"devices": {"C1": "ready"}, "password": "other"})") << false
                                    << u"User name or password wrong"_s << StatusColours::unusable << QString();
    // A device keeps reporting its last payment's result: the payment has ended, the device takes the next.
    QTest::newRow("payment ended") << QByteArray(R"({"devices": {"C1": "paymentSuccess"}})") << false << u"Available"_s
                                   << StatusColours::ready << u"test logout"_s;
    QTest::newRow("payment failed") << QByteArray(R"({"devices": {"C1": "paymentFail"}})") << false << u"Available"_s
                                    << StatusColours::ready << u"test logout"_s;
    // Simulation offers Test although the server cannot be reached. Login and Logout remain
    // disabled.
    QTest::newRow("server offline, simulation")
        << QByteArray(R"({"fault": "refuse"})") << true << u"Server offline"_s << StatusColours::unusable << u"test"_s;
    // The server answers, but the status body has no fields. That is shown as the device being
    // offline, not the server.
    QTest::newRow("device fails, simulation")
        << QByteArray(R"({"answers": {"/askStatusCG": {"status": 200, "body": "{}"}}})") << true << u"Device offline"_s
        << StatusColours::noInformation << u"test"_s;
}

// Follows one entry from "No data" to the row's state, then through a rebuild, and finally checks
// that the monitoring ends with the page.
void CashGuardPageTest::entry_followsTheServer()
{
    QFETCH(QByteArray, control);
    QFETCH(bool, simulation);
    QFETCH(QString, text);
    QFETCH(QRgb, dot);
    QFETCH(QString, enabledButtons);

    StandinProcess standin;
    QVERIFY(standin.isRunning());
    QVERIFY(!standin.control(Json::parse(control.toStdString())).is_null());
    CashGuardPage page({.documents = {{u"cg_devices.json"_s, devicesFile({{"Kasse", "C1"}})}}});
    page.useStandin(standin);
    QVERIFY(page.open());
    // Nothing has been observed yet, and there is no earlier entry to take an observation from.
    QCOMPARE(page.statusOf(u"D1"_s), u"No data"_s);
    if (simulation) {
        auto* simSwitch = page.page->findChild<ToggleSwitch*>(u"simModeSwitch"_s);
        QVERIFY(simSwitch && !simSwitch->isChecked());
        click(simSwitch);
        // The stored setting is awaited because the rebuilt list takes its simulation flag from
        // there.
        QTRY_VERIFY(page.fixture.storage->initAndGet(settings::cashGuardSimulation));
    }
    // During a payment the amounts move: only the state is compared then.
    if (text.contains(u'|'))
        QTRY_COMPARE_WITH_TIMEOUT(page.statusOf(u"D1"_s), text, 10000);
    else
        QTRY_VERIFY_WITH_TIMEOUT(page.statusOf(u"D1"_s).section(u" | "_s, 0, 0) == text, 10000);
    QCOMPARE(page.in(u"D1"_s, u"statusDot"_s)->property("colour").value<QColor>(), QColor::fromRgba(dot));
    QStringList enabled;
    // Collects the enabled buttons in a fixed order, so that "test logout" can be compared as one
    // string.
    for (const QString& button : {u"login"_s, u"test"_s, u"logout"_s}) {
        if (page.enabled(u"D1"_s, button + u"Button"_s))
            enabled << button;
    }
    QCOMPARE(enabled.join(u' '), enabledButtons);
    if (!simulation && text.contains(u'|')) {
        // A rebuilt list starts from what the old entries had seen, not from "No data".
        const QPointer<QWidget> before = page.entry(u"D1"_s);
        // Flipping the switch is used here to force a rebuild while the device's state stays the
        // same.
        click(page.page->findChild<ToggleSwitch*>(u"simModeSwitch"_s));
        // Waits until the old entry is deleted and a new one stands in its place; the new one
        // alone would not show that the list was replaced.
        QTRY_VERIFY(!before && page.entry(u"D1"_s));
        // Compared without waiting: the text has to be there from the start and must not come from
        // a later answer of the server.
        QCOMPARE(page.statusOf(u"D1"_s), text);
        // In the logged-out row Test was disabled before the flip; simulation now offers it there
        // too.
        QVERIFY(page.enabled(u"D1"_s, u"testButton"_s));
    }
    // Leaving the page leaves the status stream.
    QVERIFY(page.fixture.cashGuard->isMonitoring());
    // page.page is null before the page is destroyed, so no pointer to the deleted page is left
    // behind.
    delete std::exchange(page.page, nullptr);
    QVERIFY(!page.fixture.cashGuard->isMonitoring());
}

// Server state and message are two separate conditions for the buttons. The test lets the state
// arrive first and closes the message afterwards.
void CashGuardPageTest::loginAndLogout_holdTheButtonsWhileTheSnackBarShows()
{
    StandinProcess standin;
    QVERIFY(standin.isRunning());
    CashGuardPage page({.documents = {{u"cg_devices.json"_s, devicesFile({{"Kasse", "C1"}})}}});
    page.useStandin(standin);
    QVERIFY(page.open());
    // Login becomes available once the entry has observed that the device is logged out.
    QTRY_VERIFY_WITH_TIMEOUT(page.enabled(u"D1"_s, u"loginButton"_s), 10000);

    click(page.in(u"D1"_s, u"loginButton"_s));
    QTRY_COMPARE_WITH_TIMEOUT(page.messages, QStringList{u"CashGuard login attempted."_s}, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(page.statusOf(u"D1"_s).startsWith(u"Available"_s), 10000);
    // Ready now, yet held while the message shows.
    for (const QString& button : {u"loginButton"_s, u"testButton"_s, u"logoutButton"_s})
        QVERIFY2(!page.enabled(u"D1"_s, button), qPrintable(button));
    // Closing the message is the event that ends the hold; the device's state has not changed
    // since the check above.
    page.closeSnackBar();
    QTRY_VERIFY(page.enabled(u"D1"_s, u"logoutButton"_s));
    QVERIFY(page.enabled(u"D1"_s, u"testButton"_s));

    click(page.in(u"D1"_s, u"logoutButton"_s));
    QTRY_COMPARE_WITH_TIMEOUT(page.messages.last(), u"CashGuard logout attempted."_s, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(page.statusOf(u"D1"_s).startsWith(u"Device logged out"_s), 10000);
    // The device is logged out and Login would be due, but the logout message still holds it.
    QVERIFY(!page.enabled(u"D1"_s, u"loginButton"_s));
    page.closeSnackBar();
    QTRY_VERIFY(page.enabled(u"D1"_s, u"loginButton"_s));
    QCOMPARE(standin.endpoints().filter(QRegularExpression(u"log(in|out)"_s)),
             (QStringList{u"/loginCG"_s, u"/logoutCG"_s}));

    // Refused: the failure is told.
    QVERIFY(!standin.control(Json{{"fault", "unauthorized"}}).is_null());
    QTRY_VERIFY_WITH_TIMEOUT(page.statusOf(u"D1"_s) == u"User name or password wrong"_s, 10000);
    // Login has to become available again before it can be clicked, so the fault is lifted for a
    // while.
    QVERIFY(!standin.control(Json{{"fault", "none"}}).is_null());
    QTRY_VERIFY_WITH_TIMEOUT(page.enabled(u"D1"_s, u"loginButton"_s), 10000);
    // The fault comes back right before the click, while the entry still offers Login from its
    // last good observation. The request itself is then refused.
    QVERIFY(!standin.control(Json{{"fault", "unauthorized"}}).is_null());
    click(page.in(u"D1"_s, u"loginButton"_s));
    QTRY_COMPARE_WITH_TIMEOUT(page.messages.last(), u"CashGuard login failed."_s, 5000);
}

// A null amount leaves the field at its initial 2173. An empty message means that no message may
// appear at all.
void CashGuardPageTest::testPayment_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("question"); // the payout question, if one comes
    QTest::addColumn<bool>("confirm");     // and its answer
    QTest::addColumn<qint64>("queued");    // 0: nothing queued
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("deviceGone"); // deleted while the dialog is open
    QTest::addColumn<bool>("simulation"); // else a ready device of the server stand-in

    const QString done = u"Test payment triggered. Terminal: Kasse"_s;
    QTest::newRow("as proposed") << QString() << QString() << false << qint64(2173) << done << false << true;
    // A payout takes cash out of a real machine only: asked first there, not in simulation.
    QTest::newRow("payout confirmed") << u"-500"_s << u"Pay out 5.00 from the CashGuard device?"_s << true
                                      << qint64(-500) << done << false << false;
    // The question shows the sum without sign and without grouping, 1234.56 for -123456. After No,
    // neither a payment nor a message follows.
    QTest::newRow("payout declined") << u"-123456"_s << u"Pay out 1234.56 from the CashGuard device?"_s << false
                                     << qint64(0) << QString() << false << false;
    QTest::newRow("simulated payout asks nothing")
        << u"-500"_s << QString() << false << qint64(-500) << done << false << true;
    // The Tab leaves the emptied field; no digits are typed.
    QTest::newRow("empty") << u"\t"_s << QString() << false << qint64(0) << u"Amount cannot be empty."_s << false
                           << true;
    QTest::newRow("zero") << u"0"_s << QString() << false << qint64(0) << u"The amount cannot be 0."_s << false << true;
    // "-0" converts to 0 and gets the same message as "0".
    QTest::newRow("minus zero") << u"-0"_s << QString() << false << qint64(0) << u"The amount cannot be 0."_s << false
                                << true;
    // No number results, and the page drops it without a message.
    QTest::newRow("lone minus") << u"-"_s << QString() << false << qint64(0) << QString() << false << true;
    // Twenty digits exceed the largest 64-bit value, 9223372036854775807, so the conversion fails
    // just as for a lone minus.
    QTest::newRow("too many digits") << u"99999999999999999999"_s << QString() << false << qint64(0) << QString()
                                     << false << true;
    // The validator keeps the letter out, which leaves 123 to be queued.
    QTest::newRow("letters refused") << u"12a3"_s << QString() << false << qint64(123) << done << false << true;
    // The amount is fine, but the device is gone by the time of Proceed, so the refusal comes from
    // the transaction service and its text is expected.
    QTest::newRow("refused by the queue")
        << QString() << QString() << false << qint64(0)
        << lookupAppLocalizations(u"en")->transactionServiceTerminalNotFound() << true << true;
}

// Goes from the Test button through the amount and, where one comes, the payout question to the
// queue. It then compares messages and transactions.
void CashGuardPageTest::testPayment()
{
    QFETCH(QString, amount);
    QFETCH(QString, question);
    QFETCH(bool, confirm);
    QFETCH(qint64, queued);
    QFETCH(QString, message);
    QFETCH(bool, deviceGone);
    QFETCH(bool, simulation);

    // Started with its devices logged in, so that Test becomes available without a login. The
    // simulated rows do not connect the page to it.
    StandinProcess standin({u"--logged-in"_s});
    CashGuardPage page({.preferences = simulation ? QByteArray(R"("cashguard_sim_mode": true)") : QByteArray(),
                        .documents = {{u"cg_devices.json"_s, devicesFile({{"Kasse", "C1"}})}}});
    if (!simulation) {
        QVERIFY(standin.isRunning());
        page.useStandin(standin);
    }
    QVERIFY(page.open());
    // The transaction service must have loaded its data before something is queued or counted.
    QTRY_VERIFY(page.fixture.transactions->isLoaded());
    // Without simulation the device must be ready for a test.
    QTRY_VERIFY_WITH_TIMEOUT(page.enabled(u"D1"_s, u"testButton"_s), 10000);
    click(page.in(u"D1"_s, u"testButton"_s));
    QDialog* dialog = page.dialog(u"cgTestDialog"_s);
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<EditableTextField*>(u"amountField"_s)->text(), u"2173"_s);
    // isNull() tells a field left alone from one that was typed into.
    if (!amount.isNull())
        type(dialog, u"amountField"_s, amount);
    // The dialog works on a copy of the device and can still be accepted after the deletion.
    if (deviceGone)
        page.fixture.cashGuard->deleteDevice(*page.fixture.cashGuard->getDevice("D1"));
    click(dialog->findChild<ButtonWidget*>(u"proceedButton"_s));
    if (!question.isEmpty()) {
        QDialog* asked = page.dialog(u"payoutDialog"_s);
        QVERIFY(asked);
        QCOMPARE(asked->windowTitle(), question);
        // While the question is open, no transaction may exist yet.
        QVERIFY(page.fixture.transactions->transactionsWhere([](const Transaction&) { return true; }).empty());
        click(asked->findChild<ButtonWidget*>(confirm ? u"yesButton"_s : u"noButton"_s));
    }
    if (!message.isEmpty())
        QTRY_COMPARE(page.messages, QStringList{message});
    // Gives a late message or payment time to appear. For rows without a message this is the one
    // wait before the checks that nothing happened.
    QTest::qWait(50);
    QCOMPARE(page.messages, message.isEmpty() ? QStringList() : QStringList{message});
    // Evaluated anew at each call, so that the waiting comparison below sees transactions that
    // start later.
    const auto ofTheDevice = [&page] {
        return page.fixture.transactions->transactionsWhere(
            [](const Transaction& transaction) { return transaction.startRequest.terminalId == "D1"; });
    };
    // Nothing may be waiting in the queue, and nothing may have been taken from it for this
    // device.
    if (queued == 0) {
        QVERIFY(!page.fixture.transactions->hasQueuedRequests());
        QVERIFY(ofTheDevice().empty());
        return;
    }
    // Taken from the queue at once: the simulated cash payment is under way.
    QTRY_COMPARE(ofTheDevice().size(), std::size_t(1));
    // The price keeps its sign: a payout of 5.00 is stored as -500.
    QCOMPARE(ofTheDevice().front()->startRequest.price, queued);
}

// The same two amounts per language, with the decimal mark as the one difference.
void CashGuardPageTest::entry_amountsInTheLanguagesNumberFormat_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("amounts");
    QTest::newRow("English") << u"en"_s << u" | +21.73 | -0.27"_s;
    QTest::newRow("German") << u"de"_s << u" | +21,73 | -0,27"_s;
    QTest::newRow("French") << u"fr"_s << u" | +21,73 | -0,27"_s;
}

// The state's wording is taken from the page's own texts, so the rows need to name just the
// amounts.
void CashGuardPageTest::entry_amountsInTheLanguagesNumberFormat()
{
    QFETCH(QString, language);
    QFETCH(QString, amounts);
    StandinProcess standin;
    QVERIFY(standin.isRunning());
    // Fixed answers make the amounts the same in all rows: 2173 cents inserted and 27 dispensed.
    const QByteArray control =
        R"({"devices": {"C1": "ready"}, "answers": {"/isAvailableCG": {"status": 200, "body": "true"},)"
        R"( "/askStatusCG": {"status": 200, "body": "{\"webStatus\":0,\"externalStatus\":1,\"changeDispensed\":27,)"
        R"(\"insertedAmount\":2173,\"errorCode\":0,\"tID\":\"\"}"}}})";
    QVERIFY(!standin.control(Json::parse(control.toStdString())).is_null());
    CashGuardPage page({.documents = {{u"cg_devices.json"_s, devicesFile({{"Kasse", "C1"}})}}}, language);
    page.useStandin(standin);
    QVERIFY(page.open());
    QTRY_COMPARE_WITH_TIMEOUT(page.statusOf(u"D1"_s), page.texts->cgStatusAvailable() + amounts, 10000);
}

// The HTTP service signals a change for answered requests too. A page that rebuilt at each of them
// would replace buttons and entries under the user's hand.
void CashGuardPageTest::posPolling_rebuildsNothing()
{
    CashGuardPage page({.documents = {{u"cg_devices.json"_s, devicesFile({{"Kasse", "CG1"}})}}});
    QVERIFY(page.open());
    QTRY_VERIFY(page.entry(u"D1"_s));
    // QPointers become null if the widgets are deleted, so they reveal a rebuild even when the new
    // page looks the same.
    const QPointer<QWidget> entry = page.entry(u"D1"_s);
    const QPointer<QWidget> configure = page.button(u"configureButton"_s);
    PosPoller pos(page.fixture.http->port());
    // Several answers are awaited, so that the page has had repeated occasions to react.
    QTRY_VERIFY(pos.answered() >= 5);
    // Lets a rebuild that the last answers may have asked for run before the widgets are checked.
    QCoreApplication::processEvents();
    QVERIFY(entry);
    QVERIFY(configure);
    // The entry now found must be the same object, not an equal one beside it.
    QCOMPARE(page.entry(u"D1"_s), entry.data());
}

QTEST_MAIN(CashGuardPageTest)
#include "CashGuardPageTest.moc"
