// The customer display link over real loopback sockets: the settings message that opens every
// connection, messages back to back, one display at a time, and displays that leave.

#include "DisplayClient.h"
#include "TestPayloads.h"
#include "support/LogRecorder.h"

#include "services/display/CustomerDisplayService.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <memory>

using display_test::jsonText;
using namespace Qt::Literals::StringLiterals;

namespace {
// The service as the application builds it, but on a free port and with settings the test controls.
struct Setup
{
    AppLanguage language = AppLanguage::Deutsch;
    bool autostart = true;
    // Both lambdas hold this, so a Setup must stay where it was built and must not be copied or
    // moved. The two settings are declared first, so they exist before the service and are
    // destroyed after it.
    CustomerDisplayService service{0, [this] { return language; }, [this] { return autostart; }};

    // The service is built with port 0, so a port other than 0 shows that the system has assigned
    // a real one for connectDisplay() to use.
    bool start() { return service.startServer() && service.serverPort() != 0; }
    std::unique_ptr<DisplayClient> connectDisplay() { return std::make_unique<DisplayClient>(service.serverPort()); }
};

// Spells out the settings message by hand instead of using CustomerDisplayMessage, so the wire
// format is checked against something independent. The tests compare bytes, so key order and the
// lack of spaces matter. For example, "cs", "CZ" and false end the text with
// "app_language_code":"cs","app_language_country":"CZ","autostart":false}.
QByteArray settingsText(const char* code, const char* country, bool autostart)
{
    // The first piece has to be a QByteArray, since two plain character pointers cannot be joined
    // with +.
    return QByteArray(R"({"state":"unknown","update_basket_payload":null,"app_language_code":")") + code +
           R"(","app_language_country":")" + country + R"(","autostart":)" + (autostart ? "true" : "false") + "}";
}

// The sample order is the same in each such message, so the state is what tells them apart.
CustomerDisplayMessage basketMessage(CustomerDisplayState state)
{
    return CustomerDisplayMessage(state, display_test::sampleOrder());
}
} // namespace

// Each test builds its own service on a free port, so none depends on what another left behind.
// Service and displays both work through sockets and events, so a test waits for an expected
// number of bytes or a state before it compares. Comparing the whole received text, not just a
// part, is what reveals extra, missing or reordered messages.
class CustomerDisplayServiceTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test calls the slots in declaration order and pairs a function with its rows through the
    // _data suffix, so the two names must change together.
    void connect_receivesSettingsFirst_data();
    void connect_receivesSettingsFirst();
    void withoutSources_settingsAreDefaults();
    void listenerSendingOnConnect_comesAfterSettings();
    void messages_arriveBackToBack();
    void withoutDisplay_messagesAreDropped();
    void secondConnection_neverDisplacesTheDisplay();
    void displayLeaving_data();
    void displayLeaving();
    void bytesFromDisplay_haveNoEffect();
    void portTaken_serviceRunsWithoutServer();
    void startServer_again_keepsTheServer();
};

void CustomerDisplayServiceTest::initTestCase()
{
    // With an empty sample the byte comparisons could still pass while proving nothing about
    // baskets, so the run stops here instead.
    QVERIFY2(!display_test::sampleOrder().basket.models.empty(), "the sample order could not be read");
}

void CustomerDisplayServiceTest::connect_receivesSettingsFirst_data()
{
    QTest::addColumn<AppLanguage>("language");
    QTest::addColumn<bool>("autostart");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("logText");

    // The explicit AppLanguage(...) gives the streamed value exactly the type declared for the
    // column, which Qt Test checks for each cell.
    QTest::newRow("fresh installation") << AppLanguage(AppLanguage::Deutsch) << true << settingsText("de", "DE", true)
                                        << "CustomerDisplayMessage{state: CustomerDisplayState.unknown, _appLanguage: "
                                           "AppLanguage.Deutsch, _autostart: true}";
    // Shares the language code "de" with the first row, so the country "CH" is what tells the two
    // languages apart.
    QTest::newRow("Swiss German, autostart off")
        << AppLanguage(AppLanguage::Schweizerdeutsch) << false << settingsText("de", "CH", false)
        << "CustomerDisplayMessage{state: CustomerDisplayState.unknown, _appLanguage: AppLanguage.Schweizerdeutsch, "
           "_autostart: false}";
    QTest::newRow("English") << AppLanguage(AppLanguage::English) << true << settingsText("en", "GB", true)
                             << "CustomerDisplayMessage{state: CustomerDisplayState.unknown, _appLanguage: "
                                "AppLanguage.English, _autostart: true}";
    QTest::newRow("Czech, autostart off") << AppLanguage(AppLanguage::Czech) << false << settingsText("cs", "CZ", false)
                                          << "CustomerDisplayMessage{state: CustomerDisplayState.unknown, "
                                             "_appLanguage: AppLanguage.Czech, _autostart: false}";
}

