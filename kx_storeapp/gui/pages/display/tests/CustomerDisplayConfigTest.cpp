// The customer display page over real services, with a real loopback client as the display: the
// connection chip and buttons follow the display, the link follows the HTTP service, and each test
// button writes one sample message of its own kind.

#include "services/display/tests/DisplayClient.h"

#include "gui/app/PageContext.h"
#include "gui/pages/display/CustomerDisplayConfig.h"
#include "gui/tests/support/PageUnderTest.h"
#include "gui/tests/support/PosPoller.h"
#include "gui/tests/support/ServicesFixture.h"
#include "gui/tests/support/UserInput.h"
#include "gui/widgets/ButtonWidget.h"
#include "kx_json/kx_json.h"
#include "kxstore_common/customer_display_payloads/CustomerDisplayMessage.h"
#include "l10n/AppLocalizations.h"
#include "services/ContextService.h"
#include "services/display/CustomerDisplayService.h"
#include "services/http/HttpService.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <set>
#include <sstream>
#include <string>

using namespace Qt::StringLiterals;
using kx::json::Json;

namespace {
// Compared by name, so that a failure shows which states differ.
QString stateName(CustomerDisplayState state)
{
    return QString::fromStdString(toString(state));
}

// The order matters: the first test pairs these names by position with its list of expected texts.
const QStringList testButtons{u"testBasketButton"_s, u"testReceiptButton"_s, u"testPaymentButton"_s,
                              u"testImagesButton"_s};

// The page over real services, in English.
struct DisplayPage : PageUnderTest<CustomerDisplayConfig>
{
    explicit DisplayPage(ServicesFixture::Options options = {}) : PageUnderTest(std::move(options)) { (void)open(); }

    QString chipText() const
    {
        auto* chip = find<QLabel>(u"statusChip"_s);
        return chip ? chip->text() : QString();
    }
    // A display connected and past its settings message; the page has seen it.
    std::unique_ptr<DisplayClient> connectDisplay()
    {
        auto display = std::make_unique<DisplayClient>(fixture.customerDisplay->serverPort());
        if (!display->waitConnected() || !QTest::qWaitFor([&] { return fixture.customerDisplay->isConnected(); }) ||
            !QTest::qWaitFor([&] { return !display->received().isEmpty(); }))
            return nullptr;
        QCoreApplication::processEvents();
        return display;
    }
};

// The display's bytes as the messages they hold: JSON objects back to back, with nothing between.
QList<CustomerDisplayMessage> messagesIn(const QByteArray& bytes)
{
    QList<CustomerDisplayMessage> messages;
    std::istringstream stream(bytes.toStdString());
    // Skips white space, then looks for the end without consuming anything, so empty input gives
    // an empty list and the last object isn't followed by a failed read.
    while ((stream >> std::ws).peek() != std::char_traits<char>::eof()) {
        Json json;
        // Reads one object and leaves the stream right behind it, where the next one begins.
        stream >> json;
        messages << CustomerDisplayMessage::fromJson(json);
    }
    return messages;
}

// The messages after the settings message, once `count` of them have arrived and a little while after,
// so that one message too many shows.
QList<CustomerDisplayMessage> basketMessages(DisplayClient& display, qsizetype count)
{
    // The wait is for `count` + 1 because the settings message comes first: for two presses it
    // waits for three messages. Its result is ignored on purpose, as a timeout shows up as a wrong
    // size in the caller.
    QList<CustomerDisplayMessage> sent;
    (void)QTest::qWaitFor([&] { return messagesIn(display.received()).size() >= count + 1; });
    QTest::qWait(50);
    sent = messagesIn(display.received());
    // Drops the settings message; with nothing received there is nothing to drop, and the empty
    // list is returned.
    if (!sent.isEmpty())
        sent.removeFirst();
    return sent;
}
} // namespace

