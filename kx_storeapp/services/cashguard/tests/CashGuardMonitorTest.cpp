// Status monitoring of the CashGuard service against the stand-in: when passes run, when they stop,
// and what the summary reports.

#include "ServiceFixture.h"

#include "kx_json/kx_json.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QTest>

namespace {
using kx::json::Json;

// The time is taken when the signal reaches the recorder, not when the device was asked. With one
// device in the list, each pass gives one event, so the distance between two entries is the
// distance between two passes.
struct Event
{
    qint64 atMs;
    CashGuardDeviceStatusData data;
};

struct Setup
{
    StandinProcess standin;
    ServiceFixture fixture;
    QElapsedTimer clock;
    std::vector<Event> events;

    bool start()
    {
        clock.start();
        if (!standin.isRunning() || !fixture.start())
            return false;
        fixture.useStandin(standin);
        return true;
    }
    CashGuardService& service() { return *fixture.service; }
    bool control(const QByteArray& settings)
    {
        return !standin.control(Json::parse(settings.constData(), settings.constData() + settings.size())).is_null();
    }
    std::unique_ptr<CashGuardDeviceStatusSubscription> subscribe()
    {
        std::unique_ptr<CashGuardDeviceStatusSubscription> subscription = service().monitorAllDeviceStatus();
        record(*subscription);
        return subscription;
    }
    void record(CashGuardDeviceStatusSubscription& subscription)
    {
        QObject::connect(&subscription, &CashGuardDeviceStatusSubscription::observed, &subscription,
                         [this](const CashGuardDeviceStatusData& data) {
                             events.push_back({clock.elapsed(), data});
                         });
    }
    qint64 gap(std::size_t index) const { return events[index].atMs - events[index - 1].atMs; }
};
} // namespace

class CashGuardMonitorTest : public QObject
{
    Q_OBJECT
private slots:
    void firstPassAfter333ms_thenEvery2500ms();
    void paymentState_pollsEvery333ms();
    void endedPayment_pollsEvery2500ms_data();
    void endedPayment_pollsEvery2500ms();
    void provokedPass_data();
    void provokedPass();
    void provokeDuringRunningPass_waitsForIt();
    void lastListenerLeaving_stopsPolling();
    void listenerLeavingDuringPass_endsThePass();
    void serviceStatus_keepsNumDevicesFromSubscription();
};

void CashGuardMonitorTest::firstPassAfter333ms_thenEvery2500ms()
{
    Setup setup;
    QVERIFY(setup.start());
    QVERIFY(setup.control(R"({"devices": {"CG1": "ready"}})"));
    setup.fixture.addDevice("Kasse 1", "CG1");

    // Read before subscribing, so that the measured wait can only come out longer than the real
    // one, not shorter.
    const qint64 subscribedAt = setup.clock.elapsed();
    const auto subscription = setup.subscribe();
    QTRY_COMPARE_WITH_TIMEOUT(setup.events.size(), std::size_t(1), 5000);
    const qint64 first = setup.events[0].atMs - subscribedAt;
    QVERIFY2(first >= 320 && first <= 1500, qPrintable(QString::number(first)));
    QCOMPARE_NAMES(setup.events[0].data.status(), CashGuardDeviceStatus::deviceReady);

    QTRY_COMPARE_WITH_TIMEOUT(setup.events.size(), std::size_t(2), 8000);
    QVERIFY2(setup.gap(1) >= 2450 && setup.gap(1) <= 5000, qPrintable(QString::number(setup.gap(1))));
}

