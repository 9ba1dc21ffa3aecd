/*
 * Checks the JSON form, lenient decoding, ordering and equality of Transaction, mostly by
 * comparing compact JSON dumps byte for byte. The helpers build one finished card transaction and
 * the exact text expected for it, while stored() turns fragments of JSON members into minimal
 * records for the table-driven tests. initTestCase() runs before the other slots and settles the
 * time zone, on which the expected local times rest. Each slot ending in _data fills a table, and
 * the slot of the same name then runs once per row. The tests share only constants and that zone,
 * so they don't depend on one another's results.
 */
#include "entities/transaction/Transaction.h"
#include "entities/transaction/TransactionStatusRequest.h"

#include "kx_json/kx_json.h"
#include "support/QtTestPrinters.h"

#include <QtTest>

#include <ctime>
#include <set>
#include <string>
#include <vector>

using kx::json::Json;

namespace {

// Two dumps are equal only if the members also come in the same order, so tests using this fix the
// written order as well as the values.
QByteArray dump(const Json& json)
{
    return QByteArray::fromStdString(json.dump());
}

Json parse(const QByteArray& text)
{
    return Json::parse(text.toStdString());
}

// Members not set here keep their defaults, which show up in the expected JSON: com "LAN",
// comSpeed 9600, comStop 1, port 22000, typ 0, kasseNr 1.
EcTerminal counterTerminal()
{
    EcTerminal terminal;
    terminal.terminalId = "6f1c2a40-0123-11f0-8000-0a1b2c3d4e5f";
    terminal.name = "Theke 1";
    terminal.ip = "192.168.1.40";
    // Has to be non-empty: the tests that look for the password's absence from the file form and
    // from toString() would otherwise prove nothing.
    terminal.password = "000000";
    terminal.kasseDruck = true;
    return terminal;
}

TransactionStartRequest payment()
{
    // 1250 belongs to the "12,50 €" of the receipt text below: the price is a whole number of
    // cents. The request's own transactionId is not given and appears as 0 in the JSON.
    return TransactionStartRequest("pos-4711", "6f1c2a40-0123-11f0-8000-0a1b2c3d4e5f", 1250, TransactionType::payment,
                                   1);
}

Transaction finishedCardTransaction()
{
    // Built from an empty status request, so the response has an empty id although the start
    // request is "pos-4711". The 815 is the response's transactionId, separate from the long text
    // that identifies the Transaction.
    TransactionStatusResponse result = TransactionStatusResponse::success(TransactionStatusRequest(), 815);
    result.kasseDruck = true;
    // The line break and the euro sign exercise the writer: the first must come out as an escape,
    // the second as plain UTF-8 bytes.
    result.drucktext = "Kundenbeleg\nBetrag: 12,50 \u20ac";
    return Transaction("8d3c1f20-00a1-11f0-9c2b-0a1b2c3d4e5f", QDateTime(QDate(2025, 3, 14), QTime(9, 5, 7, 250)),
                       counterTerminal(), std::nullopt, payment(), result);
}

// Inside the raw strings \n is a backslash and an n, just as JSON writes a line break. The euro
// sign sits in an ordinary literal because raw strings don't process \x escapes. The password is
// empty here although counterTerminal() sets one.
const QByteArray finishedCardTransactionJson =
    R"({"transactionId":"8d3c1f20-00a1-11f0-9c2b-0a1b2c3d4e5f","timeCreated":"2025-03-14T09:05:07.250",)"
    R"("startRequest":{"id":"pos-4711","terminalId":"6f1c2a40-0123-11f0-8000-0a1b2c3d4e5f","price":1250,)"
    R"("type":"payment","cashPoint":1,"transactionId":0},)"
    R"("terminal":{"terminalId":"6f1c2a40-0123-11f0-8000-0a1b2c3d4e5f","name":"Theke 1","com":"LAN",)"
    R"("comSpeed":9600,"comStop":1,"ip":"192.168.1.40","port":22000,"typ":0,"password":"","kasseNr":1,)"
    R"("kasseDruck":true},"cashGuardDevice":null,)"
    R"("finalStatusResponse":{"id":"","status":"success","transactionId":815,"message":"","kasseDruck":true,)"
    R"("canPrint":true,"drucktext":"Kundenbeleg\nBetrag: 12,50 )"
    "\xe2\x82\xac"
    R"(","drucktext2":"","haendlerbeleg":""}})";