class CustomerDisplayConfigTest : public QObject
{
    Q_OBJECT
private slots:
    void chipAndButtons_followTheDisplayAtOnce();
    void link_onlyWhileTheHttpServiceRuns_data();
    void link_onlyWhileTheHttpServiceRuns();
    void testButton_sendsItsStateWithTheSample_data();
    void testButton_sendsItsStateWithTheSample();
    void testImages_everyPressSendsOtherPictures();
    void posPolling_rebuildsNothing();
};

void CustomerDisplayConfigTest::chipAndButtons_followTheDisplayAtOnce()
{
    DisplayPage test;
    QCOMPARE(test.chipText(), test.texts->statusNotConnected());
    for (const QString& name : testButtons) {
        auto* button = test.find<ButtonWidget>(name);
        QVERIFY2(button && button->isVisible() && !button->isEnabled(), qPrintable(name));
    }

    // One turn of the event loop after the service knows, with no waiting: the page follows the signal.
    const auto display = test.connectDisplay();
    QVERIFY(display);
    QCOMPARE(test.chipText(), test.texts->statusConnected());
    const QStringList expectedTexts{test.texts->buttonTestDisplayBasket(), test.texts->buttonTestDisplayReceipt(),
                                    test.texts->buttonTestDisplayPayment(), test.texts->buttonTestDisplayImages()};
    for (qsizetype i = 0; i < testButtons.size(); ++i) {
        auto* button = test.find<ButtonWidget>(testButtons[i]);
        QVERIFY2(button && button->isEnabled(), qPrintable(testButtons[i]));
        QCOMPARE(button->text(), expectedTexts[i]);
    }

    display->socket().disconnectFromHost();
    QVERIFY(QTest::qWaitFor([&] { return !test.fixture.customerDisplay->isConnected(); }));
    QCoreApplication::processEvents();
    QCOMPARE(test.chipText(), test.texts->statusNotConnected());
    for (const QString& name : testButtons)
        QVERIFY2(!test.find<ButtonWidget>(name)->isEnabled(), qPrintable(name));
}

void CustomerDisplayConfigTest::link_onlyWhileTheHttpServiceRuns_data()
{
    QTest::addColumn<bool>("startHttp");
    QTest::newRow("HTTP service running") << true;
    QTest::newRow("HTTP service stopped") << false;
}

void CustomerDisplayConfigTest::link_onlyWhileTheHttpServiceRuns()
{
    QFETCH(bool, startHttp);
    DisplayPage test({.startHttp = startHttp});
    QCOMPARE(test.fixture.http->isRunning(), startHttp);
    auto* label = test.find<QLabel>(u"linkLabel"_s);
    QVERIFY(label && label->isVisible());
    QCOMPARE(label->text(), test.texts->customerdisplayLink());

    const auto linkShown = [&] {
        auto* link = test.find<QLabel>(u"linkText"_s);
        auto* copy = test.find<QToolButton>(u"copyLinkButton"_s);
        return link && link->isVisible() && copy && copy->isVisible();
    };
    if (!startHttp) {
        QVERIFY(!test.find<QLabel>(u"linkText"_s));
        QVERIFY(!test.find<QToolButton>(u"copyLinkButton"_s));
        QVERIFY(test.page->link().isEmpty());
        // Started later, the link appears.
        test.fixture.http->startListening();
        QVERIFY(test.fixture.http->isRunning());
        QTRY_VERIFY(linkShown());
    }

    const QString expected = test.fixture.http->theLink() + u"customer_display"_s;
    QVERIFY2(expected.startsWith(u"http://127.0.0.1:"_s), qPrintable(expected));
    QVERIFY(linkShown());
    QCOMPARE(test.find<QLabel>(u"linkText"_s)->text(), expected);
    QGuiApplication::clipboard()->clear();
    click(test.find<QToolButton>(u"copyLinkButton"_s));
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    QCOMPARE(test.messages, QStringList{test.texts->snackbarMessageCustomerdisplayLinkCopied()});

    // Stopped while shown: the link goes, the label stays.
    test.fixture.http->stopListening();
    QTRY_VERIFY(!test.find<QLabel>(u"linkText"_s));
    QVERIFY(!test.find<QToolButton>(u"copyLinkButton"_s));
    QVERIFY(test.find<QLabel>(u"linkLabel"_s)->isVisible());
}