void CashGuardMonitorTest::paymentState_pollsEvery333ms()
{
    Setup setup;
    QVERIFY(setup.start());
    QVERIFY(setup.control(R"({"paymentMs": 60000, "devices": {"CG1": "paymentOngoing"}})"));
    setup.fixture.addDevice("Kasse 1", "CG1");

    const auto subscription = setup.subscribe();
    QTRY_VERIFY_WITH_TIMEOUT(setup.events.size() >= 4, 8000);
    for (std::size_t i = 1; i < 4; ++i) {
        QCOMPARE_NAMES(setup.events[i - 1].data.status(), CashGuardDeviceStatus::paymentOngoing);
        QVERIFY2(setup.gap(i) >= 320 && setup.gap(i) <= 1500, qPrintable(QString::number(setup.gap(i))));
    }

    // The payment ends: after the pass that saw it end, polling slows down again.
    QVERIFY(setup.control(R"({"devices": {"CG1": "ready"}})"));
    auto readyAt = setup.events.end();
    QTRY_VERIFY_WITH_TIMEOUT((readyAt = std::find_if(setup.events.begin(), setup.events.end(),
                                                     [](const Event& event) {
                                                         return event.data.status() ==
                                                                CashGuardDeviceStatus::deviceReady;
                                                     })) != setup.events.end(),
                             5000);
    const auto index = static_cast<std::size_t>(readyAt - setup.events.begin()) + 1;
    QTRY_VERIFY_WITH_TIMEOUT(setup.events.size() > index, 8000);
    QVERIFY2(setup.gap(index) >= 2450, qPrintable(QString::number(setup.gap(index))));
}

void CashGuardMonitorTest::endedPayment_pollsEvery2500ms_data()
{
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<CashGuardDeviceStatus>("status");
    QTest::newRow("succeeded") << QByteArray(R"({"devices": {"CG1": "paymentSuccess"}})")
                               << CashGuardDeviceStatus::paymentSuccess;
    QTest::newRow("failed") << QByteArray(R"({"devices": {"CG1": "paymentFail"}})")
                            << CashGuardDeviceStatus::paymentFail;
}

void CashGuardMonitorTest::endedPayment_pollsEvery2500ms()
{
    QFETCH(QByteArray, control);
    QFETCH(CashGuardDeviceStatus, status);
    Setup setup;
    QVERIFY(setup.start());
    // The device goes on reporting the result of its last payment until the next one starts.
    QVERIFY(setup.control(control));
    setup.fixture.addDevice("Kasse 1", "CG1");

    const auto subscription = setup.subscribe();
    QTRY_VERIFY_WITH_TIMEOUT(setup.events.size() >= 3, 12000);
    for (std::size_t i = 1; i < 3; ++i) {
        QCOMPARE_NAMES(setup.events[i - 1].data.status(), status);
        QVERIFY2(setup.gap(i) >= 2450, qPrintable(QString::number(setup.gap(i))));
    }
}

void CashGuardMonitorTest::provokedPass_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<bool>("result");
    QTest::addColumn<qint64>("atLeastMs");
    QTest::addColumn<qint64>("atMostMs");

    QTest::newRow("balance due answered 1")
        << "balanceDue"
        << QByteArray(R"({"devices": {"CG1": "ready"}, "answers": {"/balanceDueCG": {"status": 200, "body": "1"}}})")
        << false << qint64(450) << qint64(2000);
    QTest::newRow("balance due accepted")
        << "balanceDue" << QByteArray(R"({"devices": {"CG1": "ready"}})") << true << qint64(450) << qint64(2000);
    QTest::newRow("login") << "login" << QByteArray("{}") << true << qint64(0) << qint64(1200);
    QTest::newRow("logout refused connection")
        << "logout" << QByteArray(R"({"fault": "refuse"})") << false << qint64(0) << qint64(1200);
    QTest::newRow("password saved") << "password" << QByteArray("{}") << true << qint64(0) << qint64(1200);
    QTest::newRow("device saved") << "device" << QByteArray("{}") << true << qint64(0) << qint64(1200);
}

