#include "QueueFixture.h"

#include "entities/cashguard/CashGuardConfig.h"
#include "entities/transaction/TransactionStatusRequest.h"

#include <QTcpServer>

namespace {
using kx::json::Json;

TransactionStartRequest startRequest(const QByteArray& json)
{
    return TransactionStartRequest::fromJson(Json::parse(json.toStdString()));
}

// A status query for the payment of the id, on the device it was started on (T1 until it is known).
TransactionStatusResponse statusOf(TransactionService& service, const std::string& id)
{
    std::string device = "T1";
    const TransactionStartRequest queued = service.findQueuedStartRequest(id);
    // A request that has left the queue is looked up among the transactions. The front one is the
    // newest, so after a second try under the same id the query goes to that try's device.
    const TransactionService::TransactionList made =
        service.transactionsWhere([&id](const Transaction& transaction) { return transaction.startRequest.id == id; });
    if (queued.valid())
        device = queued.terminalId;
    else if (!made.empty())
        device = made.front()->startRequest.terminalId;
    return service.queryTransactionStatus(
        TransactionStatusRequest::fromJson(Json{{"id", id}, {"type", "payment"}}, device));
}

QString statusName(const TransactionStatusResponse& response)
{
    return QString::fromStdString(std::string(name(response.status)));
}

// The answer once it is no longer "pending": a result is answered only once it is on disk.
TransactionStatusResponse finalStatusOf(TransactionService& service, const std::string& id)
{
    TransactionStatusResponse answer = statusOf(service, id);
    (void)QTest::qWaitFor([&] {
        answer = statusOf(service, id);
        return answer.status != TransactionStatus::pending;
    });
    // When the wait runs out this is still "pending", so the caller's comparison fails with a
    // readable status instead of hanging.
    return answer;
}

QString statusName(const TransactionStartResponse& response)
{
    return QString::fromStdString(std::string(name(response.status)));
}

// A finished transaction as a stored list holds it.
Json storedTransaction(const std::string& transactionId, const QDateTime& created, const Json& device,
                       const Json& start, const Json& result = nullptr)
{
    // Both device keys are written, and the one that does not apply stays null.
    Json json{{"transactionId", transactionId},
              {"timeCreated", Transaction::timeCreatedText(created)},
              {"terminal", nullptr},
              {"cashGuardDevice", nullptr},
              {"startRequest", start}};
    // The device object shows its own kind: the card terminal has a "terminalId", the cash device
    // only an "id", so CG1 lands under "cashGuardDevice".
    json[device.contains("terminalId") ? "terminal" : "cashGuardDevice"] = device;
    // Without a result the key is left out altogether, which is how a test puts a still unfinished
    // transaction into the list.
    if (!result.is_null())
        json["finalStatusResponse"] = result;
    return json;
}

// These ids also stand in the fixture's device lists, so the stored transactions belong to devices
// the service knows.
const Json cardTerminal{{"terminalId", "T1"}, {"name", "Counter"}, {"ip", "192.0.2.10"}};
const Json cashDevice{{"id", "CG1"}, {"name", "Kasse"}, {"cId", "C1"}};
} // namespace

// The transaction queue on its own: real list files, simulated easyZVT and CashGuard, short pauses.
class TransactionServiceTest : public QObject
{
    Q_OBJECT
private slots:
    void retriedStart_queuesOnce_data();
    void retriedStart_queuesOnce();
    void retriedRefund_runsOnce();
    void refund_findsTheSuccessfulPayment_data();
    void refund_findsTheSuccessfulPayment();
    void testPayment_queuedOrRefusedAsAStart_data();
    void testPayment_queuedOrRefusedAsAStart();
    void result_answeredOnlyOnceStored();
    void resultOfOne_toldByIdWithoutNewListRevision();
    void cardJob_resultOnlyFromThisJob_data();
    void cardJob_resultOnlyFromThisJob();
    void pendingAfterRestart_takesTheResultEasyZvtLeft_data();
    void pendingAfterRestart_takesTheResultEasyZvtLeft();
    void pendingAfterRestart_isCancelled_data();
    void pendingAfterRestart_isCancelled();
    void cashSimulation_alternatesSuccessAndFailure();
    void statusAnswer_isTheAnswersTextThroughout();
    void reloadAfterArchive_keepsNewerState();
    void destroyedWhileReadingCashPassword_asksTheDeviceNothing();
};

