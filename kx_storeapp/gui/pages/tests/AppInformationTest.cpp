#include "gui/pages/info/AppInformation.h"
#include "AppVersion.h"
#include "gui/app/PageContext.h"
#include "gui/pages/info/SecretVariableName.h"
#include "gui/tests/support/ServicesFixture.h"
#include "kx_easyzvt/easyzvt.h"
#include "kx_plugin/method_codec.h"
#include "kx_plugin/plugin_host.h"
#include "l10n/AppLocalizations.h"
#include "services/http/HttpService.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QProcessEnvironment>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {
// Six bullets whatever the length of the hidden value, so the mask does not give the length away.
const QString mask = QString(6, QChar(0x2022));

// The information page over real services, in a shown window, with a snack bar that records its messages.
struct Page
{
    // Sets up the services and the context but no widget yet. Messages are recorded without
    // running their closing callback, and route changes are ignored.
    explicit Page(ServicesFixture::Options options = {}, QStringView language = u"en")
        : fixture(std::move(options)),
          texts(lookupAppLocalizations(language)), context{fixture.services(), *texts,
                                                           [this](const QString& message,
                                                                  std::function<void()> /*onClosed*/) {
                                                               messages.append(message);
                                                           },
                                                           [](AppRoute) {}}
    {
    }

    // Builds and shows the page; the environment and the services are read now.
    [[nodiscard]] bool open()
    {
        // The table belongs to the page, so the pointer is dead once the page is reset, and open()
        // has to be called again before using it. Mouse clicks need a window that is really shown,
        // hence the wait at the end.
        page = std::make_unique<AppInformation>(context);
        page->resize(1000, 700);
        page->show();
        table = page->findChild<QTableWidget*>(QStringLiteral("infoTable"));
        return table != nullptr && QTest::qWaitForWindowExposed(page.get());
    }

    QTableWidgetItem* valueCell(const QString& label) const
    {
        // A negative row means that the label is unknown. Column 0 holds labels, column 1 values.
        const int row = page->rowOf(label);
        return row < 0 ? nullptr : table->item(row, 1);
    }

    QString value(const QString& label) const
    {
        // A missing row gives a text of its own, so that it cannot pass for a row with an empty
        // value, which some tests expect.
        QTableWidgetItem* cell = valueCell(label);
        return cell == nullptr ? QStringLiteral("<no row>") : cell->text();
    }

    void click(const QString& label, int column)
    {
        QTableWidgetItem* cell = table->item(page->rowOf(label), column);
        // Rows far down, as the environment variables are, may lie outside the visible part.
        // Scrolling must come before the position is computed, because visualItemRect gives
        // viewport coordinates. The click also goes to the viewport, which is where a table
        // receives the mouse. The label must exist, as the cell is used unchecked.
        table->scrollToItem(cell);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(cell).center());
    }

    // Order matters: the context refers to the fixture's services and the texts, and the page is
    // built on the context. As members are destroyed backwards, the page goes before all that it
    // uses.
    ServicesFixture fixture;
    std::unique_ptr<AppLocalizations> texts;
    QStringList messages;
    PageContext context;
    std::unique_ptr<AppInformation> page;
    QTableWidget* table = nullptr;
};

// Stands in for the plug-in on the easyZVT channel and answers only when told to, so that the page waits.
struct SlowPlugin
{
    // Takes over the channel for messages sent from now on, so it has to be created before open(),
    // when the page asks its question. The object passes its own address as the callback's last
    // argument.
    explicit SlowPlugin(kx::plugin::KxBinaryMessenger& messenger) : messenger(messenger)
    {
        messenger.setCallback(messenger.handleFor(this), "kx_easyzvt", &SlowPlugin::received, this);
    }
    // Removes the callback, so that no later message reaches a destroyed object. Tests declare the
    // plug-in after the Page, so it goes first, while the messenger still exists.
    ~SlowPlugin() { messenger.dropRegistrar(this); }