void CustomerDisplayServiceTest::connect_receivesSettingsFirst()
{
    QFETCH(AppLanguage, language);
    QFETCH(bool, autostart);
    QFETCH(QByteArray, expected);
    QFETCH(QString, logText);

    Setup setup;
    // Asked when the display connects, not when the service is made.
    setup.language = language;
    setup.autostart = autostart;
    QVERIFY(setup.start());
    QSignalSpy changed(&setup.service, &CustomerDisplayService::changed);

    QTest::ignoreMessage(QtDebugMsg, "_handleConnection(): Customer display connected");
    QTest::ignoreMessage(QtDebugMsg, qPrintable(u"sendMessage(): sending to customer display payload: "_s + logText));
    const auto display = setup.connectDisplay();
    QVERIFY(display->waitConnected());
    QVERIFY(display->waitForBytes(expected.size()));
    QCOMPARE(display->received(), expected);
    QVERIFY(setup.service.isConnected());
    QCOMPARE(changed.count(), 1);
}

void CustomerDisplayServiceTest::withoutSources_settingsAreDefaults()
{
    // Empty functions are not called: _sendSettings() keeps a default-constructed AppLanguage and
    // true, which must come out as de, DE and true.
    CustomerDisplayService service(0, {}, {});
    QVERIFY(service.startServer());
    DisplayClient display(service.serverPort());
    const QByteArray expected = settingsText("de", "DE", true);
    QVERIFY(display.waitForBytes(expected.size()));
    QCOMPARE(display.received(), expected);
}

void CustomerDisplayServiceTest::listenerSendingOnConnect_comesAfterSettings()
{
    Setup setup;
    QVERIFY(setup.start());
    const CustomerDisplayMessage greeting = basketMessage(CustomerDisplayState::displayStoreImages);
    // Like a page that shows the current basket as soon as a display is there.
    connect(&setup.service, &CustomerDisplayService::changed, this, [&] {
        // changed() is also emitted when a display goes away, so the listener has to ask which
        // case it is. On connecting, the service has set its client before it emits, so the
        // greeting can be sent from inside the signal.
        if (setup.service.isConnected())
            setup.service.sendMessage(greeting);
    });
    const auto display = setup.connectDisplay();
    // If the service emitted changed() before it sent the settings, the greeting would come first
    // and this comparison would fail.
    const QByteArray expected = settingsText("de", "DE", true) + jsonText(greeting);
    QVERIFY(display->waitForBytes(expected.size()));
    QCOMPARE(display->received(), expected);
}

void CustomerDisplayServiceTest::messages_arriveBackToBack()
{
    Setup setup;
    QVERIFY(setup.start());
    const auto display = setup.connectDisplay();
    const QByteArray settings = settingsText("de", "DE", true);
    QVERIFY(display->waitForBytes(settings.size()));

    const CustomerDisplayMessage first = basketMessage(CustomerDisplayState::displayOrderInfo);
    const CustomerDisplayMessage second = basketMessage(CustomerDisplayState::startPayment);
    // A settings message may also be sent in the middle of a connection; it carries no basket and
    // must not be treated differently from the two before it.
    const CustomerDisplayMessage third(CustomerDisplayState::unknown, std::nullopt, AppLanguage::Francais, false);
    // The three calls run without a return to the event loop, so the messages queue up in the
    // socket and none may replace an earlier one.
    setup.service.sendMessage(first);
    setup.service.sendMessage(second);
    setup.service.sendMessage(third);

    const QByteArray expected = settings + jsonText(first) + jsonText(second) + jsonText(third);
    QVERIFY(display->waitForBytes(expected.size()));
    // Nothing between the objects, nothing after them, and the sample's "€" as UTF-8.
    QCOMPARE(display->received(), expected);
    QVERIFY(display->received().contains("\xe2\x82\xac"));
    QVERIFY(!display->received().contains('\n'));
}