void TransactionServiceTest::retriedStart_queuesOnce_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QString>("sentWhileFirstIs");
    // How many transactions P1 must end up with: 1 where the second start counts as a repeat of
    // the first, 2 where it is a payment of its own.
    QTest::addColumn<int>("transactions");

    const QByteArray card = R"({"id":"P1","terminalId":"T1","price":1250,"type":"payment","cashPoint":1})";
    const QByteArray cash = R"({"id":"P1","terminalId":"CG1","price":1250,"type":"payment","cashPoint":1})";
    QTest::newRow("card, same while queued") << card << card << "queued" << 1;
    QTest::newRow("card, same while pending") << card << card << "pending" << 1;
    // Once the first has its result, the same start is a new try and no longer a repeat, so it
    // runs again.
    QTest::newRow("card, same after its result") << card << card << "finished" << 2;
    QTest::newRow("card, other price while queued")
        << card << QByteArray(R"({"id":"P1","terminalId":"T1","price":990,"type":"payment","cashPoint":1})") << "queued"
        << 2;
    // On a card terminal the cash point is part of what makes two starts the same: 2 instead of 1
    // makes a second payment. The cash device rows below show the opposite, where 7 instead of 1
    // is still a repeat.
    QTest::newRow("card, other cash point while pending")
        << card << QByteArray(R"({"id":"P1","terminalId":"T1","price":1250,"type":"payment","cashPoint":2})")
        << "pending" << 2;
    // The device counts too: equal id and price on T1 and CG1 are two payments.
    QTest::newRow("card and cash device, same id and price") << card << cash << "queued" << 2;
    QTest::newRow("cash, same while queued") << cash << cash << "queued" << 1;
    QTest::newRow("cash, same while pending") << cash << cash << "pending" << 1;
    QTest::newRow("cash, cash point does not matter")
        << cash << QByteArray(R"({"id":"P1","terminalId":"CG1","price":1250,"type":"payment","cashPoint":7})")
        << "pending" << 1;
    QTest::newRow("cash, other price while pending")
        << cash << QByteArray(R"({"id":"P1","terminalId":"CG1","price":1300,"type":"payment","cashPoint":1})")
        << "pending" << 2;
    QTest::newRow("cash, same after its result") << cash << cash << "finished" << 2;
}

void TransactionServiceTest::retriedStart_queuesOnce()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(QString, sentWhileFirstIs);
    QFETCH(int, transactions);

    QueueFixture fixture;
    QVERIFY(fixture.start());
    TransactionService& service = *fixture.service;
    QCOMPARE(statusName(service.queueNewTransaction(startRequest(first))), QStringLiteral("success"));
    std::optional<TransactionStartResponse> answer;
    if (sentWhileFirstIs == QLatin1String("queued")) {
        // The event loop does not run between the two calls, so the first request is still waiting
        // in the queue.
        answer = service.queueNewTransaction(startRequest(second));
    } else if (sentWhileFirstIs == QLatin1String("pending")) {
        // Sent the moment the first becomes pending, however short its job is.
        connect(&service, &TransactionService::changed, &service, [&] {
            // The check sits in the signal handler because a simulated job lasts only milliseconds
            // and a polling test could miss its pending phase. Once an answer is there, later
            // signals send nothing more.
            if (!answer && service.hasPendingTransaction())
                answer = service.queueNewTransaction(startRequest(second));
        });
    } else {
        QVERIFY(fixture.idle());
        answer = service.queueNewTransaction(startRequest(second));
    }
    QVERIFY(QTest::qWaitFor([&] { return answer.has_value(); }));
    QCOMPARE(QString::fromStdString(answer->id), QStringLiteral("P1"));
    // A repeat is answered with success just like a new start, so the answer cannot tell them
    // apart. Only the counts below show whether a second transaction was made.
    QCOMPARE(statusName(*answer), QStringLiteral("success"));
    QVERIFY(fixture.idle());

    QCOMPARE(int(fixture.transactionsFor("P1").size()), transactions);
    // The file has to agree with memory, so a repeat has left no extra entry on disk either.
    QCOMPARE(int(fixture.storedTransactions().size()), transactions);
}

void TransactionServiceTest::retriedRefund_runsOnce()
{
    QueueFixture fixture;
    QVERIFY(fixture.start());
    TransactionService& service = *fixture.service;
    service.queueNewTransaction(startRequest(R"({"id":"P9","terminalId":"T1","price":500,"type":"payment"})"));
    QVERIFY(fixture.idle());
    // The refund below looks for a successful payment under its id, so the payment must have ended
    // well before the first refund is sent.
    QCOMPARE(statusName(finalStatusOf(service, "P9")), QStringLiteral("success"));

    const QByteArray refund = R"({"id":"P9","terminalId":"T1","price":500,"type":"refund"})";
    // All three go out without a turn of the event loop, so the second and third meet the first
    // while it is still queued.
    for (int attempt = 0; attempt < 3; ++attempt)
        QCOMPARE(statusName(service.queueNewTransaction(startRequest(refund))), QStringLiteral("success"));
    QVERIFY(fixture.idle());
    const std::vector<Transaction> both = fixture.transactionsFor("P9");
    // One payment and one refund: the two repeated refunds have added nothing, so the money goes
    // back once.
    QCOMPARE(int(both.size()), 2);
    QVERIFY(both.front().startRequest.type == TransactionType::refund);
}

