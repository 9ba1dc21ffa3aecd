#include "support/HttpWire.h"
#include "support/RunningApp.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTest>

// The customer display link of the running binary, seen by a display program on 127.0.0.1:4567: the
// settings message that opens every connection, and basket calls of the POS arriving as messages.
class CustomerDisplayTest : public QObject
{
    Q_OBJECT
private slots:
    void settingsMessage_onConnect_data();
    void settingsMessage_onConnect();
    void basketCall_reachesTheDisplay_data();
    void basketCall_reachesTheDisplay();
    void cleanupTestCase();

private:
    // The application with the given settings and a display connected to it.
    struct DisplayApp
    {
        RunningApp storeApp;
        QTcpSocket display;

        [[nodiscard]] bool start(const QByteArray& settings);
    };

    std::unique_ptr<DisplayApp> _basketApp;
};

namespace {
constexpr quint16 displayPort = 4567;

// Exactly `size` bytes, or what arrived before the time ran out.
QByteArray readBytes(QTcpSocket& socket, qsizetype size, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    QByteArray bytes;
    while (bytes.size() < size && timer.elapsed() < timeoutMs) {
        if (socket.bytesAvailable() == 0)
            socket.waitForReadyRead(100);
        bytes += socket.read(size - bytes.size());
    }
    return bytes;
}

// Every record of an order with every member set, written as the display records write it, so that
// the message must carry it byte for byte. Its texts hold letters beyond ASCII.
const QByteArray fullPayload =
    R"({"basket":{"models":[)"
    R"({"quantity":2,"id":126,"singleAmount":4.99,"amount":9.98,"deposit":0.5,)"
    R"("article":{"name":"Wasser","amount":4.99,"quantity":1,"deposit":0.25,"comment":"still","doCut":1,)"
    R"("toppings":[{"name":"Zitrone","quantity":1,"amount":0.2}],"removeables":[{"name":"Eis","quantity":2,"amount":0.0}]},)"
    R"("comment":"kalt","box_id":981,)"
    R"("menuSlots":[{"name":"Becher","amount":0.1,"quantity":1,"deposit":0.0,"comment":"","doCut":0,"toppings":[],"removeables":[]}]},)"
    R"({"quantity":1,"id":7,"singleAmount":1.5,"amount":1.5,"deposit":0.0,)"
    R"("article":{"name":"Käsebrezel","amount":1.5,"quantity":1,"deposit":0.0,"comment":"","doCut":0,"toppings":[],"removeables":[]},)"
    R"("comment":"","box_id":null,"menuSlots":null}],)"
    R"("vouchers":[{"name":"Rabatt 10 €","amount":-10.0,"quantity":1}],"quantity":3,"amount":34.13,)"
    R"("loyaltySystem":{"points":{"articles":900,"basketValue":34,"overall":934}},"boxes":[{"id":981,"name":"Box 1"}]},)"
    R"("order":{"amount":{"value":34.13,"includes":{"shipping":{"value":1.0},"tip":{"value":2.5},)"
    R"("donation":{"value":0.0},"paymentFee":{"value":0.3}}},"currency":"EUR","currencyCode":"€",)"
    R"("comment":"Bitte klingeln","minOrderAmount":16,"changeAmount":2.41,)"
    R"("publicFileUrls":[{"type":"ticket","url":"https://files.example.com/receipt.pdf"}]},)"
    R"("store":{"name":"Café Zürich","images":["https://img.example.com/1.png","https://img.example.com/2.png"]},)"
    R"("paymentQrCodeUrl":"https://pay.example.com/checkout/1"})";

const QByteArray freshSettingsMessage =
    R"({"state":"unknown","update_basket_payload":null,"app_language_code":"de","app_language_country":"DE",)"
    R"("autostart":true})";

QByteArray basketCall(const QByteArray& action)
{
    return postRequest("/customer_display/updateBasket",
                       R"({"action":")" + action + R"(","payload":)" + fullPayload + "}");
}

QByteArray basketMessage(const QByteArray& state)
{
    return R"({"state":")" + state + R"(","update_basket_payload":)" + fullPayload +
           R"(,"app_language_code":null,"app_language_country":null,"autostart":null})";
}
} // namespace