// A stored transaction with the given members spliced in after the identifier and the time.
QByteArray stored(const QByteArray& members)
{
    QByteArray json = R"({"transactionId":"tx-1","timeCreated":"2025-03-14T09:05:07.250")";
    // The comma is added only when something follows it, as a trailing comma is not valid JSON.
    // With no members the result is an object holding just transactionId and timeCreated.
    if (!members.isEmpty())
        json += ',' + members;
    return json + '}';
}

// The terminalId "dev" differs from both "t1" and "cg1" below, so a deviceId() taken from the
// request instead of the device would be noticed. cashPoint and transactionId are left out: a
// request is valid without them.
const QByteArray validRequest = R"("startRequest":{"id":"pos-1","terminalId":"dev","price":100,"type":"payment"})";
// The least a valid terminal needs in these tests; the table in validityAndDevice_data() takes the
// ip away to make it invalid.
const QByteArray validTerminal = R"("terminal":{"terminalId":"t1","ip":"10.0.0.5"})";
const QByteArray validDevice = R"("cashGuardDevice":{"id":"cg1","name":"Kasse","cId":"42"})";

Transaction at(const char* id, const QDateTime& time)
{
    // With neither device nor final response and an empty request, such transactions differ in
    // identifier and time alone, the two things the order looks at.
    return Transaction(id, time, std::nullopt, std::nullopt, TransactionStartRequest());
}

} // namespace

// Qt Test finds the tests as private slots and runs them in the order declared. A slot ending in
// _data isn't a test itself: it is called just before its namesake. Q_OBJECT in a .cpp file is why
// the generated .moc is included at the end.
class TransactionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void toJson_finishedCardTransaction();
    void toJson_pendingCashTransaction_leavesOutFinalResponse();
    void fromJson_roundTrip();
    void fromEmptyObject_isTheEmptyTransaction();
    void timeCreated_data();
    void timeCreated();
    void timeCreated_unreadable_isMomentOfDecoding_data();
    void timeCreated_unreadable_isMomentOfDecoding();
    void members_decodeLeniently_data();
    void members_decodeLeniently();
    void validityAndDevice_data();
    void validityAndDevice();
    void order_newestFirstThenById();
    void equality_byTransactionIdAlone();
    void toString_leavesPasswordOut();
};

void TransactionTest::initTestCase()
{
    // A zone with summer time makes the local-time conversions below mean something.
#ifdef Q_OS_WIN
    // Windows takes the zone from the system, not from TZ (the C runtime would read "Europe/Berlin" as
    // UTC): the test's Wine is started with TZ set, and the variable is dropped here.
    qunsetenv("TZ");
    // Makes the C runtime work out its zone again now that the variable is gone.
    _tzset();
    // Wine names it after another city of the same rules: the offsets are what counts.
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // One date on each side of the change to summer time: one hour ahead of UTC in January, two in
    // July. If either differs, initTestCase() fails and Qt Test runs none of the other tests,
    // instead of reporting many wrong times.
    QCOMPARE(zone.offsetFromUtc(QDateTime(QDate(2025, 1, 14), QTime(9, 0), Qt::UTC)), 3600);
    QCOMPARE(zone.offsetFromUtc(QDateTime(QDate(2025, 7, 14), QTime(9, 0), Qt::UTC)), 7200);
#else
    // Set before any test converts a time; tzset() then makes the C library take the new value.
    qputenv("TZ", "Europe/Berlin");
    tzset();
#endif
}