void TransactionServiceTest::refund_findsTheSuccessfulPayment_data()
{
    QTest::addColumn<QString>("paymentStatus");
    QTest::addColumn<bool>("queued");
    QTest::newRow("successful payment") << "success" << true;
    QTest::newRow("failed payment") << "error" << false;
    QTest::newRow("no payment") << "" << false;
}

void TransactionServiceTest::refund_findsTheSuccessfulPayment()
{
    QFETCH(QString, paymentStatus);
    QFETCH(bool, queued);

    QueueFixture fixture;
    // The row without a payment writes no list file, so the records start with nothing to refund.
    if (!paymentStatus.isEmpty()) {
        const Json payment{{"id", "R1"}, {"terminalId", "T1"}, {"price", 700}, {"type", "payment"}, {"cashPoint", 1}};
        const Json result{{"id", "R1"},           {"status", paymentStatus.toStdString()},
                          {"transactionId", 455}, {"message", ""},
                          {"kasseDruck", false},  {"canPrint", true}};
        // Dated a day before the fixture's clock starts, so the payment is older than whatever the
        // test adds.
        const Json list{{"all", Json::array({storedTransaction("t-1", QueueFixture::firstReading.addDays(-1),
                                                               cardTerminal, payment, result)})}};
        QueueFixture::writeFile(fixture.listFile(QStringLiteral("transactions.json")),
                                QByteArray::fromStdString(list.dump()));
    }
    QVERIFY(fixture.start());
    const TransactionStartResponse answer = fixture.service->queueNewTransaction(
        startRequest(R"({"id":"R1","terminalId":"T1","price":700,"type":"refund","cashPoint":1})"));
    QCOMPARE(statusName(answer) == QLatin1String("success"), queued);
    QCOMPARE(fixture.service->hasQueuedRequests(), queued);
    if (queued) {
        // easyZVT is told which receipt to cancel.
        QCOMPARE(fixture.service->findQueuedStartRequest("R1").transactionId, 455);
    } else {
        // The fixture gives the service no text source, so the refusal comes from the English
        // catalogue.
        QCOMPARE(QString::fromStdString(answer.message), QStringLiteral("Source transaction for refund not found."));
    }
}

void TransactionServiceTest::testPayment_queuedOrRefusedAsAStart_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("status");
    QTest::addColumn<qint64>("cashPoint");
    QTest::addColumn<QString>("message");
    QTest::newRow("card terminal, at its cash point") << "T1"
                                                      << "success" << qint64(4) << "";
    QTest::newRow("cash device, at cash point 1") << "CG1"
                                                  << "success" << qint64(1) << "";
    // The cash point of this row is not compared, since a refused start leaves no request to look
    // at.
    QTest::newRow("unknown device") << "X9"
                                    << "error" << qint64(0) << "Terminal not found. Please create one.";
}

void TransactionServiceTest::testPayment_queuedOrRefusedAsAStart()
{
    QFETCH(QString, device);
    QFETCH(QString, status);
    QFETCH(qint64, cashPoint);
    QFETCH(QString, message);

    QueueFixture fixture;
    QVERIFY(fixture.start());
    // The fixture's terminal has cash point 1. Setting it to 4 proves that the test payment takes
    // the number from the terminal, while the cash device's payment uses 1.
    EcTerminal terminal = *fixture.terminals->getTerminal("T1");
    terminal.kasseNr = 4;
    fixture.terminals->saveTerminal(terminal);

    const TransactionStartResponse answer = fixture.service->queueTestTransaction(device.toStdString());
    QCOMPARE(statusName(answer), status);
    QCOMPARE(QString::fromStdString(answer.message), message);
    const bool queued = status == QLatin1String("success");
    // Read straight after the call, before the event loop can take the request out of the queue.
    QCOMPARE(fixture.service->hasQueuedRequests(), queued);
    if (queued) {
        // The caller names only a device, so the id made for the test payment is known from the
        // answer alone.
        const TransactionStartRequest request = fixture.service->findQueuedStartRequest(answer.id);
        QCOMPARE(QString::fromStdString(request.terminalId), device);
        // The default price of queueTestTransaction().
        QCOMPARE(request.price, 9);
        QCOMPARE(request.cashPoint, cashPoint);
        QVERIFY(request.type == TransactionType::payment);
    }
    // Lets the accepted payment run to its end, so no job is under way when the fixture is taken
    // apart.
    QVERIFY(fixture.idle());
}