void CashGuardMonitorTest::provokedPass()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, control);
    QFETCH(bool, result);
    QFETCH(qint64, atLeastMs);
    QFETCH(qint64, atMostMs);

    Setup setup;
    QVERIFY(setup.start());
    CashGuardService& service = setup.service();
    CashGuardDevice device = setup.fixture.addDevice("Kasse 1", "CG1");
    const auto subscription = setup.subscribe();
    // The first pass has to be over, because events[1] is taken for the provoked one below.
    QTRY_COMPARE_WITH_TIMEOUT(setup.events.size(), std::size_t(1), 5000);
    // The regular next pass is now 2500 ms away.
    QVERIFY(setup.control(control));
    const QString password = QCoro::waitFor(service.getPassword());

    // Stays true for saving the password or the device, which give no result to compare here.
    bool outcome = true;
    if (operation == QLatin1String("balanceDue")) {
        outcome = QCoro::waitFor(service.requestBalanceDueCG(device, password, "T-1", 990));
    } else if (operation == QLatin1String("login")) {
        outcome = QCoro::waitFor(service.requestLoginCG(device, password));
    } else if (operation == QLatin1String("logout")) {
        outcome = QCoro::waitFor(service.requestLogoutCG(device, password));
    } else if (operation == QLatin1String("password")) {
        (void)service.persistPassword(password);
    } else {
        device.name = "Kasse hinten";
        service.saveDevice(device);
    }
    // Taken after the operation, so the duration of the request does not count. A pass reported
    // during the operation gives a negative difference, which the lower limit of 0 rejects.
    const qint64 doneAt = setup.clock.elapsed();
    QCOMPARE(outcome, result);

    QTRY_VERIFY_WITH_TIMEOUT(setup.events.size() >= 2, 5000);
    const qint64 next = setup.events[1].atMs - doneAt;
    QVERIFY2(next >= atLeastMs && next <= atMostMs, qPrintable(QString::number(next)));
}

void CashGuardMonitorTest::provokeDuringRunningPass_waitsForIt()
{
    Setup setup;
    QVERIFY(setup.start());
    QVERIFY(setup.control(R"({"devices": {"CG1": "ready"}, "delayMs": 400})"));
    setup.fixture.addDevice("Kasse 1", "CG1");

    const auto subscription = setup.subscribe();
    // A request has reached the server while its answer is held back, so a pass is known to be
    // running when the updates are provoked.
    QTRY_VERIFY_WITH_TIMEOUT(!setup.standin.endpoints().isEmpty(), 5000);
    QVERIFY(setup.events.empty()); // the first pass is still waiting for its answers
    for (int i = 0; i < 3; ++i)
        setup.service().provokeDeviceStatusUpdate();

    QTRY_VERIFY_WITH_TIMEOUT(setup.events.size() >= 2, 8000);
    // The brought-forward pass followed the running one at once instead of waiting 2500 ms…
    QVERIFY2(setup.gap(1) <= 2000, qPrintable(QString::number(setup.gap(1))));
    // …and never ran beside it: the server saw one pass after the other.
    const QStringList endpoints = setup.standin.endpoints().mid(0, 4);
    // Overlapping passes would show /isAvailableCG twice before the first /askStatusCG. Only four
    // entries are compared because a third pass may already have begun.
    QCOMPARE(endpoints, (QStringList{QStringLiteral("/isAvailableCG"), QStringLiteral("/askStatusCG"),
                                     QStringLiteral("/isAvailableCG"), QStringLiteral("/askStatusCG")}));
}