    static void received(KxPluginMessenger* /*handle*/, const char* /*channel*/, const uint8_t* /*message*/,
                         size_t /*size*/, KxPluginResponseHandle* response, void* self)
    {
        // The message is not examined: whatever arrives on the channel counts as one question, and
        // its handle is kept until answer() is called.
        static_cast<SlowPlugin*>(self)->pending.append(response);
    }

    void answer(const std::string& version)
    {
        // The list is emptied before the first reply is sent. Each handle is thus answered once,
        // and a question that comes in during the replies is kept for the next call instead of
        // disturbing the loop.
        for (KxPluginResponseHandle* response : std::exchange(pending, {}))
            messenger.sendResponse(response,
                                   kx::plugin::encodeMethodResponse(kx::plugin::MethodResponse::success(version)));
    }

    kx::plugin::KxBinaryMessenger& messenger;
    QList<KxPluginResponseHandle*> pending;
};

// Sets a variable for one test and restores what was there.
struct ScopedVariable
{
    // The parameter has been moved from by the time the old value is read, so this->name is needed
    // there. It also relies on the member "name" being declared before "before", as members are
    // initialised in that order.
    ScopedVariable(QByteArray name, const QByteArray& value) : name(std::move(name)), before(qgetenv(this->name))
    {
        // An unset variable and an empty one both read as empty, so the difference is kept
        // separately. Without it the destructor would leave an empty variable where there was
        // none.
        had = qEnvironmentVariableIsSet(this->name);
        qputenv(this->name, value);
    }
    ~ScopedVariable()
    {
        if (had)
            qputenv(name, before);
        else
            qunsetenv(name);
    }
    QByteArray name;
    QByteArray before;
    bool had = false;
};
} // namespace

class AppInformationTest : public QObject
{
    Q_OBJECT
private slots:
    void rows_fixedPropertiesThenTheEnvironmentInOrder();
    void table_boldHeadingsAndAScrollBarAlwaysShown();
    void httpService_stateAndLink_data();
    void httpService_stateAndLink();
    void click_copiesTheValueOfEitherCell_data();
    void click_copiesTheValueOfEitherCell();
    void keyboard_enterOrSpaceCopiesTheSelectedRow_data();
    void keyboard_enterOrSpaceCopiesTheSelectedRow();
    void longValue_smallerAndCopiedWhole();
    void german_copiedMessageNamesTheLabel();
    void isSecretVariableName_byNameInAnyCase_data();
    void isSecretVariableName_byNameInAnyCase();
    void secretVariable_shownAndCopiedMasked_data();
    void secretVariable_shownAndCopiedMasked();
    void platformVersion_shownWhenItArrives();
    void platformVersion_afterThePageIsGoneIsDropped();
    void withUrlCredentialsMasked_userAndPasswordOfEveryUrl_data();
    void withUrlCredentialsMasked_userAndPasswordOfEveryUrl();
    void urlWithCredentials_shownAndCopiedMasked();
    void tab_leavesTheTable();
};

void AppInformationTest::rows_fixedPropertiesThenTheEnvironmentInOrder()
{
    Page page;
    QVERIFY(page.open());
    const AppLocalizations& texts = *page.texts;
    QStringList expected{texts.appinfoAppVersion(),  texts.appinfoAppPath(),     texts.appinfoEasyZvtInstalled(),
                         texts.appinfoHttpRunning(), texts.appinfoHttpUrl(),     texts.appinfoPosCallsAccepted(),
                         texts.appinfoOs(),          texts.appinfoWindowsBuild()};
    QStringList expectedValues{QString::fromUtf8(appversion::text), QCoreApplication::applicationFilePath(),
                               page.fixture.easyzvt->easyZvtInstalled() ? texts.yes() : texts.no()};
    const QStringList environment = QProcessEnvironment::systemEnvironment().toStringList();
    for (const QString& entry : environment)
        expected.append(entry.section(u'=', 0, 0));

    QStringList labels;
    for (int row = 0; row < page.table->rowCount(); ++row)
        labels.append(page.table->item(row, 0)->text());
    QCOMPARE(labels, expected);
    for (int row = 0; row < expectedValues.size(); ++row)
        QCOMPARE(page.table->item(row, 1)->text(), expectedValues[row]);
    QCOMPARE(page.value(texts.appinfoWindowsBuild()), QString::number(KxEasyzvt::windowsBuildNumber()));
    QCOMPARE(page.value(texts.appinfoPosCallsAccepted()), texts.appinfoPosCallsThisComputer());
    // No plug-in is loaded, so the system's name never arrives.
    QCOMPARE(page.value(texts.appinfoOs()), QString());
    QCOMPARE(page.value(QStringLiteral("HOME")), page.fixture.home());
}