void TransactionServiceTest::resultOfOne_toldByIdWithoutNewListRevision()
{
    QueueFixture fixture;
    QVERIFY(fixture.start());
    TransactionService& service = *fixture.service;
    const std::uint64_t loaded = service.listRevision();
    std::vector<std::string> told;
    connect(&service, &TransactionService::transactionChanged, &service,
            [&told](const std::string& id) { told.push_back(id); });

    service.queueNewTransaction(startRequest(R"({"id":"C1","terminalId":"CG1","price":500,"type":"payment"})"));
    QVERIFY(QTest::qWaitFor([&] { return service.hasPendingTransaction(); }));
    // Taken once the transaction is listed. Joining has raised the revision and sent no
    // transactionChanged, so whatever comes after this point is due to the result alone.
    const std::uint64_t listed = service.listRevision();
    QVERIFY(listed > loaded);
    QVERIFY(told.empty());
    const std::string id = service.pendingTransaction().transactionId;
    QVERIFY(!service.transaction(id)->finalStatusResponse);

    QVERIFY(QTest::qWaitFor([&] { return !service.hasPendingTransaction(); }));
    // One signal with this id and an unchanged revision: a view can redraw the single entry
    // without reading the whole list again.
    QCOMPARE(told, std::vector<std::string>{id});
    QCOMPARE(service.listRevision(), listed);
    QVERIFY(service.transaction(id)->finalStatusResponse);
    // An unknown id gives null, not an empty transaction.
    QVERIFY(!service.transaction("no such transaction"));
}

void TransactionServiceTest::result_answeredOnlyOnceStored()
{
    QueueFixture fixture;
    QVERIFY(fixture.start());
    TransactionService& service = *fixture.service;
    const QString listFile = fixture.listFile(QStringLiteral("transactions.json"));
    service.queueNewTransaction(startRequest(R"({"id":"C1","terminalId":"CG1","price":500,"type":"payment"})"));
    QVERIFY(QTest::qWaitFor([&] { return service.hasPendingTransaction(); }));
    // The unfinished transaction must be on disk before the file is blocked. Otherwise the start
    // itself would be held up, as a new transaction has to be stored before its device is touched,
    // and the test would not reach the result.
    QVERIFY(QTest::qWaitFor([&] { return fixture.storedTransactions().size() == 1; }));

    // A folder where the list file is renamed to: every write fails until it goes.
    QFile::remove(listFile);
    QVERIFY(QDir().mkpath(listFile + QStringLiteral("/occupied")));
    QVERIFY(QTest::qWaitFor([&] { return !service.hasPendingTransaction(); }));
    // At a retry pause of 20 ms this leaves room for several failed saves. The result is in memory
    // by now, and the POS must still hear "pending", because a crash at this point would lose it.
    QTest::qWait(100);
    QCOMPARE(statusName(statusOf(service, "C1")), QStringLiteral("pending"));

    QVERIFY(QDir(listFile).removeRecursively());
    // No new request is made: the retries store the result, and the same query then gets its final
    // answer.
    QVERIFY(QTest::qWaitFor([&] { return statusName(statusOf(service, "C1")) != QLatin1String("pending"); }));
    QCOMPARE(statusName(statusOf(service, "C1")), QStringLiteral("success"));
    const std::vector<Transaction> stored = fixture.storedTransactions();
    // Still one entry: the later save has replaced the unfinished state and not added a second
    // transaction.
    QCOMPARE(int(stored.size()), 1);
    QVERIFY(stored.front().finalStatusResponse.has_value());
}

void TransactionServiceTest::cardJob_resultOnlyFromThisJob_data()
{
    // How the stand-in plays the second of two payments (the first is approved with receipt 812).
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("receipt");
    QTest::addColumn<QString>("message");
    QTest::newRow("approved") << "approve"
                              << "success" << 813 << "";
    QTest::newRow("declined") << "decline"
                              << "error" << 0 << "Zahlung abgelehnt";
    // Ending without taking the job and staying up without taking it lead to the same message, as
    // in neither case did easyZVT carry out anything.
    QTest::newRow("exits without the job")
        << "exit"
        << "error" << 0 << "easyZVT did not carry out the job. The card was not charged.";
    QTest::newRow("never takes the job up")
        << "idle"
        << "error" << 0 << "easyZVT did not carry out the job. The card was not charged.";
    // Here the job was taken up, so the outcome is unknown and the message must not claim that the
    // card was not charged.
    QTest::newRow("crashes, flag reset by hand")
        << "crash"
        << "error" << 0
        << "easyZVT ended without reporting a result. Please check on the card terminal whether the payment went "
           "through.";
    // The %1 is filled in by the test, because the path lies in a temporary folder that does not
    // exist yet when the rows are made.
    QTest::newRow("program gone") << "missing"
                                  << "error" << 0 << "easyZVT could not be started (%1). The card was not charged.";
    QTest::newRow("not simulated when not installed") << "uninstalled"
                                                      << "error" << 0
                                                      << "easyZVT is not installed: the job was only simulated, no "
                                                         "card was charged.";
}