void CustomerDisplayServiceTest::withoutDisplay_messagesAreDropped()
{
    Setup setup;
    // Neither before the server runs nor while nobody is connected is anything kept for later.
    setup.service.sendMessage(basketMessage(CustomerDisplayState::displayOrderInfo));
    QVERIFY(setup.start());
    setup.service.sendMessage(basketMessage(CustomerDisplayState::displayPaymentInfo));
    QVERIFY(!setup.service.isConnected());

    const auto display = setup.connectDisplay();
    const QByteArray settings = settingsText("de", "DE", true);
    QVERIFY(display->waitForBytes(settings.size()));
    // The marker's state differs from those of the two dropped messages. Had either been kept, its
    // bytes would show up beside the settings and the marker and break the comparison.
    const CustomerDisplayMessage marker(CustomerDisplayState::displayStoreImages, UpdateBasketPayload{});
    setup.service.sendMessage(marker);
    const QByteArray expected = settings + jsonText(marker);
    QVERIFY(display->waitForBytes(expected.size()));
    QCOMPARE(display->received(), expected);
}

void CustomerDisplayServiceTest::secondConnection_neverDisplacesTheDisplay()
{
    Setup setup;
    QVERIFY(setup.start());
    QSignalSpy changed(&setup.service, &CustomerDisplayService::changed);
    const auto first = setup.connectDisplay();
    const QByteArray settings = settingsText("de", "DE", true);
    QVERIFY(first->waitForBytes(settings.size()));

    const QString refusal =
        QStringLiteral("_handleConnection(): Customer display already connected, closing a second connection");
    LogRecorder log("CustomerDisplayService");
    // Some programs keep trying: every try is closed unserved, and the log tells of it once.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto other = setup.connectDisplay();
        // The rival speaks at once, so the refusal is also tried on a connection that has sent
        // data of its own.
        other->socket().write("{\"hello\":1}");
        QVERIFY(other->waitEnded());
        QVERIFY(other->received().isEmpty());
        QVERIFY(setup.service.isConnected());
    }
    // Three refusals give one entry: the first sets _refusalLogged, and the flag is cleared only
    // when a display is accepted.
    QCOMPARE(log.count(refusal), qsizetype(1));
    // The 1 comes from the first display. A refused connection returns before changed() is
    // emitted.
    QCOMPARE(changed.count(), 1);

    const CustomerDisplayMessage message = basketMessage(CustomerDisplayState::displayOrderInfo);
    setup.service.sendMessage(message);
    QVERIFY(first->waitForBytes(settings.size() + jsonText(message).size()));
    QCOMPARE(first->received(), settings + jsonText(message));
    QVERIFY(first->isConnected());

    // Once the display has gone, the next new connection is served, with the settings as they are now.
    first->socket().disconnectFromHost();
    QTRY_VERIFY_WITH_TIMEOUT(!setup.service.isConnected(), 10000);
    // One signal for connecting and one for leaving make 2; the third display below raises the
    // count to 3.
    QCOMPARE(changed.count(), 2);
    // The service asks its sources anew for each accepted connection, so these values reach the
    // next display without any further call.
    setup.language = AppLanguage::Nederlands;
    setup.autostart = false;
    const auto third = setup.connectDisplay();
    const QByteArray newSettings = settingsText("nl", "NL", false);
    QVERIFY(third->waitForBytes(newSettings.size()));
    QCOMPARE(third->received(), newSettings);
    QVERIFY(setup.service.isConnected());
    QCOMPARE(changed.count(), 3);

    // A new display is a new story: its first refused rival is logged again.
    const auto rival = setup.connectDisplay();
    QVERIFY(rival->waitEnded());
    // Accepting the third display cleared the flag, so this refusal adds one entry to the earlier
    // one: 1 + 1 = 2.
    QCOMPARE(log.count(refusal), qsizetype(2));
}

void CustomerDisplayServiceTest::displayLeaving_data()
{
    QTest::addColumn<bool>("reset");
    QTest::newRow("orderly close") << false;
    QTest::newRow("reset") << true;
}

// Both ways of leaving must end alike. The socket reports RemoteHostClosedError first, which the
// service's error handler passes over, and the disconnected() handler then drops the client.
void CustomerDisplayServiceTest::displayLeaving()
{
    QFETCH(bool, reset);

    Setup setup;
    QVERIFY(setup.start());
    QSignalSpy changed(&setup.service, &CustomerDisplayService::changed);
    const auto display = setup.connectDisplay();
    QVERIFY(display->waitForBytes(settingsText("de", "DE", true).size()));
    QCOMPARE(changed.count(), 1);

    // Expecting this text also shows that the departure went through the disconnected() handler,
    // since a drop in the error handler would log a different one.
    QTest::ignoreMessage(QtDebugMsg, "_handleConnection(): Customer display disconnected");
    if (reset)
        display->resetConnection();
    else
        display->socket().disconnectFromHost();
    QTRY_VERIFY_WITH_TIMEOUT(!setup.service.isConnected(), 10000);
    // The socket emits both an error and disconnected() here, yet the departure may be announced
    // just once.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(setup.service.unsentBytes(), qint64(0));

    // Dropped without a display, and the service does not stumble over the gone socket.
    setup.service.sendMessage(basketMessage(CustomerDisplayState::displayOrderInfo));
    QCOMPARE(changed.count(), 2);
    // Losing a display leaves the listening server untouched, so the next one connects without
    // another startServer().
    const auto next = setup.connectDisplay();
    QVERIFY(next->waitForBytes(settingsText("de", "DE", true).size()));
    QCOMPARE(next->received(), settingsText("de", "DE", true));
}