void AppInformationTest::table_boldHeadingsAndAScrollBarAlwaysShown()
{
    Page page;
    QVERIFY(page.open());
    QCOMPARE(page.table->columnCount(), 2);
    QCOMPARE(page.table->horizontalHeaderItem(0)->text(), page.texts->datatableProperty());
    QCOMPARE(page.table->horizontalHeaderItem(1)->text(), page.texts->datatableValueClickToCopy());
    QVERIFY(page.table->horizontalHeaderItem(0)->font().bold());
    QVERIFY(page.table->horizontalHeaderItem(1)->font().bold());
    QVERIFY(!page.table->item(0, 1)->font().bold());
    QCOMPARE(page.table->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(page.table->verticalScrollBar()->isVisible());
    // A click is meant to copy, so it must not be able to open an editor in the cell.
    QVERIFY(!(page.table->item(0, 1)->flags() & Qt::ItemIsEditable));
}

void AppInformationTest::httpService_stateAndLink_data()
{
    QTest::addColumn<bool>("running");
    QTest::newRow("stopped") << false;
    QTest::newRow("running") << true;
}

void AppInformationTest::httpService_stateAndLink()
{
    QFETCH(bool, running);
    Page page({.startHttp = running});
    QCOMPARE(page.fixture.http->isRunning(), running);
    QVERIFY(page.open());
    const AppLocalizations& texts = *page.texts;

    QCOMPARE(page.value(texts.appinfoHttpRunning()), running ? texts.yes() : texts.no());
    const QString link = page.value(texts.appinfoHttpUrl());
    if (running) {
        QCOMPARE(link, page.fixture.http->theLink());
        QVERIFY(link.startsWith(u"http://"));
    } else {
        QCOMPARE(link, QString());
    }

    // With the service stopped the link is empty, and copying it must still replace what was
    // there. Without this text, an empty clipboard would look the same as a click that did
    // nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    page.click(texts.appinfoHttpUrl(), 1);
    QCOMPARE(QGuiApplication::clipboard()->text(), link);
    QCOMPARE(page.messages, QStringList{texts.snackbarMessageItemCopied(texts.appinfoHttpUrl())});
}

void AppInformationTest::click_copiesTheValueOfEitherCell_data()
{
    QTest::addColumn<int>("column");
    QTest::newRow("label cell") << 0;
    QTest::newRow("value cell") << 1;
}

void AppInformationTest::click_copiesTheValueOfEitherCell()
{
    QFETCH(int, column);
    Page page;
    QVERIFY(page.open());
    const QString label = page.texts->appinfoAppPath();
    page.click(label, column);
    QCOMPARE(QGuiApplication::clipboard()->text(), QCoreApplication::applicationFilePath());
    // Plain text only, so that pasting brings no formatting along.
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->hasHtml(), false);
    QCOMPARE(page.messages, QStringList{page.texts->snackbarMessageItemCopied(label)});
}