void TransactionServiceTest::cardJob_resultOnlyFromThisJob()
{
    QFETCH(QString, script);
    QFETCH(QString, status);
    QFETCH(int, receipt);
    QFETCH(QString, message);

    QueueFixture fixture;
    QVERIFY(fixture.start());
    TransactionService& service = *fixture.service;
    service.queueNewTransaction(startRequest(R"({"id":"P1","terminalId":"T1","price":1250,"type":"payment"})"));
    // This first job leaves its outputs in the registry, receipt 812 among them. They are what the
    // second payment must not mistake for its own result.
    QCOMPARE(finalStatusOf(service, "P1").transactionId, 812);
    QVERIFY(fixture.idle());

    // With the variable unset the next approval is expected to carry 813. Seeing 812 again would
    // mean that the first job's output had been read.
    qunsetenv("KX_STANDIN_RECEIPT_NUMBER");
    const QString missing = fixture.dir.filePath(QStringLiteral("gone/easyZVT"));
    if (script == QLatin1String("missing")) {
        // Both start commands point to a program that does not exist, so the launch itself fails
        // and the message can name the path.
        for (const char* value : {"START", "START_UPDATE"})
            kx::easyzvt::setEasyZvtRegValueString(value, missing.toStdString());
    } else if (script == QLatin1String("uninstalled")) {
        kx::easyzvt::setEasyZvtRegValueString("START_UPDATE", "");
    } else if (script == QLatin1String("decline")) {
        QueueFixture::setCardOutcome(5, 0);
    } else {
        qputenv("KX_STANDIN_OUTCOME", script.toUtf8());
    }
    service.queueNewTransaction(startRequest(R"({"id":"P2","terminalId":"T1","price":9900,"type":"payment"})"));
    if (script == QLatin1String("crash")) {
        QVERIFY(QTest::qWaitFor([] { return kx::easyzvt::getEasyZvtRegValueBool("Aktiv", false); }, 10000));
        QTest::qWait(200);
        QCOMPARE(statusName(statusOf(service, "P2")), QStringLiteral("pending"));
        kx::easyzvt::setEasyZvtRegValueInt("Aktiv", 0);
    }
    const TransactionStatusResponse answer = finalStatusOf(service, "P2");
    QCOMPARE(statusName(answer), status);
    QCOMPARE(answer.transactionId, receipt);
    // Only a message with a %1 goes through arg(), which would warn about a text that has no place
    // for its argument.
    QCOMPARE(QString::fromStdString(answer.message),
             message.contains(QLatin1String("%1")) ? message.arg(missing) : message);
    // The first payment's 1250 is printed as 12,50. Finding it here would mean that the print text
    // of the first receipt had been handed out for the second payment.
    QVERIFY(answer.drucktext.find("12,50") == std::string::npos);

    // The next payment runs, and counts again.
    QueueFixture::installStandin();
    // Also sets the outcome back to approval after the script above. Receipt 900 is neither 812
    // nor 813, so it can only come from this third job.
    QueueFixture::setCardOutcome(0, 900);
    service.queueNewTransaction(startRequest(R"({"id":"P3","terminalId":"T1","price":300,"type":"payment"})"));
    const TransactionStatusResponse next = finalStatusOf(service, "P3");
    QCOMPARE(statusName(next), QStringLiteral("success"));
    QCOMPARE(next.transactionId, 900);
    QVERIFY(fixture.idle());
}

void TransactionServiceTest::pendingAfterRestart_takesTheResultEasyZvtLeft_data()
{
    QTest::addColumn<bool>("finishedMeanwhile");
    QTest::newRow("easyZVT finished the job") << true;
    QTest::newRow("the outputs are as they were") << false;
}