bool CustomerDisplayTest::DisplayApp::start(const QByteArray& settings)
{
    if (!storeApp.writePreferences(settings))
        return false;
    // The display port is fixed. The tests of this project take turns on it, but another program may
    // hold it for a while: then start again until it is free.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 90000) {
        if (!storeApp.launch())
            return false;
        const QByteArray listening =
            "Customer display server listening on 127.0.0.1:" + QByteArray::number(displayPort);
        const QByteArray taken = "Could not start the customer display server";
        QElapsedTimer starting;
        starting.start();
        while (!storeApp.log().contains(listening) && !storeApp.log().contains(taken) && starting.elapsed() < 10000)
            storeApp.process().waitForReadyRead(100);
        if (storeApp.log().contains(listening))
            break;
        qWarning("display port %d is taken; starting again", displayPort);
        storeApp.stop();
        QTest::qWait(1000);
    }
    if (!storeApp.running())
        return false;
    display.connectToHost(QHostAddress::LocalHost, displayPort);
    return display.waitForConnected(5000);
}

void CustomerDisplayTest::settingsMessage_onConnect_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("fresh installation") << QByteArray() << freshSettingsMessage;
    QTest::newRow("Swiss German, no autostart")
        << QByteArray(R"("lang_code": "de", "lang_country": "CH", "autostart": false)")
        << QByteArray(R"({"state":"unknown","update_basket_payload":null,"app_language_code":"de",)"
                      R"("app_language_country":"CH","autostart":false})");
    QTest::newRow("English") << QByteArray(R"("lang_code": "en", "lang_country": "GB")")
                             << QByteArray(
                                    R"({"state":"unknown","update_basket_payload":null,"app_language_code":"en",)"
                                    R"("app_language_country":"GB","autostart":true})");
    QTest::newRow("unknown language") << QByteArray(R"("lang_code": "en", "lang_country": "US")")
                                      << freshSettingsMessage;
}

void CustomerDisplayTest::settingsMessage_onConnect()
{
    QFETCH(QByteArray, settings);
    QFETCH(QByteArray, message);
    DisplayApp app;
    QVERIFY(app.start(settings));
    QCOMPARE(readBytes(app.display, message.size()), message);
}

void CustomerDisplayTest::basketCall_reachesTheDisplay_data()
{
    QTest::addColumn<QByteArray>("action");
    QTest::addColumn<QByteArray>("state"); // empty: the call is refused and nothing is sent
    QTest::newRow("updateBasket") << QByteArray("updateBasket") << QByteArray("displayOrderInfo");
    QTest::newRow("cancelPayment") << QByteArray("cancelPayment") << QByteArray("displayOrderInfo");
    QTest::newRow("finishOrder") << QByteArray("finishOrder") << QByteArray("displayPaymentInfo");
    QTest::newRow("newOrder") << QByteArray("newOrder") << QByteArray("displayStoreImages");
    QTest::newRow("startPayment") << QByteArray("startPayment") << QByteArray("startPayment");
    QTest::newRow("unknown action") << QByteArray("foo") << QByteArray();
    QTest::newRow("action of another case") << QByteArray("FinishOrder") << QByteArray();
}

void CustomerDisplayTest::basketCall_reachesTheDisplay()
{
    QFETCH(QByteArray, action);
    QFETCH(QByteArray, state);
    if (!_basketApp) {
        _basketApp = std::make_unique<DisplayApp>();
        QVERIFY(_basketApp->start({}));
        // The settings message opens the link.
        QCOMPARE(readBytes(_basketApp->display, freshSettingsMessage.size()), freshSettingsMessage);
    }
    DisplayApp& app = *_basketApp;

    const HttpAnswer answer = exchange(app.storeApp.port(), basketCall(action));
    QCOMPARE(answer.status, state.isEmpty() ? 406 : 200);
    QCOMPARE(answer.body, QByteArray());
    if (state.isEmpty()) {
        // Nothing was sent: the next message on the link is the next call's.
        QCOMPARE(exchange(app.storeApp.port(), basketCall("newOrder")).status, 200);
        state = "displayStoreImages";
    }
    // Read exactly one message's length: a byte between messages would show up in the next row.
    const QByteArray expected = basketMessage(state);
    QCOMPARE(readBytes(app.display, expected.size()), expected);
}

void CustomerDisplayTest::cleanupTestCase()
{
    _basketApp.reset();
}

QTEST_GUILESS_MAIN(CustomerDisplayTest)
#include "CustomerDisplayTest.moc"
