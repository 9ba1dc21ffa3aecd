#include "support/HttpWire.h"
#include "support/RunningApp.h"
#include "support/TestFiles.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
// The application with the easyZVT stand-in installed as easyZVT, the given terminals and stand-in
// settings ("NAME=value"), which it hands on to the stand-in.
bool startCardApp(RunningApp& app, const QByteArray& terminals, const QStringList& standinSettings)
{
    // The first step that fails ends the setup, and the application is not started; callers then
    // print lastError().
    if (!app.installEasyZvtStandin() || !app.writePreferences(RunningApp::englishTexts) ||
        !app.writeDocument(QStringLiteral("ec_terminals.json"), terminals))
        return false;
    // Must come before start(), since a process gets its environment when it is launched.
    app.setEnvironmentVariables(standinSettings);
    return app.start();
}
} // namespace

// A card payment and its refund from the POS's side, with the easyZVT stand-in installed as easyZVT.
class CardPaymentTest : public QObject
{
    Q_OBJECT
private slots:
    void paymentThenRefund_throughTheStandin();
    void oneJob_answersThePos_data();
    void oneJob_answersThePos();
    void twoTerminalsAtOnce_runOneAfterTheOther();
    void retriedStart_chargesOnce();
};

void CardPaymentTest::paymentThenRefund_throughTheStandin()
{
    RunningApp app;
    // 1200 ms of work keep the payment unfinished for the "pending" check that follows the start.
    // Receipt number 812 is what ties the payment to its refund further down.
    QVERIFY2(startCardApp(app, R"({"all":[{"terminalId":"T1","name":"Counter","ip":"192.0.2.10","kasseDruck":true}]})",
                          {QStringLiteral("KX_STANDIN_RECEIPT_NUMBER=812"), QStringLiteral("KX_STANDIN_WORK_MS=1200")}),
             qPrintable(app.lastError()));
    const quint16 port = app.port();
    // Only this first call repeats until it gets an answer; once the application has answered, a
    // plain post() is enough.
    const QJsonObject started =
        postWhenUp(port, "/T1/transaction_start", R"({"id":"P1","price":1250,"type":"payment","cashPoint":1})");
    QCOMPARE(started.value(QStringLiteral("status")).toString(), QStringLiteral("success"));
    QCOMPARE(post(port, "/T1/transaction_status", R"({"id":"P1","type":"payment"})")
                 .value(QStringLiteral("status"))
                 .toString(),
             QStringLiteral("pending"));

    // After 30 s the helper returns the last answer it got, so a stuck job shows up here as
    // "pending" instead of "success".
    const QJsonObject paid = waitForFinalStatus(port, "/T1/transaction_status", R"({"id":"P1","type":"payment"})");
    QCOMPARE(paid.value(QStringLiteral("status")).toString(), QStringLiteral("success"));
    QCOMPARE(paid.value(QStringLiteral("transactionId")).toInt(), 812);
    QCOMPARE(paid.value(QStringLiteral("id")).toString(), QStringLiteral("P1"));
    // The terminal was configured with kasseDruck true, so the answer must repeat the flag and
    // carry the receipt text.
    QCOMPARE(paid.value(QStringLiteral("kasseDruck")).toBool(), true);
    QVERIFY(!paid.value(QStringLiteral("drucktext")).toString().isEmpty());

    // The refund carries the id of the payment it reverses. Both share P1, so the status call
    // needs the type to tell them apart.
    const QJsonObject refundStarted =
        post(port, "/T1/transaction_start", R"({"id":"P1","price":1250,"type":"refund","cashPoint":1})");
    QCOMPARE(refundStarted.value(QStringLiteral("status")).toString(), QStringLiteral("success"));
    const QJsonObject refunded = waitForFinalStatus(port, "/T1/transaction_status", R"({"id":"P1","type":"refund"})");
    QCOMPARE(refunded.value(QStringLiteral("status")).toString(), QStringLiteral("success"));
    // easyZVT was told to cancel receipt 812 (in the registry file, or under Windows the registry).
    const QString zvt = QStringLiteral("SOFTWARE\\Gub\\Zvt");
    // The request held only the id P1, so 812 shows that the application looked up the payment's
    // receipt number itself. The values are read before another job can overwrite them.
    QCOMPARE(app.registryValue(zvt, QStringLiteral("StornoBelegNr")).toInt(), 812);
    QCOMPARE(app.registryValue(zvt, QStringLiteral("Funktion")).toInt(), 3);

    // A refund of a payment that never succeeded is refused at once.
    const QJsonObject refused =
        post(port, "/T1/transaction_start", R"({"id":"NOPE","price":100,"type":"refund","cashPoint":1})");
    // The reason is in the answer to the start call itself, so there is nothing to poll.
    QCOMPARE(refused.value(QStringLiteral("message")).toString(),
             QStringLiteral("Source transaction for refund not found."));
}