void TransactionServiceTest::pendingAfterRestart_takesTheResultEasyZvtLeft()
{
    QFETCH(bool, finishedMeanwhile);
    QueueFixture fixture;
    QVERIFY(fixture.start());
    // A payment stored as running, with the outputs kept before its job; then the application goes.
    fixture.service->queueNewTransaction(
        startRequest(R"({"id":"P1","terminalId":"T1","price":1250,"type":"payment"})"));
    // P1 leaves receipt 812 in easyZVT's outputs, the old value that P2 has to be told apart from
    // after the restart.
    QCOMPARE(finalStatusOf(*fixture.service, "P1").transactionId, 812);
    QVERIFY(fixture.idle());
    fixture.holdCardJobs();
    fixture.service->queueNewTransaction(
        startRequest(R"({"id":"P2","terminalId":"T1","price":2500,"type":"payment"})"));
    QVERIFY(QTest::qWaitFor([&] {
        const std::vector<Transaction> stored = fixture.storedTransactions();
        // The outputs from before the job must be in the file as well. After the restart they are
        // what shows whether easyZVT has reported something new since.
        return !stored.empty() && stored.front().startRequest.id == "P2" && stored.front().outputsBefore;
    }));
    // The held job keeps the queue busy, so the service is about to go while P2 is truly
    // unfinished.
    QVERIFY(!fixture.idle(200));
    (void)QTest::qWaitFor([&] { return !fixture.service->storage().isWriting(); });
    // The service goes first, as it holds a reference to the KxEasyzvt object.
    fixture.service.reset();
    fixture.easyzvt.reset();
    // easyZVT ends while the application is down: with its result written, or with nothing new.
    if (finishedMeanwhile) {
        // A receipt of 813 differs from the 812 kept before the job, so the restarted service can
        // take it as the result of P2.
        kx::easyzvt::setEasyZvtRegValueInt("Ergebnis", 0);
        kx::easyzvt::setEasyZvtRegValueInt("BelegNr", 813);
    }
    // In the other row this flag is the only change: the registry still shows the approval with
    // 812, which belongs to P1.
    kx::easyzvt::setEasyZvtRegValueInt("Aktiv", 0);

    // Builds new parts over the same folder and registry, as a new run of the application would
    // find them.
    QVERIFY(fixture.start());
    const TransactionStatusResponse answer = finalStatusOf(*fixture.service, "P2");
    if (finishedMeanwhile) {
        QCOMPARE(statusName(answer), QStringLiteral("success"));
        QCOMPARE(answer.transactionId, 813);
    } else {
        QCOMPARE(statusName(answer), QStringLiteral("error"));
        // A cancelled transaction carries -1, not the 812 that still stands in the outputs.
        QCOMPARE(answer.transactionId, -1);
    }
}

void TransactionServiceTest::pendingAfterRestart_isCancelled_data()
{
    QTest::addColumn<bool>("card");
    QTest::newRow("cash transaction") << false;
    QTest::newRow("card transaction, easyZVT not running") << true;
}

void TransactionServiceTest::pendingAfterRestart_isCancelled()
{
    QFETCH(bool, card);

    QueueFixture fixture;
    const Json start{
        {"id", "X1"}, {"terminalId", card ? "T1" : "CG1"}, {"price", 300}, {"type", "payment"}, {"cashPoint", 1}};
    // Stored a minute before the clock starts and without a result, so loading finds it as a
    // transaction left over from an earlier run.
    const Json list{{"all", Json::array({storedTransaction("t-1", QueueFixture::firstReading.addSecs(-60),
                                                           card ? cardTerminal : cashDevice, start)})}};
    QueueFixture::writeFile(fixture.listFile(QStringLiteral("transactions.json")),
                            QByteArray::fromStdString(list.dump()));
    QVERIFY(fixture.start());

    // A simulated cash payment has no device that could still collect it; the card has no easyZVT.
    QTRY_VERIFY(!fixture.service->hasPendingTransaction());
    const TransactionStatusResponse answer = finalStatusOf(*fixture.service, "X1");
    QCOMPARE(statusName(answer), QStringLiteral("error"));
    QCOMPARE(answer.transactionId, -1);
    QCOMPARE(QString::fromStdString(answer.message), QStringLiteral("Cancelled by MORVA app."));
    // The cancellation has to reach the file too, or the next restart would find the same
    // transaction unfinished again.
    QVERIFY(QTest::qWaitFor([&] {
        const std::vector<Transaction> stored = fixture.storedTransactions();
        return stored.size() == 1 && stored.front().finalStatusResponse.has_value();
    }));
}