void CustomerDisplayServiceTest::bytesFromDisplay_haveNoEffect()
{
    Setup setup;
    QVERIFY(setup.start());
    const auto display = setup.connectDisplay();
    const QByteArray settings = settingsText("de", "DE", true);
    QVERIFY(display->waitForBytes(settings.size()));

    // Much more than any socket buffer, some of it JSON-like, some of it not.
    QByteArray noise = QByteArray(R"({"state":"displayOrderInfo"})") + QByteArray("\x00\xff{[\"", 5);
    noise += QByteArray(4 * 1024 * 1024, 'z');
    display->socket().write(noise);
    // The amount exceeds what the socket buffers hold, so the count reaches 0 only if the service
    // keeps reading and discarding. If it stopped, the write would stall and the wait would time
    // out.
    QVERIFY(QTest::qWaitFor([&] { return display->socket().bytesToWrite() == 0; }, 10000));

    const CustomerDisplayMessage message = basketMessage(CustomerDisplayState::displayPaymentInfo);
    setup.service.sendMessage(message);
    QVERIFY(display->waitForBytes(settings.size() + jsonText(message).size()));
    // Nothing but the settings and this message may have arrived, so the service has neither
    // answered the noise nor echoed it.
    QCOMPARE(display->received(), settings + jsonText(message));
    QVERIFY(setup.service.isConnected());
    QVERIFY(display->isConnected());
}

void CustomerDisplayServiceTest::portTaken_serviceRunsWithoutServer()
{
    QTcpServer other;
    // This server lives until the end of the test and holds its port throughout, so the service's
    // attempt to bind the same address has to fail.
    QVERIFY(other.listen(QHostAddress::LocalHost, 0));

    CustomerDisplayService service(other.serverPort(), {}, {});
    QSignalSpy changed(&service, &CustomerDisplayService::changed);
    // The dots are escaped, %1 becomes the occupied port, and the closing .+ demands some error
    // text from the system without fixing its wording.
    QTest::ignoreMessage(
        QtDebugMsg,
        QRegularExpression(QStringLiteral("^startServer\\(\\): Could not start the customer display server on "
                                          "127\\.0\\.0\\.1:%1: .+")
                               .arg(other.serverPort())));
    QVERIFY(!service.startServer());
    QVERIFY(!service.isListening());
    // serverPort() gives 0 while nothing is bound, whereas port() would still return the number
    // asked for.
    QCOMPARE(service.serverPort(), quint16(0));

    // Without a server there can be no client, so sending returns at once and an application can
    // go on without a display.
    service.sendMessage(basketMessage(CustomerDisplayState::displayOrderInfo));
    QVERIFY(!service.isConnected());
    QCOMPARE(changed.count(), 0);
}

void CustomerDisplayServiceTest::startServer_again_keepsTheServer()
{
    Setup setup;
    QVERIFY(setup.start());
    // Port 0 lets the system choose, so a server that was bound anew would most likely show up
    // with another number.
    const quint16 port = setup.service.serverPort();
    const auto display = setup.connectDisplay();
    const QByteArray settings = settingsText("de", "DE", true);
    QVERIFY(display->waitForBytes(settings.size()));

    // An already listening service returns true before it tries to bind, so neither the port nor
    // the connected display is touched.
    QVERIFY(setup.service.startServer());
    QCOMPARE(setup.service.serverPort(), port);
    const CustomerDisplayMessage message = basketMessage(CustomerDisplayState::startPayment);
    // The display from before the second call must still be the one served, and it must not get
    // the settings twice.
    setup.service.sendMessage(message);
    QVERIFY(display->waitForBytes(settings.size() + jsonText(message).size()));
    QCOMPARE(display->received(), settings + jsonText(message));
}

// The sockets need an event loop but no windows, so a QCoreApplication is enough and the test runs
// without a screen. The moc include below is needed because the Q_OBJECT class is defined in a
// source file.
QTEST_GUILESS_MAIN(CustomerDisplayServiceTest)
#include "CustomerDisplayServiceTest.moc"
