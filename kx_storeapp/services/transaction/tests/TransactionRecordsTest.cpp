/*
 * Checks how a transaction moves from memory to disk: it is added, gets a final result, and counts
 * as stored only after a write that holds it has finished. Qt Test calls init() and cleanup()
 * around each test and each data row, so a run starts with records loaded from a fresh folder.
 * Writes finish later than the call that asks for them, so the tests wait on conditions while the
 * event loop runs. A restart is played by loading new records over the same folder.
 */
#include "services/transaction/TransactionRecords.h"

#include "kx_json/kx_json.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
using kx::json::Json;

const QDateTime morning(QDate(2025, 3, 14), QTime(9, 0, 0));

// minutesLater sets the creation time, so 5 gives 09:05:00. The order of the records follows from
// that time, not from the order of the add() calls.
Transaction cardTransaction(const std::string& transactionId, const std::string& requestId, int minutesLater)
{
    return Transaction(transactionId, morning.addSecs(60 * minutesLater),
                       EcTerminal::fromJson(Json{{"terminalId", "T1"}, {"name", "Counter"}, {"ip", "192.0.2.10"}}),
                       std::nullopt,
                       TransactionStartRequest::fromJson(
                           Json{{"id", requestId}, {"terminalId", "T1"}, {"price", 1250}, {"type", "payment"}}));
}

TransactionStatusResponse approved(const Transaction& transaction, std::int64_t receipt)
{
    return TransactionStatusResponse::success(TransactionRecords::internalStatusRequest(transaction), receipt);
}

TransactionStatusResponse declined(const Transaction& transaction)
{
    return TransactionStatusResponse::error(TransactionRecords::internalStatusRequest(transaction), 0, "abgelehnt");
}
} // namespace

// The record keeping on its own: real list files in a temporary folder, no queue and no devices.
class TransactionRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    // Sends QStandardPaths to its test locations, which keeps the user's own application data out
    // of reach.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();

    void newestFinished_isTheNewestWithAResult_data();
    void newestFinished_isTheNewestWithAResult();
    void pending_isTheNewestUnfinished();
    void result_storedOnlyOnceWritten();
    void failedWrite_retriedUntilOnDisk();
    void posIdWrittenIntoStoredResult_needsNoWrite();
    void saveThenLoad_roundTrip();
    void answerText_followsTheResult();

private:
    std::unique_ptr<TransactionRecords> makeRecords();
    [[nodiscard]] bool loadedRecords();
    QString listFile() const { return QDir(_dir->path()).filePath(QStringLiteral("transactions.json")); }

    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<TransactionRecords> _records;
};

void TransactionRecordsTest::init()
{
    _dir = std::make_unique<QTemporaryDir>();
    // A failed check in init() makes Qt Test skip the test function, so no test runs on records
    // that were not loaded.
    QVERIFY(loadedRecords());
}

void TransactionRecordsTest::cleanup()
{
    // A write still running on its worker would find its folder gone.
    if (_records)
        (void)QTest::qWaitFor([this] { return !_records->storage().isWriting(); });
    // The records go before the folder, because QTemporaryDir deletes its directory when it is
    // destroyed.
    _records.reset();
    _dir.reset();
}

std::unique_ptr<TransactionRecords> TransactionRecordsTest::makeRecords()
{
    // With these pauses a failed save comes round again after about 20 ms, well within the five
    // seconds that qWaitFor() allows by default.
    return std::make_unique<TransactionRecords>(
        _dir->path(), TransactionRecords::Timings{.saveRetry = std::chrono::milliseconds(20),
                                                  .writeMutexRetry = std::chrono::milliseconds(5)});
}

// Puts new records over whatever the folder holds, so a second call within one test acts as a
// restart. A write of the old records has to end first, or the new ones could read the list while
// it is being replaced.
bool TransactionRecordsTest::loadedRecords()
{
    if (_records)
        (void)QTest::qWaitFor([this] { return !_records->storage().isWriting(); });
    _records = makeRecords();
    // Connected before load(), since a spy misses what was emitted before it existed. The count of
    // 1 also checks that the first load is reported once.
    QSignalSpy first(_records.get(), &TransactionRecords::firstLoadFinished);
    _records->load();
    return QTest::qWaitFor([&] { return first.count() == 1 && _records->isLoaded(); });
}