void CardPaymentTest::oneJob_answersThePos_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<bool>("kasseDruck");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("transactionId");
    QTest::addColumn<QString>("message");
    // The start is accepted even here; the decline appears only in the final status. The receipt
    // number 55 and the result text must reach the POS although no payment was made.
    QTest::newRow("declined") << QStringList{u"KX_STANDIN_OUTCOME=decline"_s, u"KX_STANDIN_RESULT_CODE=100"_s,
                                             u"KX_STANDIN_RESULT_TEXT=Karte gesperrt"_s,
                                             u"KX_STANDIN_RECEIPT_NUMBER=55"_s}
                              << true << QByteArray(R"({"id":"D1","price":990,"type":"payment","cashPoint":1})")
                              << "error" << 55 << "Karte gesperrt";
    // No receipt number is set for this row. The expected 0 is also what toInt() gives when the
    // answer has no transactionId.
    QTest::newRow("reprint") << QStringList{} << true << QByteArray(R"({"id":"","type":"reprint","cashPoint":1})")
                             << "success" << 0 << "";
    QTest::newRow("receipts stay with a terminal that does not print")
        << QStringList{u"KX_STANDIN_RECEIPT_NUMBER=9"_s} << false
        << QByteArray(R"({"id":"N1","price":100,"type":"payment","cashPoint":1})") << "success" << 9 << "";
}

void CardPaymentTest::oneJob_answersThePos()
{
    QFETCH(QStringList, script);
    QFETCH(bool, kasseDruck);
    QFETCH(QByteArray, start);
    QFETCH(QString, status);
    QFETCH(int, transactionId);
    QFETCH(QString, message);

    RunningApp app;
    // The print flag is written into the terminal list as a JSON literal, and every row gets the
    // same 800 ms of work on top of its own settings.
    QVERIFY2(startCardApp(app,
                          R"({"all":[{"terminalId":"T1","name":"Counter","ip":"192.0.2.10","kasseDruck":)" +
                              QByteArray(kasseDruck ? "true" : "false") + "}]}",
                          script + QStringList{QStringLiteral("KX_STANDIN_WORK_MS=800")}),
             qPrintable(app.lastError()));
    const quint16 port = app.port();
    // "success" is expected for every row, the declined one included, because this answer only
    // confirms that the job was taken.
    QCOMPARE(postWhenUp(port, "/T1/transaction_start", start).value(QStringLiteral("status")).toString(),
             QStringLiteral("success"));
    // The status query takes id and type from the start request, so a row states them only once
    // and the two cannot drift apart.
    const QJsonObject request = QJsonDocument::fromJson(start).object();
    QJsonObject query{{QStringLiteral("id"), request.value(QStringLiteral("id"))},
                      {QStringLiteral("type"), request.value(QStringLiteral("type"))}};
    const QJsonObject answer =
        waitForFinalStatus(port, "/T1/transaction_status", QJsonDocument(query).toJson(QJsonDocument::Compact));
    QCOMPARE(answer.value(QStringLiteral("status")).toString(), status);
    QCOMPARE(answer.value(QStringLiteral("transactionId")).toInt(), transactionId);
    QCOMPARE(answer.value(QStringLiteral("message")).toString(), message);
    QCOMPARE(answer.value(QStringLiteral("kasseDruck")).toBool(), kasseDruck);
    // Receipt texts go to the POS only for a terminal whose till prints them.
    if (!kasseDruck)
        QCOMPARE(answer.value(QStringLiteral("drucktext")).toString(), QString());
}