// One line per button with the state its message must carry; "withReceipt" is true only where the
// sample has to include a public file.
void CustomerDisplayConfigTest::testButton_sendsItsStateWithTheSample_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<CustomerDisplayState>("state");
    QTest::addColumn<bool>("withReceipt");
    QTest::newRow("Test Basket") << u"testBasketButton"_s << CustomerDisplayState::displayOrderInfo << false;
    QTest::newRow("Test Receipt") << u"testReceiptButton"_s << CustomerDisplayState::displayPaymentInfo << true;
    QTest::newRow("Test Payment") << u"testPaymentButton"_s << CustomerDisplayState::startPayment << false;
    QTest::newRow("Test Images") << u"testImagesButton"_s << CustomerDisplayState::displayStoreImages << false;
}

void CustomerDisplayConfigTest::testButton_sendsItsStateWithTheSample()
{
    QFETCH(QString, button);
    QFETCH(CustomerDisplayState, state);
    QFETCH(bool, withReceipt);
    DisplayPage test;
    const auto display = test.connectDisplay();
    QVERIFY(display);

    click(test.find<ButtonWidget>(button));
    const QList<CustomerDisplayMessage> sent = basketMessages(*display, 1);
    QCOMPARE(sent.size(), qsizetype(1));
    const CustomerDisplayMessage& message = sent.front();
    QCOMPARE(stateName(message.state()), stateName(state));
    // A basket message, not a settings one.
    QVERIFY(!message.appLanguage());
    QVERIFY(!message.autostart());
    QVERIFY(message.payload());
    const UpdateBasketPayload& payload = *message.payload();
    QCOMPARE(payload.basket.models.size(), std::size_t(11));
    QCOMPARE(payload.store.images.size(), std::size_t(3));
    if (withReceipt) {
        QCOMPARE(payload.order.publicFileUrls.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(payload.order.publicFileUrls.front().type), u"ticket"_s);
        QVERIFY(!payload.order.publicFileUrls.front().url.empty());
    } else {
        QVERIFY(payload.order.publicFileUrls.empty());
    }
    QVERIFY(test.messages.isEmpty());
}

void CustomerDisplayConfigTest::testImages_everyPressSendsOtherPictures()
{
    DisplayPage test;
    const auto display = test.connectDisplay();
    QVERIFY(display);

    click(test.find<ButtonWidget>(u"testImagesButton"_s));
    click(test.find<ButtonWidget>(u"testImagesButton"_s));
    const QList<CustomerDisplayMessage> sent = basketMessages(*display, 2);
    QCOMPARE(sent.size(), qsizetype(2));
    std::set<std::string> pictures;
    for (const CustomerDisplayMessage& message : sent) {
        QCOMPARE(stateName(message.state()), stateName(CustomerDisplayState::displayStoreImages));
        QVERIFY(message.payload());
        QCOMPARE(message.payload()->store.images.size(), std::size_t(3));
        pictures.insert(message.payload()->store.images.begin(), message.payload()->store.images.end());
    }
    // Six different addresses: no picture repeats within a press or across the two.
    QCOMPARE(pictures.size(), std::size_t(6));
}

void CustomerDisplayConfigTest::posPolling_rebuildsNothing()
{
    DisplayPage test;
    const QPointer<QWidget> copy = test.find(u"copyLinkButton"_s);
    QVERIFY(copy);
    PosPoller pos(test.fixture.http->port());
    QTRY_VERIFY(pos.answered() >= 5);
    QCoreApplication::processEvents();
    QVERIFY(copy);
    QCOMPARE(test.find(u"copyLinkButton"_s), copy.data());
}

QTEST_MAIN(CustomerDisplayConfigTest)
#include "CustomerDisplayConfigTest.moc"