void TransactionRecordsTest::newestFinished_isTheNewestWithAResult_data()
{
    QTest::addColumn<bool>("newestFinished");
    QTest::addColumn<QString>("expected");
    QTest::newRow("the newer try has its result") << true << QStringLiteral("t2");
    QTest::newRow("the newer try still runs") << false << QStringLiteral("t1");
}

// t1 and t2 are two tries of the request P1. While t2 has no result it is passed over and the
// older t1 is found, although t2 is the newer one.
void TransactionRecordsTest::newestFinished_isTheNewestWithAResult()
{
    QFETCH(bool, newestFinished);
    QFETCH(QString, expected);
    const Transaction first = cardTransaction("t1", "P1", 0);
    const Transaction second = cardTransaction("t2", "P1", 5);
    _records->add(first);
    _records->setFinalResult("t1", declined(first));
    _records->add(second);
    if (newestFinished)
        _records->setFinalResult("t2", approved(second, 7));
    // Newer than both tries and finished, but made for P2: a search going by age alone would
    // return it.
    _records->add(cardTransaction("t3", "P2", 9));
    _records->setFinalResult("t3", approved(second, 8));

    const Transaction* found = _records->newestFinished("P1");
    QVERIFY(found);
    QCOMPARE(QString::fromStdString(found->transactionId), expected);
    QVERIFY(!_records->newestFinished("P9"));
}

void TransactionRecordsTest::pending_isTheNewestUnfinished()
{
    QVERIFY(!_records->pending());
    // The newer one is added first, so a list that simply put each arrival at its front would go
    // wrong here: 09:10 has to stay ahead of 09:00.
    const Transaction newer = cardTransaction("new", "P2", 10);
    _records->add(newer);
    _records->add(cardTransaction("old", "P1", 0));
    QCOMPARE(QString::fromStdString(_records->pending()->transactionId), QStringLiteral("new"));
    QVERIFY(_records->anyUnfinished([](const Transaction& t) { return t.startRequest.id == "P1"; }));

    _records->setFinalResult("new", approved(newer, 1));
    QCOMPARE(QString::fromStdString(_records->pending()->transactionId), QStringLiteral("old"));
    QVERIFY(!_records->anyUnfinished([](const Transaction& t) { return t.startRequest.id == "P2"; }));
    // Newest first.
    const TransactionRecords::TransactionList all = _records->where([](const Transaction&) { return true; });
    // A finished transaction stays listed, so both are counted although one has its result.
    QCOMPARE(int(all.size()), 2);
    QCOMPARE(QString::fromStdString(all.front()->transactionId), QStringLiteral("new"));
}