void TransactionTest::toJson_finishedCardTransaction()
{
    const Transaction transaction = finishedCardTransaction();
    QCOMPARE(dump(transaction.toJson()), finishedCardTransactionJson);
    // The file form drops the password; the transaction's own copy keeps it for easyZVT.
    QCOMPARE(transaction.terminal->password, std::string("000000"));
    // A transaction is pending exactly as long as it has no final response; this one has.
    QVERIFY(!transaction.pending());
}

void TransactionTest::toJson_pendingCashTransaction_leavesOutFinalResponse()
{
    // The counterpart of the card fixture: a cash device instead of a terminal, a refund, a
    // non-zero transactionId in the request and no final response. The last millisecond of a day
    // would expose any rounding up of the time.
    const Transaction transaction("tx-2", QDateTime(QDate(2025, 7, 1), QTime(23, 59, 59, 999)), std::nullopt,
                                  CashGuardDevice("cg1", "Kasse", "42"),
                                  TransactionStartRequest("pos-9", "cg1", 900, TransactionType::refund, 2, 815));
    QVERIFY(transaction.pending());
    // Absent parts are written in two ways: a missing terminal or device stays as null, whereas a
    // missing final response loses its key altogether.
    QCOMPARE(dump(transaction.toJson()),
             QByteArray(R"({"transactionId":"tx-2","timeCreated":"2025-07-01T23:59:59.999",)"
                        R"("startRequest":{"id":"pos-9","terminalId":"cg1","price":900,"type":"refund",)"
                        R"("cashPoint":2,"transactionId":815},"terminal":null,)"
                        R"("cashGuardDevice":{"id":"cg1","name":"Kasse","cId":"42"}})"));

    const Transaction reread = Transaction::fromJson(transaction.toJson());
    QVERIFY(reread.pending());
    // Compared through the dumps because == looks at the transactionId alone and would miss any
    // other member lost on the way.
    QCOMPARE(dump(reread.toJson()), dump(transaction.toJson()));
}

void TransactionTest::fromJson_roundTrip()
{
    const Transaction reread = Transaction::fromJson(parse(finishedCardTransactionJson));
    // Starting from the text rather than from the fixture allows an exact comparison: the password
    // is already empty there, so decoding and writing again must change nothing.
    QCOMPARE(dump(reread.toJson()), finishedCardTransactionJson);
    QCOMPARE(reread.timeCreated, QDateTime(QDate(2025, 3, 14), QTime(9, 5, 7, 250)));
    QVERIFY(reread.terminal.has_value());
    QVERIFY(!reread.cashGuardDevice.has_value());
    // Compared by name, so a failure shows readable words rather than bare enum values.
    QCOMPARE(toString(reread.finalStatusResponse->status), toString(TransactionStatus::success));
    QCOMPARE(reread.finalStatusResponse->transactionId, 815);
}

void TransactionTest::fromEmptyObject_isTheEmptyTransaction()
{
    // The decoder takes the current time when none is stored. That moment can't be known exactly,
    // so it is enclosed between a reading before and one after.
    const QDateTime before = QDateTime::currentDateTime();
    const Transaction empty = Transaction::fromJson(Json::object());
    const QDateTime after = QDateTime::currentDateTime();

    QCOMPARE(empty.transactionId, std::string());
    QVERIFY(before <= empty.timeCreated && empty.timeCreated <= after);
    QVERIFY(!empty.terminal && !empty.cashGuardDevice);
    QCOMPARE(dump(empty.startRequest.toJson()), dump(TransactionStartRequest().toJson()));
    QVERIFY(empty.pending());
    QVERIFY(!empty.valid());
    QCOMPARE(empty.deviceId(), std::string());

    const Json written = empty.toJson();
    QVERIFY(!written.contains("finalStatusResponse"));
    QVERIFY(written.at("terminal").is_null());
    QVERIFY(written.at("cashGuardDevice").is_null());
    // Holds although the two were created at different moments, because both have an empty
    // transactionId and equality looks at nothing else.
    QVERIFY(Transaction() == empty);
}