void AppInformationTest::keyboard_enterOrSpaceCopiesTheSelectedRow_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void AppInformationTest::keyboard_enterOrSpaceCopiesTheSelectedRow()
{
    QFETCH(int, key);
    Page page;
    QVERIFY(page.open());
    const QString label = page.texts->appinfoAppVersion();
    QGuiApplication::clipboard()->clear();

    // Nothing is selected yet: the key copies nothing.
    page.table->setFocus();
    // Placed after setFocus() because gaining focus can give a table a current cell. Both the
    // selection and the current cell have to go for the "nothing selected" case.
    page.table->clearSelection();
    page.table->setCurrentCell(-1, -1);
    QTest::keyClick(page.table, Qt::Key(key));
    QVERIFY(page.messages.isEmpty());

    // Starts at row 3 and goes up three times, 3 to 2 to 1 to 0, which is the row of the app
    // version. This shows that the copied row follows the arrow keys and not just a selection made
    // in code.
    page.table->selectRow(page.page->rowOf(page.texts->appinfoHttpRunning()));
    QTest::keyClick(page.table, Qt::Key_Up, Qt::NoModifier);
    QTest::keyClick(page.table, Qt::Key_Up, Qt::NoModifier);
    QTest::keyClick(page.table, Qt::Key_Up, Qt::NoModifier);
    QCOMPARE(page.table->currentRow(), page.page->rowOf(label));
    QTest::keyClick(page.table, Qt::Key(key));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8(appversion::text));
    QCOMPARE(page.messages, QStringList{page.texts->snackbarMessageItemCopied(label)});
}

void AppInformationTest::longValue_smallerAndCopiedWhole()
{
    // Five times 20 characters plus 4 makes 104, well over the 80 of the short value below, which
    // must still be shown at normal size.
    const QByteArray longValue = QByteArray("/opt/tallowmere/lib:").repeated(5) + "/end";
    QVERIFY(longValue.size() > 80);
    const ScopedVariable shortOne("KX_SHORT_VALUE", QByteArray(80, 'x'));
    const ScopedVariable longOne("KX_LONG_VALUE", longValue);
    Page page;
    QVERIFY(page.open());

    QTableWidgetItem* shortCell = page.valueCell(QStringLiteral("KX_SHORT_VALUE"));
    QTableWidgetItem* longCell = page.valueCell(QStringLiteral("KX_LONG_VALUE"));
    QVERIFY(shortCell && longCell);
    const int normal = page.table->item(0, 1)->font().pixelSize();
    QCOMPARE(shortCell->font().pixelSize(), normal);
    // With a normal size of 14 pixels, for example, 14 * 0.66 = 9.24 is rounded to 9. Just the
    // font shrinks; the cell's text remains complete.
    QCOMPARE(longCell->font().pixelSize(), qRound(normal * 0.66));
    QCOMPARE(longCell->text(), QString::fromUtf8(longValue));

    page.click(QStringLiteral("KX_LONG_VALUE"), 1);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8(longValue));
    QCOMPARE(page.messages, QStringList{page.texts->snackbarMessageItemCopied(QStringLiteral("KX_LONG_VALUE"))});
}

void AppInformationTest::german_copiedMessageNamesTheLabel()
{
    Page page({.startHttp = false}, u"de");
    QVERIFY(page.open());
    // Written out in German rather than taken from the texts, so the test also fails if another
    // language was loaded. An unknown label would give "<no row>" here.
    QCOMPARE(page.value(QStringLiteral("HTTP-Service läuft")), QStringLiteral("Nein"));
    page.click(QStringLiteral("App-Version"), 1);
    QCOMPARE(page.messages, QStringList{QStringLiteral("App-Version kopiert.")});
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8(appversion::text));
}

