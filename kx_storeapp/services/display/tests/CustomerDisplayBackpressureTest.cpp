// A display that stops reading must not make the application's memory grow: once the data waiting
// for it would pass the limit it is dropped and may connect again. Displays that read are never dropped.

#include "DisplayClient.h"
#include "TestPayloads.h"

#include "services/display/CustomerDisplayService.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using display_test::jsonText;

namespace {
const QByteArray settings =
    R"({"state":"unknown","update_basket_payload":null,"app_language_code":"de","app_language_country":"DE","autostart":true})";
}

class CustomerDisplayBackpressureTest : public QObject
{
    Q_OBJECT
private slots:
    void unsentData_data();
    void unsentData();
};

void CustomerDisplayBackpressureTest::unsentData_data()
{
    QTest::addColumn<bool>("reading");
    QTest::addColumn<qsizetype>("messageBytes");
    QTest::addColumn<qsizetype>("totalBytes");
    QTest::addColumn<bool>("dropped");

    const qint64 MiB = 1024 * 1024;
    // The stalled display gets far more than socket buffers and the limit can take.
    QTest::newRow("display stops reading") << false << qsizetype(32 * 1024) << qsizetype(256 * MiB) << true;
    QTest::newRow("display reads, much more than the limit in all")
        << true << qsizetype(32 * 1024) << qsizetype(4 * MiB) << false;
    QTest::newRow("display reads, one message larger than the limit")
        << true << qsizetype(2 * MiB) << qsizetype(2 * MiB) << false;
}

void CustomerDisplayBackpressureTest::unsentData()
{
    QFETCH(bool, reading);
    QFETCH(qsizetype, messageBytes);
    QFETCH(qsizetype, totalBytes);
    QFETCH(bool, dropped);

    const qint64 limit = 256 * 1024;
    CustomerDisplayService service(0, {}, {}, limit);
    QVERIFY(service.startServer());
    QSignalSpy changed(&service, &CustomerDisplayService::changed);
    DisplayClient display(service.serverPort(), QHostAddress(QHostAddress::LocalHost), reading ? 0 : 1024);
    QTRY_VERIFY_WITH_TIMEOUT(service.isConnected(), 10000);
    if (reading)
        QVERIFY(display.waitForBytes(settings.size()));

    if (dropped) {
        QTest::ignoreMessage(
            QtDebugMsg,
            QRegularExpression(QStringLiteral(
                "^sendMessage\\(\\): Customer display is not reading, dropping it with \\d+ bytes unsent$")));
    }
    const CustomerDisplayMessage message(CustomerDisplayState::displayOrderInfo,
                                         display_test::payloadOfSize(messageBytes));
    const qsizetype size = jsonText(message).size();
    qint64 expectedReceived = reading ? settings.size() : 0;
    qint64 mostUnsent = 0;
    for (qint64 sent = 0; sent < totalBytes && service.isConnected(); sent += size) {
        service.sendMessage(message);
        mostUnsent = std::max(mostUnsent, service.unsentBytes());
        if (reading) {
            expectedReceived += size;
            QVERIFY(display.waitForBytes(expectedReceived));
        } else {
            // Lets the socket hand what it can to the system, as the running application would.
            QCoreApplication::processEvents();
        }
    }

    QCOMPARE(!service.isConnected(), dropped);
    QCOMPARE(changed.count(), dropped ? 2 : 1);
    // What waits in the application never passes the limit, except for a single message on its own.
    QVERIFY2(mostUnsent <= std::max<qint64>(limit, size), qPrintable(QString::number(mostUnsent)));
    if (!dropped) {
        QCOMPARE(display.received().size(), expectedReceived);
        QVERIFY(display.received().endsWith(jsonText(message)));
        return;
    }

    QCOMPARE(service.unsentBytes(), qint64(0));
    // Reading again, the dropped display gets what had already left and then learns that it was dropped.
    display.resumeReading();
    QVERIFY(display.waitEnded());
    QVERIFY(display.received().startsWith(settings + jsonText(message)));
    // The display comes back and is served from a fresh start.
    DisplayClient again(service.serverPort());
    QVERIFY(again.waitForBytes(settings.size()));
    QCOMPARE(again.received(), settings);
    QVERIFY(service.isConnected());
}

QTEST_GUILESS_MAIN(CustomerDisplayBackpressureTest)
#include "CustomerDisplayBackpressureTest.moc"