void TransactionTest::timeCreated_data()
{
    QTest::addColumn<QByteArray>("storedTime");
    QTest::addColumn<QByteArray>("written");

    // Microseconds are beyond QDateTime and are dropped.
    QTest::newRow("microseconds") << QByteArray("2025-03-14T09:05:07.250871") << QByteArray("2025-03-14T09:05:07.250");
    // Shows that digits are cut and not rounded: rounding .999999 up would carry this time into
    // the next year.
    QTest::newRow("microseconds near the next second")
        << QByteArray("2025-12-31T23:59:59.999999") << QByteArray("2025-12-31T23:59:59.999");
    // The zone must still be recognised after the surplus digits: 09:05 UTC in January is 10:05
    // local time.
    QTest::newRow("microseconds with zone")
        << QByteArray("2025-01-14T09:05:07.250871Z") << QByteArray("2025-01-14T10:05:07.250");
    QTest::newRow("milliseconds") << QByteArray("2025-03-14T09:05:07.250") << QByteArray("2025-03-14T09:05:07.250");
    // Three digits are written whatever was stored: no fraction becomes .000, and .5 becomes .500
    // rather than .005.
    QTest::newRow("no fraction") << QByteArray("2025-03-14T09:05:07") << QByteArray("2025-03-14T09:05:07.000");
    QTest::newRow("tenths") << QByteArray("2025-03-14T09:05:07.5") << QByteArray("2025-03-14T09:05:07.500");
    QTest::newRow("space separator") << QByteArray("2025-03-14 09:05:07.007") << QByteArray("2025-03-14T09:05:07.007");
    // Without a time of day the result is midnight in local time.
    QTest::newRow("date only") << QByteArray("2025-03-14") << QByteArray("2025-03-14T00:00:00.000");
    QTest::newRow("utc in winter") << QByteArray("2025-01-14T09:05:07.250Z") << QByteArray("2025-01-14T10:05:07.250");
    QTest::newRow("utc in summer") << QByteArray("2025-07-14T09:05:07.250Z") << QByteArray("2025-07-14T11:05:07.250");
    // 09:05 at +05:00 is 04:05 UTC, and summer time adds two hours: 06:05.
    QTest::newRow("offset") << QByteArray("2025-07-14T09:05:07.250+05:00") << QByteArray("2025-07-14T06:05:07.250");
    QTest::newRow("year start") << QByteArray("2026-01-01T00:00:00.001") << QByteArray("2026-01-01T00:00:00.001");
}

void TransactionTest::timeCreated()
{
    QFETCH(QByteArray, storedTime);
    QFETCH(QByteArray, written);

    Json json = parse(stored({}));
    // This table holds bare text, which the assignment turns into a JSON string replacing the time
    // from stored(). The table of unreadable times holds raw JSON instead, quotes included, since
    // it also needs numbers, null and objects.
    json["timeCreated"] = storedTime.toStdString();
    const Json rewritten = Transaction::fromJson(json).toJson();
    QCOMPARE(QByteArray::fromStdString(rewritten.at("timeCreated").get<std::string>()), written);
}

void TransactionTest::timeCreated_unreadable_isMomentOfDecoding_data()
{
    QTest::addColumn<QByteArray>("storedTime");

    // The number would stand for 09:05:07.250 UTC on 14 March 2025, but only text is read as a
    // time; a number counts as unreadable.
    QTest::newRow("milliseconds since the epoch") << QByteArray("1741943107250");
    QTest::newRow("text") << QByteArray(R"("yesterday")");
    QTest::newRow("impossible date") << QByteArray(R"("2025-02-30T09:05:07")");
    // Well-formed, but one hour behind UTC: in UTC this is already the year 10000, in local time
    // 01:59:59 on its first day. Five digits don't fit the written form.
    QTest::newRow("past year 9999 in local time") << QByteArray(R"("9999-12-31T23:59:59.000-01:00")");
    QTest::newRow("null") << QByteArray("null");
    QTest::newRow("object") << QByteArray(R"({"t":1})");
}