void AppInformationTest::isSecretVariableName_byNameInAnyCase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("secret");
    QTest::newRow("API key") << QStringLiteral("MY_API_KEY") << true;
    QTest::newRow("lower-case password") << QStringLiteral("db_password") << true;
    QTest::newRow("token") << QStringLiteral("GITHUB_TOKEN") << true;
    QTest::newRow("secret") << QStringLiteral("AWS_SECRET_ACCESS_KEY") << true;
    QTest::newRow("passwd") << QStringLiteral("SSH_PASSWD") << true;
    QTest::newRow("credential") << QStringLiteral("CREDENTIALS_FILE") << true;
    QTest::newRow("mixed case") << QStringLiteral("npmAuthToken") << true;
    // Contains KEY: masked although it is harmless; a leak would be worse than a hidden layout name.
    QTest::newRow("keyboard") << QStringLiteral("KEYBOARD") << true;
    QTest::newRow("path") << QStringLiteral("PATH") << false;
    QTest::newRow("home") << QStringLiteral("HOME") << false;
    QTest::newRow("pass") << QStringLiteral("DB_PASS") << true;
    QTest::newRow("pwd") << QStringLiteral("MYSQL_PWD") << true;
    QTest::newRow("auth") << QStringLiteral("GITHUB_AUTH") << true;
    QTest::newRow("cookie") << QStringLiteral("SESSION_COOKIE") << true;
    QTest::newRow("pin") << QStringLiteral("PIN_CODE") << true;
    QTest::newRow("split password") << QStringLiteral("PASS_WORD") << true;
    // The shell's working folders.
    QTest::newRow("working folder") << QStringLiteral("PWD") << false;
    QTest::newRow("working folder, lower case") << QStringLiteral("pwd") << false;
    QTest::newRow("previous working folder") << QStringLiteral("OLDPWD") << false;
    QTest::newRow("near miss") << QStringLiteral("PAS_SWORD") << false;
    QTest::newRow("empty") << QString() << false;
}

void AppInformationTest::isSecretVariableName_byNameInAnyCase()
{
    QFETCH(QString, name);
    QFETCH(bool, secret);
    QCOMPARE(isSecretVariableName(name), secret);
}

void AppInformationTest::secretVariable_shownAndCopiedMasked_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("masked");
    QTest::newRow("password") << QByteArray("KX_DB_PASSWORD") << true;
    QTest::newRow("token, lower case") << QByteArray("kx_access_token") << true;
    QTest::newRow("plain") << QByteArray("KX_PLAIN_SETTING") << false;
}

void AppInformationTest::secretVariable_shownAndCopiedMasked()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, masked);
    // 7 + 100 = 107 characters, so the value is also over the length at which long values are
    // shown smaller. The start serves as a marker that can be searched for in the table.
    const QByteArray value = "s3cr3t-" + QByteArray(100, 'v');
    const ScopedVariable variable(name, value);
    Page page;
    QVERIFY(page.open());
    const QString label = QString::fromLatin1(name);
    const QString expected = masked ? mask : QString::fromLatin1(value);

    QCOMPARE(page.value(label), expected);
    // Clicks the label cell, so the masked text must be what is copied from there too, not the
    // real value.
    page.click(label, 0);
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    QCOMPARE(page.messages, QStringList{page.texts->snackbarMessageItemCopied(label)});
    // The value is nowhere in the table, not even in another role.
    if (masked) {
        const QTableWidgetItem* cell = page.valueCell(label);
        QVERIFY(!cell->data(Qt::ToolTipRole).toString().contains(u"s3cr3t"));
        QVERIFY(!cell->data(Qt::AccessibleTextRole).toString().contains(u"s3cr3t"));
        // Searches the visible text of all cells, in case the value turned up in another row or
        // column.
        QVERIFY(page.table->findItems(QStringLiteral("s3cr3t"), Qt::MatchContains).isEmpty());
    }
}

void AppInformationTest::platformVersion_shownWhenItArrives()
{
    Page page;
    SlowPlugin plugin(page.fixture.pluginHost->messenger());
    QVERIFY(page.open());
    // Exactly one question has been sent by the time the page is shown, and until it is answered
    // the row exists with an empty value.
    QCOMPARE(plugin.pending.size(), 1);
    const QString os = page.texts->appinfoOs();
    QCOMPARE(page.value(os), QString());

    // Selected before the answer, so that the checks below can tell whether the update keeps the
    // selection.
    page.table->selectRow(page.page->rowOf(os));
    plugin.answer("Windows 10+");
    QTRY_COMPARE(page.value(os), QStringLiteral("Windows 10+"));
    // Rebuilt in place: the selection stays on the row.
    QCOMPARE(page.table->currentRow(), page.page->rowOf(os));
    QVERIFY(page.table->selectionModel()->isRowSelected(page.page->rowOf(os)));
    // The question is asked once, not again at the rebuild.
    QVERIFY(plugin.pending.isEmpty());
}