void TransactionServiceTest::cashSimulation_alternatesSuccessAndFailure()
{
    QueueFixture fixture;
    QVERIFY(fixture.start());
    TransactionService& service = *fixture.service;
    // The simulation fails every second payment, beginning with a success, and each test has a
    // service of its own, so the sequence starts afresh here.
    const QStringList expected{QStringLiteral("success"), QStringLiteral("error"), QStringLiteral("success")};
    for (int i = 0; i < expected.size(); ++i) {
        const std::string id = "S" + std::to_string(i);
        service.queueNewTransaction(TransactionStartRequest(id, "CG1", 100 + i, TransactionType::payment, 1));
        // The payments run one after another. Queueing the next one only when the queue is idle
        // keeps the last clock reading that of this payment.
        QVERIFY(fixture.idle());
        const TransactionStatusResponse answer = finalStatusOf(service, id);
        QCOMPARE(statusName(answer), expected.at(i));
        if (expected.at(i) == QLatin1String("error"))
            QCOMPARE(QString::fromStdString(answer.message),
                     QStringLiteral("CashGuard processing error (simulation mode)."));
        // The receipt number of a cash transaction is the local time's digits.
        const QDateTime finishedAt = QueueFixture::firstReading.addSecs(fixture.clockReadings - 1);
        // clockReadings is one ahead of the last reading: after three readings the last gave
        // firstReading plus 2 s, 09:05:09, and so the number 20250314090509. Its fourteen digits
        // need a 64-bit integer.
        QCOMPARE(answer.transactionId, finishedAt.toString(QStringLiteral("yyyyMMddHHmmss")).toLongLong());
    }
}

// The POS receives the answer as text. A finished result's text is kept between polls; it must follow
// the id to a newer transaction (a new try after a decline) and never answer for an older one.
void TransactionServiceTest::statusAnswer_isTheAnswersTextThroughout()
{
    QueueFixture fixture;
    QVERIFY(fixture.start());
    TransactionService& service = *fixture.service;
    const TransactionStatusRequest request =
        TransactionStatusRequest::fromJson(Json{{"id", "S"}, {"type", "payment"}}, "CG1");
    const auto answerText = [&] { return QString::fromStdString(service.transactionStatusAnswer(request)); };
    // Built from the structured answer at the moment of the call, so both ways of asking are
    // compared in the same state of the queue.
    const auto expectedText = [&] {
        return QString::fromStdString(service.queryTransactionStatus(request).toJson().dump());
    };
    QCOMPARE(answerText(), expectedText()); // not found
    // The simulation's first payment succeeds and its second fails, so the same id gets two
    // different results in turn.
    for (const QString& outcome : {QStringLiteral("success"), QStringLiteral("error")}) {
        service.queueNewTransaction(TransactionStartRequest("S", "CG1", 100, TransactionType::payment, 1));
        // Must hold directly after queueing. In the second round the text of the first success
        // already exists, and handing it out would report the new try as paid.
        QVERIFY(answerText().contains(QLatin1String("\"status\":\"pending\"")));
        QVERIFY(fixture.idle());
        QCOMPARE(statusName(finalStatusOf(service, "S")), outcome);
        // Asks twice, so that an answer made anew and one taken from a kept text are both
        // compared.
        for (int poll = 0; poll < 2; ++poll)
            QCOMPARE(answerText(), expectedText());
        QVERIFY(answerText().contains(QStringLiteral("\"status\":\"%1\"").arg(outcome)));
    }
}