void TransactionTest::timeCreated_unreadable_isMomentOfDecoding()
{
    QFETCH(QByteArray, storedTime);

    const QDateTime before = QDateTime::currentDateTime();
    // The row's value goes in as raw JSON, so each row has to bring its own quotes where it means
    // a text.
    const Transaction transaction =
        Transaction::fromJson(parse(R"({"transactionId":"tx-1","timeCreated":)" + storedTime + '}'));
    const QDateTime after = QDateTime::currentDateTime();
    QVERIFY(before <= transaction.timeCreated && transaction.timeCreated <= after);
}

void TransactionTest::members_decodeLeniently_data()
{
    QTest::addColumn<QByteArray>("members");
    QTest::addColumn<QByteArray>("key");
    // The member as written again; empty when the key must be left out.
    QTest::addColumn<QByteArray>("written");

    // stored() has already written a transactionId, so the key occurs twice and the later one
    // counts. The 5 is not converted to "5" but gives an empty identifier.
    QTest::newRow("transactionId not a text")
        << QByteArray(R"("transactionId":5)") << QByteArray("transactionId") << QByteArray(R"("")");
    QTest::newRow("terminal null") << QByteArray(R"("terminal":null)") << QByteArray("terminal") << QByteArray("null");
    QTest::newRow("terminal not an object")
        << QByteArray(R"("terminal":"t1")") << QByteArray("terminal") << QByteArray("null");
    // An empty object still counts as a terminal and is filled with defaults, unlike null or a
    // text, which leave the transaction without one.
    QTest::newRow("terminal empty object")
        << QByteArray(R"("terminal":{})") << QByteArray("terminal")
        << QByteArray(R"({"terminalId":"","name":"","com":"LAN","comSpeed":9600,"comStop":1,"ip":"","port":22000,)"
                      R"("typ":0,"password":"","kasseNr":1,"kasseDruck":false})");
    // Besides the password, the stored typ 7 isn't kept either: it comes back as 0.
    QTest::newRow("terminal password never written back")
        << QByteArray(R"("terminal":{"terminalId":"t1","password":"4711","typ":7})") << QByteArray("terminal")
        << QByteArray(R"({"terminalId":"t1","name":"","com":"LAN","comSpeed":9600,"comStop":1,"ip":"","port":22000,)"
                      R"("typ":0,"password":"","kasseNr":1,"kasseDruck":false})");
    QTest::newRow("device not an object")
        << QByteArray(R"("cashGuardDevice":[1])") << QByteArray("cashGuardDevice") << QByteArray("null");
    QTest::newRow("device empty object") << QByteArray(R"("cashGuardDevice":{})") << QByteArray("cashGuardDevice")
                                         << QByteArray(R"({"id":"","name":"","cId":""})");
    // This row and the next two expect the same result: missing, null or of the wrong type, the
    // start request becomes the empty one with type "unknown" and price 0. It is never written as
    // null, unlike the devices.
    QTest::newRow("startRequest missing")
        << QByteArray() << QByteArray("startRequest")
        << QByteArray(R"({"id":"","terminalId":"","price":0,"type":"unknown","cashPoint":0,"transactionId":0})");
    QTest::newRow("startRequest null")
        << QByteArray(R"("startRequest":null)") << QByteArray("startRequest")
        << QByteArray(R"({"id":"","terminalId":"","price":0,"type":"unknown","cashPoint":0,"transactionId":0})");
    QTest::newRow("startRequest not an object")
        << QByteArray(R"("startRequest":"payment")") << QByteArray("startRequest")
        << QByteArray(R"({"id":"","terminalId":"","price":0,"type":"unknown","cashPoint":0,"transactionId":0})");
    QTest::newRow("final response missing") << QByteArray() << QByteArray("finalStatusResponse") << QByteArray();
    QTest::newRow("final response null") << QByteArray(R"("finalStatusResponse":null)")
                                         << QByteArray("finalStatusResponse") << QByteArray();
    QTest::newRow("final response not an object")
        << QByteArray(R"("finalStatusResponse":"success")") << QByteArray("finalStatusResponse") << QByteArray();
    // An unknown status becomes "error" instead of discarding the response. The transaction
    // therefore counts as finished, and the other stored members, even the transactionId -1, are
    // kept.
    QTest::newRow("final response with unknown status")
        << QByteArray(R"("finalStatusResponse":{"id":"pos-1","status":"cancelled","transactionId":-1})")
        << QByteArray("finalStatusResponse")
        << QByteArray(R"({"id":"pos-1","status":"error","transactionId":-1,"message":"","kasseDruck":false,)"
                      R"("canPrint":true,"drucktext":"","drucktext2":"","haendlerbeleg":""})");
}

