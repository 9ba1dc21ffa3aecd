// The product's address: 127.0.0.1 port 4567, and no other interface. Needs the port to be free.

#include "DisplayClient.h"

#include "services/display/CustomerDisplayService.h"

#include <QNetworkInterface>
#include <QTest>

namespace {
// Italian is not the default language, so these bytes also show that the service asked its
// language source.
const QByteArray settings =
    R"({"state":"unknown","update_basket_payload":null,"app_language_code":"it","app_language_country":"IT","autostart":true})";
}

class CustomerDisplayAddressTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void listensOn127_0_0_1_port4567();
    void otherAddresses_areRefused_data();
    void otherAddresses_areRefused();

private:
    CustomerDisplayService _service{CustomerDisplayService::defaultPort, [] { return AppLanguage::Italiano; },
                                    [] { return true; }};
};

void CustomerDisplayAddressTest::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, which would otherwise talk to the
    // other program.
    QVERIFY2(_service.startServer(), "port 4567 on 127.0.0.1 is taken by another program");
}

void CustomerDisplayAddressTest::listensOn127_0_0_1_port4567()
{
    QCOMPARE(_service.port(), quint16(4567));
    QCOMPARE(_service.serverPort(), quint16(4567));
    QCOMPARE(_service.serverAddress(), QHostAddress(QStringLiteral("127.0.0.1")));

    DisplayClient display(4567, QHostAddress(QStringLiteral("127.0.0.1")));
    QVERIFY(display.waitForBytes(settings.size()));
    QCOMPARE(display.received(), settings);
    display.socket().disconnectFromHost();
    // Waits until the service has noticed the departure; otherwise the isConnected() check in
    // otherAddresses_areRefused() could still see this display.
    QTRY_VERIFY_WITH_TIMEOUT(!_service.isConnected(), 10000);
}

void CustomerDisplayAddressTest::otherAddresses_areRefused_data()
{
    QTest::addColumn<QHostAddress>("address");
    // The rest of the loopback range and IPv6 loopback belong to this machine too.
    QTest::newRow("127.0.0.2") << QHostAddress(QStringLiteral("127.0.0.2"));
    QTest::newRow("::1") << QHostAddress(QHostAddress::LocalHostIPv6);
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (!address.isLoopback())
            QTest::newRow(qPrintable(address.toString())) << address;
    }
}

void CustomerDisplayAddressTest::otherAddresses_areRefused()
{
    QFETCH(QHostAddress, address);

    DisplayClient display(4567, address);
    // A refusal shows on both sides: the client gets neither a connection nor bytes, and the
    // service has taken on no display.
    QVERIFY(!display.waitConnected());
    QVERIFY(display.received().isEmpty());
    QVERIFY(!_service.isConnected());
}

QTEST_GUILESS_MAIN(CustomerDisplayAddressTest)
#include "CustomerDisplayAddressTest.moc"