void TransactionRecordsTest::result_storedOnlyOnceWritten()
{
    const Transaction transaction = cardTransaction("t1", "P1", 0);
    const std::uint64_t before = _records->listRevision();
    _records->add(transaction);
    QVERIFY(_records->listRevision() > before);
    QVERIFY(!_records->isStored("t1"));

    QSignalSpy told(_records.get(), &TransactionRecords::transactionChanged);
    const std::uint64_t listed = _records->listRevision();
    _records->setFinalResult("t1", approved(transaction, 812));
    QCOMPARE(told.count(), 1);
    QCOMPARE(told.front().front().value<std::string>(), std::string("t1"));
    // A result on a listed transaction is told by id, not by a new list.
    QCOMPARE(_records->listRevision(), listed);
    // isStored() speaks of the disk: a result that is only in memory does not count yet.
    QVERIFY(!_records->isStored("t1"));

    bool done = false;
    // The pointers are passed as parameters because those are copied into the coroutine's frame.
    // Captures would live in the lambda object, a temporary that is gone before the suspended
    // coroutine resumes.
    [](TransactionRecords* records, bool* flag) -> QCoro::Task<> {
        auto storing = records->storeDurably();
        co_await storing;
        *flag = true;
    }(_records.get(), &done);
    QVERIFY(QTest::qWaitFor([&] { return done; }));
    QVERIFY(_records->isStored("t1"));
    QFile file(listFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const Json stored = Json::parse(file.readAll().toStdString());
    // The receipt number is stored under "transactionId" inside the response, which is not the
    // transaction's own id "t1".
    QCOMPARE(stored["all"][0]["finalStatusResponse"]["transactionId"].get<std::int64_t>(), 812);
}

void TransactionRecordsTest::failedWrite_retriedUntilOnDisk()
{
    const Transaction transaction = cardTransaction("t1", "P1", 0);
    // A folder where the list file is renamed to: every write fails until it goes.
    QFile::remove(listFile());
    QVERIFY(QDir().mkpath(listFile() + QStringLiteral("/occupied")));
    _records->add(transaction);
    _records->setFinalResult("t1", approved(transaction, 5));
    QSignalSpy saves(&_records->storage(), &ElementStorageManagerBase::saveFinished);
    _records->save();
    // The second finished attempt shows that a failure leads to a retry without another call of
    // save() here.
    QVERIFY(QTest::qWaitFor([&] { return saves.count() >= 2; }));
    QVERIFY(!saves.front().front().toBool());
    QVERIFY(!_records->isStored("t1"));

    QVERIFY(QDir(listFile()).removeRecursively());
    // Nothing asks for a save again: the running retries have to bring the result to disk once the
    // path is free.
    QVERIFY(QTest::qWaitFor([&] { return _records->isStored("t1"); }));
    QVERIFY(QFileInfo(listFile()).isFile());
}

void TransactionRecordsTest::posIdWrittenIntoStoredResult_needsNoWrite()
{
    const Transaction transaction = cardTransaction("t1", "P1", 0);
    _records->add(transaction);
    _records->setFinalResult("t1", approved(transaction, 5));
    QSignalSpy saves(&_records->storage(), &ElementStorageManagerBase::saveFinished);
    _records->save();
    QVERIFY(QTest::qWaitFor([&] { return _records->isStored("t1"); }));

    // Works on a copy, as a listed result is changed by handing in a whole new response.
    TransactionStatusResponse answered = *_records->transaction("t1")->finalStatusResponse;
    answered.id = "P1";
    // Only the id in the response is set. With false as the last argument the entry goes on
    // counting as stored, without a further save being waited for.
    _records->setFinalResult("t1", answered, false);
    QVERIFY(_records->isStored("t1"));
    QCOMPARE(_records->transaction("t1")->finalStatusResponse->id, std::string("P1"));
}

void TransactionRecordsTest::saveThenLoad_roundTrip()
{
    const Transaction finished = cardTransaction("t1", "P1", 0);
    _records->add(finished);
    _records->setFinalResult("t1", approved(finished, 812));
    _records->add(cardTransaction("t2", "P2", 3));
    _records->save();
    // t2 has no result, yet it counts as stored as well once the file holds it in that state.
    QVERIFY(QTest::qWaitFor([&] { return _records->isStored("t1") && _records->isStored("t2"); }));

    QVERIFY(loadedRecords());
    // The unfinished t2 has to come back as pending, or a restart would lose sight of a running
    // payment.
    QCOMPARE(QString::fromStdString(_records->pending()->transactionId), QStringLiteral("t2"));
    const Transaction* found = _records->newestFinished("P1");
    QVERIFY(found);
    QCOMPARE(found->finalStatusResponse->transactionId, 812);
    QVERIFY(found->finalStatusResponse->status == TransactionStatus::success);
    QCOMPARE(int(_records->where([](const Transaction&) { return true; }).size()), 2);
}

void TransactionRecordsTest::answerText_followsTheResult()
{
    const Transaction transaction = cardTransaction("t1", "P1", 0);
    _records->add(transaction);
    _records->setFinalResult("t1", approved(transaction, 5));
    const std::string first = _records->finalAnswerText(*_records->transaction("t1"));
    QCOMPARE(first, _records->transaction("t1")->finalStatusResponse->toJson().dump());

    // Same transaction, other result: a text kept under the transaction's id alone would still
    // read as the approval.
    _records->setFinalResult("t1", declined(transaction));
    const std::string second = _records->finalAnswerText(*_records->transaction("t1"));
    QVERIFY(second != first);
    QCOMPARE(second, _records->transaction("t1")->finalStatusResponse->toJson().dump());
}

// Runs on a QCoreApplication, which gives the saves their event loop without needing a display.
// The moc output is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TransactionRecordsTest)
#include "TransactionRecordsTest.moc"