// 1999 stored transactions and one new one make an archive; the reload that follows must keep what
// memory holds newer than the file: here the new card transaction, pending all along and then finished.
void TransactionServiceTest::reloadAfterArchive_keepsNewerState()
{
    QueueFixture fixture;
    Json all = Json::array();
    for (int i = 0; i < 1999; ++i) {
        const std::string id = "old-" + std::to_string(i);
        const Json start{{"id", id}, {"terminalId", "CG1"}, {"price", 100}, {"type", "payment"}, {"cashPoint", 1}};
        const Json result{{"id", id},      {"status", "success"}, {"transactionId", i + 1},
                          {"message", ""}, {"kasseDruck", false}, {"canPrint", false}};
        // Entry i is i seconds older than entry 0, so the file is in the list's order, newest
        // first, from t-0 to t-1998.
        all.push_back(storedTransaction("t-" + std::to_string(i), QueueFixture::firstReading.addDays(-1).addSecs(-i),
                                        cashDevice, start, result));
    }
    QueueFixture::writeFile(fixture.listFile(QStringLiteral("transactions.json")),
                            QByteArray::fromStdString(Json{{"all", all}}.dump()));
    QVERIFY(fixture.start());
    TransactionService& service = *fixture.service;
    QCOMPARE(int(service.cgTransactions().size()), 1999);
    // Held after the list is loaded, so the new card payment stays pending through the archiving
    // and the reload.
    fixture.holdCardJobs();

    service.queueNewTransaction(startRequest(R"({"id":"NEW","terminalId":"T1","price":800,"type":"payment"})"));
    QStringList archives;
    QVERIFY(QTest::qWaitFor([&] {
        // The dash in the pattern keeps "transactions.json" itself out of the match.
        archives = QDir(fixture.documents()).entryList({QStringLiteral("transactions-*.json")});
        return !archives.isEmpty();
    }));
    // The archive holds the oldest 1000, in the list's order (newest first).
    QFile archive(QDir(fixture.documents()).filePath(archives.front()));
    QVERIFY(archive.open(QIODevice::ReadOnly));
    const Json archived = Json::parse(archive.readAll().toStdString()).at("all");
    QCOMPARE(int(archived.size()), 1000);
    // With the new transaction in front, the 2000 entries are NEW, t-0, and so on to t-1998. The
    // newest 1000 are NEW and t-0 to t-998, so the archive begins with t-999, and 999 cash
    // transactions stay in memory.
    QCOMPARE(archived.front().at("transactionId").get<std::string>(), std::string("t-999"));
    QCOMPARE(archived.back().at("transactionId").get<std::string>(), std::string("t-1998"));
    // The reload has replaced memory by the file's 1000, the new transaction among them, still pending.
    QVERIFY(QTest::qWaitFor([&] { return service.cgTransactions().size() == 999; }));
    QCOMPARE(int(service.ezTransactions().size()), 1);
    // Had the reload simply dropped what the job was working on, there would be no pending
    // transaction here.
    QCOMPARE(QString::fromStdString(service.pendingTransaction().startRequest.id), QStringLiteral("NEW"));
    QCOMPARE(statusName(statusOf(service, "NEW")), QStringLiteral("pending"));

    // The job began before the reload, so its result has to reach the transaction in the list that
    // has replaced the old one.
    fixture.releaseCardJobs();
    QCOMPARE(statusName(finalStatusOf(service, "NEW")), QStringLiteral("success"));
    QCOMPARE(finalStatusOf(service, "NEW").transactionId, 812);
    QCOMPARE(statusName(statusOf(service, "old-0")), QStringLiteral("success"));
    QCOMPARE(statusName(statusOf(service, "old-1998")), QStringLiteral("error")); // archived: not found here
    QVERIFY(QTest::qWaitFor([&] {
        const std::vector<Transaction> stored = fixture.storedTransactions();
        return !stored.empty() && stored.front().finalStatusResponse.has_value();
    }));
    const std::vector<Transaction> stored = fixture.storedTransactions();
    // The result changes an entry and adds none, so the count stays at 1000 and no second archive
    // is due.
    QCOMPARE(int(stored.size()), 1000);
    QCOMPARE(QString::fromStdString(stored.front().startRequest.id), QStringLiteral("NEW"));
}

// The service is destroyed while the CashGuard password is still being read from the secret store; the
// cash path must not go on to ask the device (through the destroyed service) once the password comes.
void TransactionServiceTest::destroyedWhileReadingCashPassword_asksTheDeviceNothing()
{
    QueueFixture fixture;
    QVERIFY(fixture.start());
    // A listening socket in the device's place: a connection here is how a question to the cash
    // device would show.
    QTcpServer cashServer;
    QVERIFY(cashServer.listen(QHostAddress::LocalHost));
    int connections = 0;
    connect(&cashServer, &QTcpServer::newConnection, &cashServer, [&] {
        // One signal may stand for several waiting connections, so the loop takes them all.
        while (QTcpSocket* socket = cashServer.nextPendingConnection()) {
            ++connections;
            socket->close();
        }
    });
    fixture.cashGuard->persistConfig(CashGuardConfig("127.0.0.1", cashServer.serverPort(), "/CashGuardWebAPI", "user"));
    // Stretches the read of the password to 100 ms, which leaves time to destroy the service in
    // the middle of it.
    fixture.secrets.readDelay = std::chrono::milliseconds(100);
    // Starting the fixture and storing the configuration may have read the store already, so only
    // reads beyond this number count as the payment's.
    const int readsBefore = fixture.secrets.reads;

    fixture.service->queueNewTransaction(
        startRequest(R"({"id":"CASH","terminalId":"CG1","price":500,"type":"payment"})"));
    QVERIFY(QTest::qWaitFor([&] { return fixture.secrets.reads > readsBefore; }));
    const int connectionsBefore = connections;
    // Only the service goes. The secret store and the CashGuard service live on, so the read
    // completes and its continuation has every chance to run.
    fixture.service.reset();

    // Three times the read delay: the password has come by then, and a cash path that went on
    // would have connected.
    QTest::qWait(300);
    QCOMPARE(connections, connectionsBefore);
}

QTEST_GUILESS_MAIN(TransactionServiceTest)
#include "TransactionServiceTest.moc"