void CashGuardMonitorTest::lastListenerLeaving_stopsPolling()
{
    Setup setup;
    QVERIFY(setup.start());
    QVERIFY(setup.control(R"({"devices": {"CG1": "ready"}})"));
    setup.fixture.addDevice("Kasse 1", "CG1");

    auto first = setup.subscribe();
    auto second = setup.service().monitorAllDeviceStatus();
    std::size_t secondEvents = 0;
    QObject::connect(second.get(), &CashGuardDeviceStatusSubscription::observed, second.get(),
                     [&secondEvents] { ++secondEvents; });
    // One pass serves both listeners: when the second has its first event, the first listener has
    // exactly one as well.
    QTRY_COMPARE_WITH_TIMEOUT(secondEvents, std::size_t(1), 5000);
    QCOMPARE(setup.events.size(), std::size_t(1));

    first.reset();
    QVERIFY(setup.service().isMonitoring());
    QTRY_COMPARE_WITH_TIMEOUT(secondEvents, std::size_t(2), 8000);

    second.reset();
    QVERIFY(!setup.service().isMonitoring());
    QTest::qWait(500); // a request already on its way may still arrive
    setup.standin.clearRequests();
    setup.service().provokeDeviceStatusUpdate();
    // Longer than the regular 2500 ms, so a timer left running would show up as well as the
    // provoked update.
    QTest::qWait(3000);
    QCOMPARE(setup.standin.endpoints(), QStringList());
}

void CashGuardMonitorTest::listenerLeavingDuringPass_endsThePass()
{
    Setup setup;
    QVERIFY(setup.start());
    QVERIFY(setup.control(R"({"loggedIn": true})"));
    setup.fixture.addDevice("Kasse 1", "CG1");
    setup.fixture.addDevice("Kasse 2", "CG2");
    setup.fixture.addDevice("Kasse 3", "CG3");

    auto subscription = setup.service().monitorAllDeviceStatus();
    qsizetype requestsWhenLeft = -1;
    // The test object is the context here because the handler destroys the subscription itself.
    // The null check keeps the count taken at the moment of leaving.
    QObject::connect(subscription.get(), &CashGuardDeviceStatusSubscription::observed, this, [&] {
        if (!subscription)
            return;
        requestsWhenLeft = setup.standin.endpoints().size();
        subscription.reset(); // leaves in the middle of the pass, from inside the event
    });
    QTRY_VERIFY_WITH_TIMEOUT(requestsWhenLeft >= 0, 5000);
    // These are the two requests for one device; a full pass over three devices would make six.
    QCOMPARE(requestsWhenLeft, qsizetype(2));
    QVERIFY(!setup.service().isMonitoring());
    QTest::qWait(3000);
    QCOMPARE(setup.standin.endpoints().size(), requestsWhenLeft);
}

void CashGuardMonitorTest::serviceStatus_keepsNumDevicesFromSubscription()
{
    Setup setup;
    QVERIFY(setup.start());
    QVERIFY(setup.control(R"({"devices": {"CG1": "ready"}})"));
    setup.fixture.addDevice("Kasse 1", "CG1");
    setup.fixture.addDevice("Kasse 2", "CG2");

    const auto summary = setup.service().monitorServiceStatus();
    // The number is fixed when the subscription is created. The third device added below still
    // appears in deviceStatus, so that map grows to three while numDevices stays at two; only a
    // new subscription counts three.
    QCOMPARE(summary->numDevices(), std::int64_t(2));
    std::vector<CashGuardServiceStatus> statuses;
    QObject::connect(summary.get(), &CashGuardServiceStatusSubscription::statusChanged, summary.get(),
                     [&statuses](const CashGuardServiceStatus& status) { statuses.push_back(status); });
    QTRY_VERIFY_WITH_TIMEOUT(!statuses.empty() && statuses.back().deviceStatus.size() == 2, 5000);
    QCOMPARE(statuses.size(), std::size_t(2)); // one per device of the pass, none before
    QCOMPARE(statuses.back().numDevices, std::int64_t(2));
    QCOMPARE_NAMES(statuses.back().highestStatus(), CashGuardDeviceStatus::deviceReady);

    setup.fixture.addDevice("Kasse 3", "CG3");
    QTRY_VERIFY_WITH_TIMEOUT(statuses.back().deviceStatus.size() == 3, 5000);
    QCOMPARE(statuses.back().numDevices, std::int64_t(2));
    QCOMPARE(setup.service().monitorServiceStatus()->numDevices(), std::int64_t(3));
}

QTEST_GUILESS_MAIN(CashGuardMonitorTest)
#include "CashGuardMonitorTest.moc"