void AppInformationTest::platformVersion_afterThePageIsGoneIsDropped()
{
    Page page;
    SlowPlugin plugin(page.fixture.pluginHost->messenger());
    QVERIFY(page.open());
    QCOMPARE(plugin.pending.size(), 1);
    // Destroys the page while its question is still open. The handle remains in the plug-in, and
    // answering it must not touch the destroyed page.
    page.page.reset();
    plugin.answer("Windows 10+");

    // The answer reaches the page's pending question after its end; a page built now still gets its own.
    QVERIFY(page.open());
    QCOMPARE(plugin.pending.size(), 1);
    // A different text from the first answer, so that the old reply cannot be mistaken for the one
    // to the new page.
    plugin.answer("Windows 11");
    QTRY_COMPARE(page.value(page.texts->appinfoOs()), QStringLiteral("Windows 11"));
}

void AppInformationTest::withUrlCredentialsMasked_userAndPasswordOfEveryUrl_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("proxy") << QStringLiteral("http://kasse:Geheim123@proxy.example:8080")
                           << QStringLiteral("http://%1@proxy.example:8080").arg(mask);
    QTest::newRow("user only") << QStringLiteral("https://ghp_abc@github.com/x.git")
                               << QStringLiteral("https://%1@github.com/x.git").arg(mask);
    QTest::newRow("two in a list") << QStringLiteral("socks5://a:b@h1:1080;ftp://c:d@h2/")
                                   << QStringLiteral("socks5://%1@h1:1080;ftp://%1@h2/").arg(mask);
    QTest::newRow("no credentials") << QStringLiteral("http://proxy.example:8080/a@b")
                                    << QStringLiteral("http://proxy.example:8080/a@b");
    QTest::newRow("mail address, no URL") << QStringLiteral("kasse@example.com") << QStringLiteral("kasse@example.com");
    QTest::newRow("plain") << QStringLiteral("/usr/bin:/bin") << QStringLiteral("/usr/bin:/bin");
}

void AppInformationTest::withUrlCredentialsMasked_userAndPasswordOfEveryUrl()
{
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QCOMPARE(withUrlCredentialsMasked(value), shown);
}

void AppInformationTest::urlWithCredentials_shownAndCopiedMasked()
{
    const ScopedVariable proxy("KX_TEST_HTTPS_PROXY", "http://kasse:Geheim123@proxy.example:8080");
    Page page;
    QVERIFY(page.open());
    const QString expected = QStringLiteral("http://%1@proxy.example:8080").arg(mask);
    QCOMPARE(page.value(QStringLiteral("KX_TEST_HTTPS_PROXY")), expected);
    page.click(QStringLiteral("KX_TEST_HTTPS_PROXY"), 1);
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    QVERIFY(page.table->findItems(QStringLiteral("Geheim123"), Qt::MatchContains).isEmpty());
}

void AppInformationTest::tab_leavesTheTable()
{
    Page page;
    QVERIFY(page.open());
    // The next control of the window after the page.
    auto* after = new QLineEdit(page.page.get());
    after->setObjectName(QStringLiteral("after"));
    after->show();
    QWidget::setTabOrder(page.table, after);
    page.page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(page.page.get()));
    page.table->setFocus(Qt::TabFocusReason);
    page.table->setCurrentCell(0, 0);
    QTRY_VERIFY(page.table->hasFocus());

    QTest::keyClick(page.table, Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(after));
    QCOMPARE(page.table->currentColumn(), 0);
}

// The main() made here creates the application object, without which neither the widgets nor the
// clipboard could be used.
QTEST_MAIN(AppInformationTest)
#include "AppInformationTest.moc"