void TransactionTest::members_decodeLeniently()
{
    QFETCH(QByteArray, members);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, written);

    const Transaction transaction = Transaction::fromJson(parse(stored(members)));
    const Json json = transaction.toJson();
    // Checked for every row: the key is written exactly when the transaction is no longer pending,
    // whichever member the row is about.
    QCOMPARE(transaction.pending(), !json.contains("finalStatusResponse"));
    if (written.isEmpty()) {
        QVERIFY(!json.contains(key.toStdString()));
        return;
    }
    QCOMPARE(dump(json.at(key.toStdString())), written);
}

void TransactionTest::validityAndDevice_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QByteArray>("deviceId");

    QTest::newRow("card") << stored(validRequest + ',' + validTerminal) << true << QByteArray("t1");
    QTest::newRow("cash") << stored(validRequest + ',' + validDevice) << true << QByteArray("cg1");
    QTest::newRow("no device") << stored(validRequest) << false << QByteArray();
    // Without an ip the terminal is invalid, yet deviceId() still names it: the identifier doesn't
    // depend on validity.
    QTest::newRow("terminal invalid") << stored(validRequest + R"(,"terminal":{"terminalId":"t1","ip":""})") << false
                                      << QByteArray("t1");
    QTest::newRow("device invalid") << stored(validRequest +
                                              R"(,"cashGuardDevice":{"id":"cg1","name":"Kasse","cId":""})")
                                    << false << QByteArray("cg1");
    // Put together by hand because stored() always adds a transactionId.
    QTest::newRow("no transactionId") << QByteArray("{" + validRequest + ',' + validTerminal + "}") << false
                                      << QByteArray("t1");
    // A price of 0 makes the request invalid, and with it the transaction, although the terminal
    // is fine.
    QTest::newRow("start request invalid")
        << stored(R"("startRequest":{"id":"pos-1","terminalId":"dev","price":0,"type":"payment"},)" + validTerminal)
        << false << QByteArray("t1");
    // This terminal has no ip and is invalid. The valid cash device doesn't make up for it,
    // because a terminal takes precedence whenever there is one.
    QTest::newRow("both devices, the terminal decides")
        << stored(validRequest + R"(,"terminal":{"terminalId":"t1"},)" + validDevice) << false << QByteArray("t1");
    // The reverse case: the cash device lacks name and cId, but isn't looked at beside a valid
    // terminal.
    QTest::newRow("both devices, terminal valid")
        << stored(validRequest + ',' + validTerminal + R"(,"cashGuardDevice":{"id":"cg1"})") << true
        << QByteArray("t1");
}