// Both starts are accepted at once, although the jobs must not overlap. The HTTP answers cannot
// show that, so the order is read from the log after both have finished.
void CardPaymentTest::twoTerminalsAtOnce_runOneAfterTheOther()
{
    RunningApp app;
    QVERIFY2(startCardApp(app,
                          R"({"all":[{"terminalId":"T1","ip":"192.0.2.10"},{"terminalId":"T2","ip":"192.0.2.11"}]})",
                          {QStringLiteral("KX_STANDIN_WORK_MS=800")}),
             qPrintable(app.lastError()));
    const quint16 port = app.port();
    QCOMPARE(postWhenUp(port, "/T1/transaction_start", R"({"id":"A","price":100,"type":"payment"})")
                 .value(QStringLiteral("status"))
                 .toString(),
             QStringLiteral("success"));
    // Sent while the first job should still be in its 800 ms of work, so this one has to wait in
    // the queue.
    QCOMPARE(post(port, "/T2/transaction_start", R"({"id":"B","price":200,"type":"payment"})")
                 .value(QStringLiteral("status"))
                 .toString(),
             QStringLiteral("success"));
    QCOMPARE(waitForFinalStatus(port, "/T1/transaction_status", R"({"id":"A","type":"payment"})")
                 .value(QStringLiteral("status"))
                 .toString(),
             QStringLiteral("success"));
    QCOMPARE(waitForFinalStatus(port, "/T2/transaction_status", R"({"id":"B","type":"payment"})")
                 .value(QStringLiteral("status"))
                 .toString(),
             QStringLiteral("success"));

    // The log shows the order: the second transaction is made only after the first has its result.
    const QByteArray log = app.log();
    const qsizetype firstMade = log.indexOf("_queueProcessNext(): processing next transaction");
    const qsizetype firstDone = log.indexOf("_ezChanged(): not active and pending transaction has finished");
    // The search begins one past the first match, as it would otherwise find the same entry again.
    const qsizetype secondMade = log.indexOf("_queueProcessNext(): processing next transaction", firstMade + 1);
    // A missing entry gives -1 and fails one of these checks. Positions 1000, 5000 and 5200 pass;
    // with the second job made at 1100 and the first done at 5000, the last check fails.
    QVERIFY(firstMade >= 0 && firstDone > firstMade);
    QVERIFY(secondMade > firstDone);
}

