// A customer display that stops reading while the POS keeps sending large baskets: the application
// must not keep everything for it. It drops the display once too much waits, says so in its log, and
// serves the display again when it reconnects.

#include "RobustnessSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTest>

using namespace robustness;

namespace {
constexpr quint16 displayPort = 4567;
constexpr qint64 MiB = 1024 * 1024;

QByteArray basketOf(qsizetype storeNameBytes)
{
    return R"({"action":"updateBasket","payload":{"basket":{"loyaltySystem":{"points":{}}},)"
           R"("order":{"amount":{"includes":{"shipping":{},"tip":{},"donation":{},"paymentFee":{}}}},)"
           R"("store":{"name":")" +
           QByteArray(storeNameBytes, 'x') + R"("}}})";
}

// The first JSON object the display receives; the messages carry no separator, so it is read until
// the bytes so far form one.
QJsonObject firstMessage(RawClient& display)
{
    QByteArray bytes;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 5000) {
        bytes += display.readRaw(1, 1000);
        const QJsonDocument document = QJsonDocument::fromJson(bytes);
        if (document.isObject())
            return document.object();
    }
    return {};
}

bool displayPortIsFree()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, displayPort);
}
} // namespace

class DisplayStallTest : public QObject
{
    Q_OBJECT
private slots:
    void displayStopsReading_isDroppedAndMayReconnect();
};

void DisplayStallTest::displayStopsReading_isDroppedAndMayReconnect()
{
    // The port is fixed; CTest keeps our own tests apart, but a display program or an application
    // started by hand may hold it.
    QElapsedTimer waited;
    waited.start();
    while (!displayPortIsFree() && waited.elapsed() < 60000)
        QTest::qWait(200);
    RunningApp app;
    QVERIFY(prepare(app));
    QVERIFY2(app.start(), qPrintable(app.lastError()));
    if (!app.log().contains("Customer display server listening on 127.0.0.1:4567"))
        QSKIP("another program holds the display port 4567");

    // A small receive buffer, so that little of what the application sends hides in the kernel.
    RawClient display(displayPort, 3000, 4096);
    QVERIFY(display.connected());
    QCOMPARE(firstMessage(display).value(QStringLiteral("state")).toString(), QStringLiteral("unknown"));

    // The display reads nothing from now on.
    const qint64 before = residentKiB(app.pid());
    qint64 highest = before;
    RawClient pos(app.port());
    QVERIFY(pos.connected());
    const QByteArray basket = postRequest("/customer_display/updateBasket", basketOf(900 * 1024));
    constexpr int baskets = 80;
    for (int i = 0; i < baskets; ++i) {
        QVERIFY(pos.send(basket));
        const Received answer = pos.receive(1, 10000, 0);
        QCOMPARE(answer.answers.value(0).status, 200);
        highest = std::max(highest, residentKiB(app.pid()));
    }
    qInfo("%d baskets of %lld KiB to a display that does not read: resident %lld KiB before, %lld KiB at the highest",
          baskets, static_cast<long long>(basket.size() / 1024), before, highest);
    QVERIFY2(highest - before < 40 * 1024, qPrintable(QStringLiteral("%1 KiB more resident").arg(highest - before)));
    QVERIFY(app.log().contains(
        "CustomerDisplayService: sendMessage(): Customer display is not reading, dropping it with "));

    // The stalled display finds its connection ended once it reads what had reached it.
    bool closed = false;
    qint64 received = 0;
    QElapsedTimer timer;
    timer.start();
    while (!closed && timer.elapsed() < 20000)
        received += display.readRaw(64 * MiB, 1000, &closed).size();
    QVERIFY(closed);
    QVERIFY2(received < baskets * basket.size() / 2, qPrintable(QString::number(received)));

    // It may connect again: the settings message opens the new connection, and baskets reach it.
    RawClient again(displayPort, 3000);
    QVERIFY(again.connected());
    const QJsonObject settings = firstMessage(again);
    QCOMPARE(settings.value(QStringLiteral("state")).toString(), QStringLiteral("unknown"));
    QVERIFY(settings.value(QStringLiteral("update_basket_payload")).isNull());
    QCOMPARE(settings.value(QStringLiteral("app_language_code")).toString(), QStringLiteral("de"));
    QVERIFY(pos.send(postRequest("/customer_display/updateBasket", basketOf(10))));
    QCOMPARE(pos.receive(1, 5000, 0).answers.value(0).status, 200);
    QCOMPARE(firstMessage(again).value(QStringLiteral("state")).toString(), QStringLiteral("displayOrderInfo"));
    QVERIFY(app.running());
}

QTEST_GUILESS_MAIN(DisplayStallTest)
#include "DisplayStallTest.moc"