void TransactionTest::validityAndDevice()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, valid);
    QFETCH(QByteArray, deviceId);

    const Transaction transaction = Transaction::fromJson(parse(json));
    QCOMPARE(transaction.valid(), valid);
    QCOMPARE(QByteArray::fromStdString(transaction.deviceId()), deviceId);
}

void TransactionTest::order_newestFirstThenById()
{
    const QDateTime noon(QDate(2025, 3, 14), QTime(12, 0));
    std::set<Transaction> ordered;
    // Inserted out of order on purpose, so that the sequence read back can only come from the
    // comparison.
    for (const Transaction& transaction : {at("c", noon.addMSecs(-1)), at("b", noon), at("z", noon.addSecs(60)),
                                           at("a", noon), at("y", noon.addDays(-1))})
        ordered.insert(transaction);

    std::vector<std::string> ids;
    for (const Transaction& transaction : ordered)
        ids.push_back(transaction.transactionId);
    // "z" is a minute after noon and comes first. "a" and "b" share noon and go by identifier,
    // then "c" follows, one millisecond earlier, and "y", a day earlier.
    QCOMPARE(ids, (std::vector<std::string>{"z", "a", "b", "c", "y"}));

    // An element equal in the order stays; the newcomer is dropped.
    Transaction duplicate = at("a", noon);
    duplicate.startRequest.id = "newcomer";
    // The changed start request doesn't make it a different element: identifier and time are the
    // same, so the set refuses it.
    QVERIFY(!ordered.insert(duplicate).second);
    QCOMPARE(ordered.find(duplicate)->startRequest.id, std::string());

    const Transaction older = at("a", noon.addSecs(-1));
    const Transaction newer = at("b", noon);
    // A negative result means "comes first", which here is the newer one. Time outweighs the
    // identifier: "b" precedes "a" because it is a second later.
    QVERIFY(newer.compareTo(older) < 0);
    QVERIFY(older.compareTo(newer) > 0);
    QCOMPARE(newer.compareTo(at("b", noon)), 0);
}

void TransactionTest::equality_byTransactionIdAlone()
{
    const Transaction first = finishedCardTransaction();
    Transaction other = Transaction::fromJson(first.toJson());
    // Time, final response and terminal are all changed or removed, so only the transactionId is
    // left to make the two equal.
    other.timeCreated = other.timeCreated.addDays(1);
    other.finalStatusResponse.reset();
    other.terminal.reset();
    QVERIFY(first == other);
    // Equal objects must have equal hashes, or an unordered container could hold the same
    // transaction twice.
    QCOMPARE(std::hash<Transaction>{}(first), std::hash<Transaction>{}(other));

    other.transactionId = "8d3c1f20-00a1-11f0-9c2b-0a1b2c3d4e60";
    QVERIFY(!(first == other));
}

void TransactionTest::toString_leavesPasswordOut()
{
    const Transaction transaction = finishedCardTransaction();
    // The terminal shows up only through its deviceId, which keeps its password out of the logs.
    // The receipt text is left out too. The exact comparison makes any newly printed member fail
    // here.
    QCOMPARE(transaction.toString(),
             std::string("Transaction{transactionId: 8d3c1f20-00a1-11f0-9c2b-0a1b2c3d4e5f, timeCreated: "
                         "2025-03-14T09:05:07.250, deviceId: 6f1c2a40-0123-11f0-8000-0a1b2c3d4e5f, startRequest: "
                         "TransactionStartRequest{id: pos-4711, terminalId: 6f1c2a40-0123-11f0-8000-0a1b2c3d4e5f, "
                         "price: 1250, type: payment, cashPoint: 1, transactionId: 0}, finalStatusResponse: "
                         "TransactionStatusResponse{id: , status: success, transactionId: 815, message: }}"));
}

// Runs with a QCoreApplication only, so no display is needed.
QTEST_GUILESS_MAIN(TransactionTest)
#include "TransactionTest.moc"