// A POS that retries a start (a slow answer, a double click at the till) must not charge the card twice.
void CardPaymentTest::retriedStart_chargesOnce()
{
    RunningApp app;
    // 1500 ms leave time to send the repeated starts while the first job is still running.
    QVERIFY2(startCardApp(app, R"({"all":[{"terminalId":"T1","ip":"192.0.2.10"}]})",
                          {QStringLiteral("KX_STANDIN_WORK_MS=1500")}),
             qPrintable(app.lastError()));
    const QByteArray start = R"({"id":"P1","price":1250,"type":"payment","cashPoint":1})";
    // Uses post() and not postWhenUp(), which sends again when no answer comes and would so add
    // retries of its own.
    const auto startAnswer = [&](const QByteArray& body) {
        return post(app.port(), "/T1/transaction_start", body).value(QStringLiteral("status")).toString();
    };
#ifdef Q_OS_WIN
    // Started through the shell, the stand-in writes to no one's standard error: each job is seen as
    // the controller's watch starting.
    const auto jobs = [&] { return app.log().count("KxEasyzvt: notifyWhenInactive(): timer initiated"); };
#else
    // The log grows over the whole test, so this is a running total: 1, 2, 3 and then 4 jobs.
    const auto jobs = [&] { return app.log().count("easyzvt_standin: job "); };
#endif
    // Returns the start request of each stored transaction, so the size of the list is the number
    // of transactions the application recorded.
    const auto storedStarts = [&] {
        QList<QJsonObject> starts;
        // While the program replaces the file, Windows can give a reader nothing for a moment: read until it parses.
        const QString path = app.path("Documents/transactions.json");
        QJsonDocument stored = QJsonDocument::fromJson(readAllFrom(path));
        QElapsedTimer reading;
        reading.start();
        // An empty or half-written file does not parse to an object and is read again. After 2 s
        // the list comes back empty, and the size checks fail.
        while (!stored.isObject() && reading.elapsed() < 2000) {
            QTest::qWait(20);
            stored = QJsonDocument::fromJson(readAllFrom(path));
        }
        const QJsonArray all = stored.object().value(QStringLiteral("all")).toArray();
        for (const QJsonValue& transaction : all)
            starts.append(transaction.toObject().value(QStringLiteral("startRequest")).toObject());
        return starts;
    };
    // Waits for at least the given number of jobs but accepts only exactly that number: if two
    // have begun when one is expected, it returns false. A surplus job that begins later is caught
    // by the next count.
    const auto waitForJobs = [&](int count) {
        QElapsedTimer timer;
        timer.start();
        while (jobs() < count && timer.elapsed() < 10000)
            QTest::qWait(50);
        return jobs() == count;
    };

    // Twice while the first is queued, twice while it runs on the terminal: all answered, one job.
    QCOMPARE(startAnswer(start), QStringLiteral("success"));
    QCOMPARE(startAnswer(start), QStringLiteral("success"));
    // Once the job is seen, the next two repeats meet a running payment and no longer a queued
    // one.
    QVERIFY(waitForJobs(1));
    // Two requests have been answered by now, yet only one transaction may be stored.
    QCOMPARE(storedStarts().size(), 1);
    // Confirms that the payment has no result yet, which the repeats below depend on: after a
    // result they would count as new payments.
    QCOMPARE(post(app.port(), "/T1/transaction_status", R"({"id":"P1","type":"payment"})")
                 .value(QStringLiteral("status"))
                 .toString(),
             QStringLiteral("pending"));
    QCOMPARE(startAnswer(start), QStringLiteral("success"));
    QCOMPARE(startAnswer(start), QStringLiteral("success"));
    // The answers alone do not tell an ignored repeat from an accepted start, so the log must name
    // the duplicate.
    QVERIFY2(app.log().contains("queueNewTransaction(): duplicate start request ignored; start-request: "
                                "TransactionStartRequest{id: P1"),
             app.log().constData());
    // The same id for another amount is another payment (a split bill).
    QCOMPARE(startAnswer(R"({"id":"P1","price":990,"type":"payment","cashPoint":1})"), QStringLiteral("success"));

    const QJsonObject paid =
        waitForFinalStatus(app.port(), "/T1/transaction_status", R"({"id":"P1","type":"payment"})");
    QCOMPARE(paid.value(QStringLiteral("status")).toString(), QStringLiteral("success"));
    // Five starts were answered up to here, four for 1250 and one for 990, and they may lead to
    // two jobs only.
    QCOMPARE(jobs(), 2);
    QList<QJsonObject> starts = storedStarts();
    QCOMPARE(starts.size(), 2);
    QList<int> prices;
    for (const QJsonObject& stored : starts)
        prices.append(stored.value(QStringLiteral("price")).toInt());
    // Sorted because the order in the stored file is not what is tested.
    std::sort(prices.begin(), prices.end());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(prices, (QList<int>{990, 1250}));

    // Once the first has its result, the same request is a new payment, and a refund of the id runs.
    QCOMPARE(startAnswer(start), QStringLiteral("success"));
    // The very body that was ignored before must now raise the count from 2 to 3.
    QVERIFY(waitForJobs(3));
    QCOMPARE(waitForFinalStatus(app.port(), "/T1/transaction_status", R"({"id":"P1","type":"payment"})")
                 .value(QStringLiteral("status"))
                 .toString(),
             QStringLiteral("success"));
    // The refund has the id and amount of a payment that was just made; its different type keeps
    // it from being taken for a repeat.
    QCOMPARE(startAnswer(R"({"id":"P1","price":1250,"type":"refund","cashPoint":1})"), QStringLiteral("success"));
    QVERIFY(waitForJobs(4));
    QCOMPARE(waitForFinalStatus(app.port(), "/T1/transaction_status", R"({"id":"P1","type":"refund"})")
                 .value(QStringLiteral("status"))
                 .toString(),
             QStringLiteral("success"));
    // Payments of 1250, 990 and 1250 again plus the refund make four; the ignored repeats left no
    // entry.
    QCOMPARE(storedStarts().size(), 4);
#ifdef Q_OS_WIN
    // The last job, as easyZVT's values tell it: a refund (StornoEC) of 12.50.
    QCOMPARE(app.registryValue(QStringLiteral("SOFTWARE\\Gub\\Zvt"), QStringLiteral("Funktion")).toInt(), 3);
    QCOMPARE(app.registryValue(QStringLiteral("SOFTWARE\\Gub\\Zvt"), QStringLiteral("Betrag")).toInt(), 1250);
#else
    // P1 was also paid with 990, so the amount shows which of the payments the refund was run for.
    QVERIFY(app.log().contains("easyzvt_standin: job StornoEC, amount 1250"));
#endif
}

// Runs the tests with a QCoreApplication: sockets, processes and timed waits get their event loop
// without a display.
QTEST_GUILESS_MAIN(CardPaymentTest)
#include "CardPaymentTest.moc"
