// Moving the POS interface to another port while the application runs, as the port dialog does:
// the whole registry of services runs in this process (the binary's code without its entry point),
// the POS talks to it over real sockets, and the binary started afterwards serves on the new port.

#include "Globals.h"
#include "kx_storage_repository/PreferencesKeyValueStore.h"
#include "services/http/HttpService.h"
#include "support/HttpWire.h"
#include "support/RunningApp.h"
#include "support/TestFiles.h"

#include <QTest>
#include <QtConcurrent>

namespace {
// The application answers on this thread's event loop, so the POS's blocking calls run on a worker
// while this thread keeps serving.
template <typename Job> auto fromPos(Job job) -> decltype(job())
{
    QFuture<decltype(job())> call = QtConcurrent::run(std::move(job));
    while (!call.isFinished()) // the calls bound their own waits
        QTest::qWait(5);
    return call.result();
}

QJsonObject postFromPos(quint16 port, const QByteArray& path, const QByteArray& body)
{
    return fromPos([port, path, body] { return post(port, path, body); });
}

QString statusOf(const QJsonObject& answer)
{
    return answer.value(QStringLiteral("status")).toString();
}
} // namespace

class PortChangeTest : public QObject
{
    Q_OBJECT
private slots:
    void portChange_movesTheRunningServerAndIsKept();
};

void PortChangeTest::portChange_movesTheRunningServerAndIsKept()
{
    RunningApp app;
    const quint16 firstPort = app.port();
    quint16 secondPort = freePort();
    while (secondPort == firstPort)
        secondPort = freePort();
    QVERIFY(app.writePreferences(R"("cashguard_sim_mode": true)"));
    QVERIFY(
        app.writeDocument(QStringLiteral("cg_devices.json"), R"({"all":[{"id":"CG1","name":"Kasse","cId":"C1"}]})"));
    const QProcessEnvironment environment = app.environment();
    for (const QString& name : environment.keys())
        qputenv(name.toLocal8Bit().constData(), environment.value(name).toLocal8Bit());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");

    // The registry lives as long as the process, as in the program; so does its preference store.
    auto* preferences = new PreferencesKeyValueStore(app.path("config/kx_storeapp/preferences.json"));
    Globals& globals = Globals::initialize(*preferences);
    HttpService& http = globals.httpService();
    QTRY_VERIFY_WITH_TIMEOUT(http.isRunning(), 5000);
    QCOMPARE(http.port(), int(firstPort));

    // A payment started on the old port finishes and is asked for on the new one.
    QCOMPARE(statusOf(postFromPos(firstPort, "/CG1/transaction_start", R"({"id":"P1","price":500,"type":"payment"})")),
             QStringLiteral("success"));

    QCoro::Task<bool> moving = http.setPort(secondPort); // as the port dialog: not waited for
    const QString newLink = QStringLiteral("http://127.0.0.1:%1/").arg(secondPort);
    QTRY_COMPARE_WITH_TIMEOUT(http.theLink(), newLink, 5000);
    QCOMPARE(http.port(), int(secondPort));

    const HttpAnswer onNewPort =
        fromPos([secondPort] { return exchange(secondPort, postRequest("/x/server_status", "{}")); });
    QCOMPARE(onNewPort.status, 200);
    QCOMPARE(onNewPort.body, QByteArray("server ok"));
    const HttpAnswer onOldPort =
        fromPos([firstPort] { return exchange(firstPort, postRequest("/x/server_status", "{}")); });
    QCOMPARE(onOldPort.status, 0); // nobody listens there any more

    QJsonObject final;
    QTRY_VERIFY_WITH_TIMEOUT(
        statusOf(final = postFromPos(secondPort, "/CG1/transaction_status", R"({"id":"P1","type":"payment"})")) !=
            QLatin1String("pending"),
        20000);
    QCOMPARE(statusOf(final), QStringLiteral("success"));

    const QJsonObject stored =
        QJsonDocument::fromJson(readAllFrom(app.path("config/kx_storeapp/preferences.json"))).object();
    QCOMPARE(stored.value(QStringLiteral("http_port")).toInt(), int(secondPort));

    // The next start of the program takes the stored port.
    http.stopListening();
    QTRY_VERIFY(!http.isRunning());
    app.setPort(secondPort);
    QVERIFY2(app.start(), qPrintable(app.lastError()));
    QCOMPARE(statusOf(post(secondPort, "/CG1/transaction_status", R"({"id":"P1","type":"payment"})")),
             QStringLiteral("success"));
}

QTEST_GUILESS_MAIN(PortChangeTest)
#include "PortChangeTest.moc"
