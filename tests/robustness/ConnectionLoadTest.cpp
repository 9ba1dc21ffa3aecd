// Many connections at once on the POS's HTTP port of the real application: slow clients that trickle
// a request, a thousand idle ones, and more than the application has descriptors for. The POS's
// liveness probe must be answered correctly throughout; how fast is printed, not asserted.

#include "RobustnessSupport.h"

#include <QTest>

#include <atomic>
#include <thread>

using namespace robustness;

namespace {
struct PollFigures
{
    int answered = 0;
    int failed = 0;
    std::vector<double> millis;
};

// Polls the liveness probe on fresh connections, as often as it can with a short pause, until told to stop.
PollFigures pollWhile(quint16 port, const std::atomic<bool>& stop)
{
    PollFigures figures;
    while (!stop) {
        QElapsedTimer timer;
        timer.start();
        const bool ok = answersLiveness(port, 5000);
        figures.millis.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        ++(ok ? figures.answered : figures.failed);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return figures;
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

std::vector<RawClient> connectMany(quint16 port, int count, int timeoutMs)
{
    std::vector<RawClient> clients;
    clients.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        clients.emplace_back(port, timeoutMs);
    return clients;
}

int connectedCount(const std::vector<RawClient>& clients)
{
    return static_cast<int>(
        std::count_if(clients.begin(), clients.end(), [](const RawClient& c) { return c.connected(); }));
}
} // namespace

class ConnectionLoadTest : public QObject
{
    Q_OBJECT
private slots:
    void slowClients_doNotHoldUpThePos();
    void thousandIdleConnections_areHeldWhileThePosIsServed();
    void descriptorsRunOut_acceptingResumesWhenSomeAreFree();
};

// 200 clients each send one byte of a request header per second while the POS polls.
void ConnectionLoadTest::slowClients_doNotHoldUpThePos()
{
    RunningApp app;
    QVERIFY(prepare(app));
    QVERIFY2(app.start(), qPrintable(app.lastError()));
    std::vector<RawClient> slow = connectMany(app.port(), 200, 3000);
    QCOMPARE(connectedCount(slow), 200);

    std::atomic<bool> stop = false;
    PollFigures figures;
    std::thread poller([&] { figures = pollWhile(app.port(), stop); });

    const QByteArray header = "POST /x/server_status HTTP/1.1\r\nX-Slow: " + QByteArray(64, 's');
    constexpr int seconds = 15;
    int sendFailures = 0;
    QElapsedTimer clock;
    clock.start();
    for (int second = 0; second < seconds; ++second) {
        for (RawClient& client : slow)
            sendFailures += client.send(header.mid(second, 1), 1000) ? 0 : 1;
        std::this_thread::sleep_for(std::chrono::milliseconds((second + 1) * 1000 - clock.elapsed()));
    }
    // Still held by the application: the load was really there until the end.
    const int held = heldConnections(app.pid(), app.port());
    stop = true;
    poller.join();

    qInfo("%d slow clients for %d s: %d polls, p50 %.2f ms, p99 %.2f ms, max %.2f ms", 200, seconds, figures.answered,
          percentile(figures.millis, 0.5), percentile(figures.millis, 0.99), percentile(figures.millis, 1.0));
    QCOMPARE(figures.failed, 0);
    QVERIFY2(figures.answered > 100, qPrintable(QString::number(figures.answered)));
    QCOMPARE(sendFailures, 0);
    QVERIFY2(held >= 200, qPrintable(QString::number(held)));
    QVERIFY(app.running());
}

void ConnectionLoadTest::thousandIdleConnections_areHeldWhileThePosIsServed()
{
    constexpr int count = 1000;
    if (!raiseDescriptorLimit(count + 200))
        QSKIP("the descriptor limit of this process cannot be raised above 1200");
    RunningApp app; // inherits the raised limit
    QVERIFY(prepare(app));
    QVERIFY2(app.start(), qPrintable(app.lastError()));
    const qint64 baseResident = residentKiB(app.pid());

    // In batches, so the listen queue of 50 never overflows and no connect waits for a SYN retry.
    std::vector<RawClient> idle;
    for (int batch = 0; batch < count / 100; ++batch) {
        for (RawClient& client : connectMany(app.port(), 100, 3000))
            idle.push_back(std::move(client));
        QTRY_VERIFY_WITH_TIMEOUT(heldConnections(app.pid(), app.port()) >= static_cast<int>(idle.size()), 10000);
    }
    QCOMPARE(connectedCount(idle), count);
    QVERIFY(answersLiveness(app.port()));
    // Some of them speak up meanwhile and are served like anybody else.
    for (std::size_t i = 0; i < idle.size(); i += 100) {
        QVERIFY(idle[i].send(livenessProbe));
        const Received answer = idle[i].receive(1, 5000, 0);
        QCOMPARE(answer.answers.value(0).body, QByteArray("server ok"));
    }
    const qint64 loadedResident = residentKiB(app.pid());
    qInfo("%d idle connections held; resident %lld -> %lld KiB", count, baseResident, loadedResident);

    idle.clear();
    QTRY_COMPARE_WITH_TIMEOUT(heldConnections(app.pid(), app.port()), 0, 10000);
    QVERIFY(answersLiveness(app.port()));
    QVERIFY(app.running());
}

// The application may hold 64 descriptors. It serves fewer connections than that at once, so that
// accepting never fails for want of one; the rest wait in the listen queue without costing it
// anything, and are served once others have left.
void ConnectionLoadTest::descriptorsRunOut_acceptingResumesWhenSomeAreFree()
{
    constexpr int limit = 64;
    RunningApp app;
    QVERIFY(prepare(app));
    limitDescriptors(app, limit);
    QVERIFY2(app.start(), qPrintable(app.lastError()));
    // More than it has descriptors for, and few enough for the listen queue of 50 to take the rest.
    std::vector<RawClient> hogs = connectMany(app.port(), limit + 10, 3000);
    QCOMPARE(connectedCount(hogs), limit + 10);
    QTRY_VERIFY_WITH_TIMEOUT(heldConnections(app.pid(), app.port()) > 0, 10000);
    QTest::qWait(500); // until it has taken all it will take

    // A POS request made now waits in the listen queue; meanwhile the application idles, it does not spin.
    RawClient waiting(app.port(), 3000);
    QVERIFY(waiting.connected());
    QVERIFY(waiting.send(livenessProbe));
    const qint64 cpuBefore = cpuMillis(app.pid());
    QVERIFY(waiting.receive(1, 2000, 0).answers.isEmpty());
    const qint64 cpuWaiting = cpuMillis(app.pid()) - cpuBefore;
    QVERIFY2(cpuWaiting < 500, qPrintable(QStringLiteral("%1 ms of processor time in 2 s of waiting").arg(cpuWaiting)));
    const int descriptors = openDescriptors(app.pid());
    QVERIFY2(descriptors < limit, qPrintable(QStringLiteral("%1 descriptors open").arg(descriptors)));
    QVERIFY(app.log().contains("HttpService: onNewConnection(): "));

    hogs.clear();
    const Received answer = waiting.receive(1, 10000, 0);
    QCOMPARE(answer.answers.size(), 1);
    QCOMPARE(answer.answers.first().body, QByteArray("server ok"));
    for (int i = 0; i < 20; ++i)
        QVERIFY(answersLiveness(app.port()));
    QVERIFY(app.running());
}

QTEST_GUILESS_MAIN(ConnectionLoadTest)
#include "ConnectionLoadTest.moc"
