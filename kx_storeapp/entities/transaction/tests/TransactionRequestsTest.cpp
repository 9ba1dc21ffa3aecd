#include "entities/transaction/TransactionStartRequest.h"
#include "entities/transaction/TransactionStatusRequest.h"
#include "entities/transaction/TransactionType.h"

#include "kx_json/kx_json.h"
#include "support/QtTestPrinters.h"

#include <QtTest>

#include <functional>
#include <string>

using kx::json::Json;

using StartEdit = std::function<void(TransactionStartRequest&)>;
using StatusEdit = std::function<void(TransactionStatusRequest&)>;
// QTest::addColumn and QFETCH carry values through Qt's meta-type system, which knows these types
// only after this declaration. It has to stand at global scope, so it cannot move into the unnamed
// namespace below.
Q_DECLARE_METATYPE(TransactionType)
Q_DECLARE_METATYPE(StartEdit)
Q_DECLARE_METATYPE(StatusEdit)

namespace {

Json parse(const QByteArray& text)
{
    return Json::parse(text.toStdString());
}

// Comparing the dumped text makes member order and number form part of each check: 1250 and "1250"
// would differ here.
QByteArray dump(const Json& json)
{
    return QByteArray::fromStdString(json.dump());
}

// Price and cash point hold different values on purpose; the swap row of the equality test would
// change nothing if they were equal.
TransactionStartRequest samplePayment()
{
    return TransactionStartRequest("pos-4711", "6f1c2a40-0123-11f0-8000-0a1b2c3d4e5f", 1250, TransactionType::payment,
                                   3);
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in declaration order. A
// slot and its table are tied together only by the _data suffix, so renaming one without the other
// leaves the test without rows and its QFETCH without data.
class TransactionRequestsTest : public QObject
{
    Q_OBJECT

private slots:
    void transactionType_data();
    void transactionType();

    void startRequest_decodesLeniently_data();
    void startRequest_decodesLeniently();
    void startRequest_valid_data();
    void startRequest_valid();
    void startRequest_textForm();
    void startRequest_equalityCoversAllFields_data();
    void startRequest_equalityCoversAllFields();

    void statusRequest_takesTerminalIdFromCaller();
    void statusRequest_decodesLeniently_data();
    void statusRequest_decodesLeniently();
    void statusRequest_valid_data();
    void statusRequest_valid();
    void statusRequest_textForm();
    void statusRequest_equalityCoversAllFields_data();
    void statusRequest_equalityCoversAllFields();
};

void TransactionRequestsTest::transactionType_data()
{
    // Column names and types must match the QFETCH lines of the test exactly, since both are
    // looked up at run time and not by the compiler.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<TransactionType>("decoded");
    QTest::addColumn<QByteArray>("messageForm");

    QTest::newRow("payment") << QByteArray("payment") << TransactionType::payment
                             << QByteArray("TransactionType.payment");
    QTest::newRow("refund") << QByteArray("refund") << TransactionType::refund << QByteArray("TransactionType.refund");
    QTest::newRow("reprint") << QByteArray("reprint") << TransactionType::reprint
                             << QByteArray("TransactionType.reprint");
    QTest::newRow("empty") << QByteArray("") << TransactionType::unknown << QByteArray("TransactionType.unknown");
    // Matching is exact: neither letter case nor surrounding blanks are forgiven, as this row and
    // the next one show.
    QTest::newRow("upper case") << QByteArray("PAYMENT") << TransactionType::unknown
                                << QByteArray("TransactionType.unknown");
    QTest::newRow("padded") << QByteArray(" refund") << TransactionType::unknown
                            << QByteArray("TransactionType.unknown");
    // This word is not among those the decoder compares with; it reaches the same value through
    // the fallback.
    QTest::newRow("unknown itself") << QByteArray("unknown") << TransactionType::unknown
                                    << QByteArray("TransactionType.unknown");
}

void TransactionRequestsTest::transactionType()
{
    QFETCH(QByteArray, text);
    QFETCH(TransactionType, decoded);
    QFETCH(QByteArray, messageForm);

    const TransactionType type = transactionTypeFromString(text.toStdString());
    QCOMPARE(toString(type), toString(decoded));
    // The line above passes both sides through toString, so a wrong prefix would cancel out there.
    // This one pins the literal text.
    QCOMPARE(QByteArray::fromStdString(toString(type)), messageForm);
    // Going through name() and back must end at the same value. For `unknown` that works because
    // its name matches none of the three known words.
    QCOMPARE(toString(transactionTypeFromString(name(type))), toString(type));
}

void TransactionRequestsTest::startRequest_decodesLeniently_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("complete")
        << QByteArray(
               R"({"id":"pos-1","terminalId":"t1","price":1250,"type":"payment","cashPoint":3,"transactionId":0})")
        << QByteArray(
               R"({"id":"pos-1","terminalId":"t1","price":1250,"type":"payment","cashPoint":3,"transactionId":0})");
    // A member of another version stays, after the known ones.
    QTest::newRow("members reordered, extra member")
        << QByteArray(R"({"extra":true,"type":"refund","price":500,"id":"pos-2","transactionId":77})")
        << QByteArray(
               R"({"id":"pos-2","terminalId":"","price":500,"type":"refund","cashPoint":0,"transactionId":77,"extra":true})");
    QTest::newRow("no type")
        << QByteArray(R"({"id":"pos-1","terminalId":"t1","price":1250})")
        << QByteArray(
               R"({"id":"pos-1","terminalId":"t1","price":1250,"type":"unknown","cashPoint":0,"transactionId":0})");
    QTest::newRow("type not a text")
        << QByteArray(R"({"type":1})")
        << QByteArray(R"({"id":"","terminalId":"","price":0,"type":"unknown","cashPoint":0,"transactionId":0})");
    QTest::newRow("price as text")
        << QByteArray(R"({"price":"1250","type":"payment"})")
        << QByteArray(R"({"id":"","terminalId":"","price":1250,"type":"payment","cashPoint":0,"transactionId":0})");
    QTest::newRow("price fractional")
        << QByteArray(R"({"price":12.5,"type":"payment"})")
        << QByteArray(R"({"id":"","terminalId":"","price":0,"type":"payment","cashPoint":0,"transactionId":0})");
    QTest::newRow("price true")
        << QByteArray(R"({"price":true})")
        << QByteArray(R"({"id":"","terminalId":"","price":0,"type":"unknown","cashPoint":0,"transactionId":0})");
    QTest::newRow("hexadecimal cashPoint")
        << QByteArray(R"({"cashPoint":"0x10"})")
        << QByteArray(R"({"id":"","terminalId":"","price":0,"type":"unknown","cashPoint":16,"transactionId":0})");
    QTest::newRow("id as number")
        << QByteArray(R"({"id":4711,"terminalId":null})")
        << QByteArray(R"({"id":"","terminalId":"","price":0,"type":"unknown","cashPoint":0,"transactionId":0})");
    QTest::newRow("price beyond 64 bits")
        << QByteArray(R"({"price":18446744073709551616})")
        << QByteArray(R"({"id":"","terminalId":"","price":0,"type":"unknown","cashPoint":0,"transactionId":0})");
    QTest::newRow("not an object")
        << QByteArray(R"([{"id":"pos-1"}])")
        << QByteArray(R"({"id":"","terminalId":"","price":0,"type":"unknown","cashPoint":0,"transactionId":0})");
    QTest::newRow("unicode kept unescaped")
        << QByteArray(R"({"id":"Kaffee \u00fc \"1\""})")
        << QByteArray("{\"id\":\"Kaffee \xc3\xbc \\\"1\\\"\",\"terminalId\":\"\",\"price\":0,"
                      "\"type\":\"unknown\",\"cashPoint\":0,\"transactionId\":0}");
}

void TransactionRequestsTest::startRequest_decodesLeniently()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, written);
    QCOMPARE(dump(TransactionStartRequest::fromJson(parse(input)).toJson()), written);
}

// Each type has its own rule. A payment needs an id, a terminal and a price other than 0; a refund
// needs an id and a price above 0; a reprint needs only a cash point above 0.
void TransactionRequestsTest::startRequest_valid_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("expected");

    QTest::newRow("payment") << QByteArray(R"({"id":"a","terminalId":"t","price":1,"type":"payment"})") << true;
    // The sign is free for payments, while the same -500 makes a refund invalid further down.
    QTest::newRow("payment negative price")
        << QByteArray(R"({"id":"a","terminalId":"t","price":-500,"type":"payment"})") << true;
    QTest::newRow("payment price 0") << QByteArray(R"({"id":"a","terminalId":"t","price":0,"type":"payment"})")
                                     << false;
    QTest::newRow("payment without id") << QByteArray(R"({"terminalId":"t","price":1,"type":"payment"})") << false;
    QTest::newRow("payment without terminal") << QByteArray(R"({"id":"a","price":1,"type":"payment"})") << false;
    // No terminal is given here, and the refund is still valid.
    QTest::newRow("refund") << QByteArray(R"({"id":"a","price":500,"type":"refund"})") << true;
    QTest::newRow("refund negative price")
        << QByteArray(R"({"id":"a","terminalId":"t","price":-500,"type":"refund"})") << false;
    QTest::newRow("refund price 0") << QByteArray(R"({"id":"a","price":0,"type":"refund"})") << false;
    QTest::newRow("refund without id") << QByteArray(R"({"terminalId":"t","price":500,"type":"refund"})") << false;
    QTest::newRow("reprint") << QByteArray(R"({"cashPoint":1,"type":"reprint"})") << true;
    // A filled id and terminal do not make up for cash point 0.
    QTest::newRow("reprint cashPoint 0") << QByteArray(R"({"id":"a","terminalId":"t","cashPoint":0,"type":"reprint"})")
                                         << false;
    QTest::newRow("reprint cashPoint negative") << QByteArray(R"({"cashPoint":-1,"type":"reprint"})") << false;
    // Every field that some type asks for is filled, yet without a type no rule applies and the
    // request is refused.
    QTest::newRow("no type") << QByteArray(R"({"id":"a","terminalId":"t","price":1,"cashPoint":1})") << false;
    QTest::newRow("empty object") << QByteArray("{}") << false;
}

void TransactionRequestsTest::startRequest_valid()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, expected);
    // Validity is judged after decoding, so a missing member counts like its default: a payment
    // without "price" would fail just as one with price 0 does.
    QCOMPARE(TransactionStartRequest::fromJson(parse(input)).valid(), expected);
}

void TransactionRequestsTest::startRequest_textForm()
{
    TransactionStartRequest request = samplePayment();
    // Set to a value that no other field holds, so the expected text shows that the right field is
    // printed.
    request.transactionId = 99;
    QCOMPARE(request.toString(), std::string("TransactionStartRequest{id: pos-4711, terminalId: "
                                             "6f1c2a40-0123-11f0-8000-0a1b2c3d4e5f, price: 1250, type: payment, "
                                             "cashPoint: 3, transactionId: 99}"));
}

// Each row but the last changes one field. A field added to the request needs a row here, or a
// comparison that ignores it goes unnoticed.
void TransactionRequestsTest::startRequest_equalityCoversAllFields_data()
{
    QTest::addColumn<StartEdit>("edit");

    QTest::newRow("id") << StartEdit([](TransactionStartRequest& r) { r.id = "pos-4712"; });
    QTest::newRow("terminalId") << StartEdit([](TransactionStartRequest& r) { r.terminalId = "t2"; });
    // Only the sign changes, which catches a comparison or hash that works on the amount without
    // it.
    QTest::newRow("price") << StartEdit([](TransactionStartRequest& r) { r.price = -1250; });
    QTest::newRow("type") << StartEdit([](TransactionStartRequest& r) { r.type = TransactionType::refund; });
    QTest::newRow("cashPoint") << StartEdit([](TransactionStartRequest& r) { r.cashPoint = 4; });
    QTest::newRow("transactionId") << StartEdit([](TransactionStartRequest& r) { r.transactionId = 1; });
    // After the swap the price is 3 and the cash point 1250. The set of values is the same and
    // only their places differ, so a hash that merely adds or XORs the field hashes would not
    // notice.
    QTest::newRow("price and cashPoint swapped")
        << StartEdit([](TransactionStartRequest& r) { std::swap(r.price, r.cashPoint); });
}

void TransactionRequestsTest::startRequest_equalityCoversAllFields()
{
    QFETCH(StartEdit, edit);

    const TransactionStartRequest original = samplePayment();
    // Copying by way of JSON adds a check that the round trip loses no field; otherwise the copy
    // would already differ before the edit.
    TransactionStartRequest copy = TransactionStartRequest::fromJson(original.toJson());
    QVERIFY(copy == original);
    // Equal objects must have equal hashes, or unordered containers could not find them again.
    QCOMPARE(std::hash<TransactionStartRequest>{}(copy), std::hash<TransactionStartRequest>{}(original));

    edit(copy);
    QVERIFY(!(copy == original));
    // Hashes of unequal objects may collide in general. This line expects that they do not for
    // these fixed values, so a changed hash formula could fail here and still be legal.
    QVERIFY(copy.hash() != original.hash());
}

// The second argument of fromJson wins over "terminalId" in the body, so a caller cannot reach
// another terminal through the body. The text "12" also shows the lenient number reading.
void TransactionRequestsTest::statusRequest_takesTerminalIdFromCaller()
{
    const TransactionStatusRequest request = TransactionStatusRequest::fromJson(
        parse(R"({"id":"pos-4711","terminalId":"from-body","type":"payment","transactionId":"12"})"), "from-path");
    QCOMPARE(request.terminalId, std::string("from-path"));
    QCOMPARE(dump(request.toJson()),
             QByteArray(R"({"id":"pos-4711","terminalId":"from-path","type":"payment","transactionId":12})"));
}

void TransactionRequestsTest::statusRequest_decodesLeniently_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("written");

    // The caller's "dev" shows up in every expected text, even when the body is empty or not an
    // object, because it does not come from the JSON.
    QTest::newRow("empty body, as the queue builds it")
        << QByteArray("{}") << QByteArray(R"({"id":"","terminalId":"dev","type":"unknown","transactionId":0})");
    QTest::newRow("type refund") << QByteArray(R"({"type":"refund","id":"x"})")
                                 << QByteArray(R"({"id":"x","terminalId":"dev","type":"refund","transactionId":0})");
    QTest::newRow("odd type") << QByteArray(R"({"type":"Refund","id":"x"})")
                              << QByteArray(R"({"id":"x","terminalId":"dev","type":"unknown","transactionId":0})");
    // A number written with a decimal point is refused even when it is whole: 1.0 gives 0, not 1.
    QTest::newRow("transactionId fractional")
        << QByteArray(R"({"transactionId":1.0})")
        << QByteArray(R"({"id":"","terminalId":"dev","type":"unknown","transactionId":0})");
    QTest::newRow("not an object") << QByteArray(R"("payment")")
                                   << QByteArray(R"({"id":"","terminalId":"dev","type":"unknown","transactionId":0})");
}

void TransactionRequestsTest::statusRequest_decodesLeniently()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, written);
    QCOMPARE(dump(TransactionStatusRequest::fromJson(parse(input), "dev").toJson()), written);
}

// Payment and refund need an id to ask about, a reprint does not. The transaction number is left
// out of every row, so none of the valid ones depends on it.
void TransactionRequestsTest::statusRequest_valid_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("expected");

    QTest::newRow("payment") << QByteArray(R"({"id":"a","type":"payment"})") << true;
    QTest::newRow("payment without id") << QByteArray(R"({"type":"payment"})") << false;
    QTest::newRow("refund") << QByteArray(R"({"id":"a","type":"refund"})") << true;
    QTest::newRow("refund without id") << QByteArray(R"({"id":"","type":"refund"})") << false;
    QTest::newRow("reprint without id") << QByteArray(R"({"id":"","type":"reprint"})") << true;
    QTest::newRow("reprint with id") << QByteArray(R"({"id":"a","type":"reprint"})") << true;
    QTest::newRow("no type") << QByteArray(R"({"id":"a"})") << false;
}

void TransactionRequestsTest::statusRequest_valid()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, expected);
    // The terminal is the same for all rows, which leaves id and type to decide the result.
    QCOMPARE(TransactionStatusRequest::fromJson(parse(input), "t1").valid(), expected);
}

void TransactionRequestsTest::statusRequest_textForm()
{
    const TransactionStatusRequest request("pos-4711", "t1", TransactionType::reprint, 42);
    QCOMPARE(request.toString(),
             std::string("TransactionStatusRequest{id: pos-4711, terminalId: t1, type: reprint, transactionId: 42}"));
}

void TransactionRequestsTest::statusRequest_equalityCoversAllFields_data()
{
    QTest::addColumn<StatusEdit>("edit");

    QTest::newRow("id") << StatusEdit([](TransactionStatusRequest& r) { r.id = "other"; });
    QTest::newRow("terminalId") << StatusEdit([](TransactionStatusRequest& r) { r.terminalId = "t2"; });
    QTest::newRow("type") << StatusEdit([](TransactionStatusRequest& r) { r.type = TransactionType::refund; });
    QTest::newRow("transactionId") << StatusEdit([](TransactionStatusRequest& r) { r.transactionId = 7; });
}

void TransactionRequestsTest::statusRequest_equalityCoversAllFields()
{
    QFETCH(StatusEdit, edit);

    const TransactionStatusRequest original("pos-4711", "t1", TransactionType::payment, 0);
    // The terminal has to be handed over separately, since fromJson does not take it from the
    // JSON; any other value would make the copy unequal before the edit.
    TransactionStatusRequest copy = TransactionStatusRequest::fromJson(original.toJson(), original.terminalId);
    QVERIFY(copy == original);
    QCOMPARE(std::hash<TransactionStatusRequest>{}(copy), std::hash<TransactionStatusRequest>{}(original));

    edit(copy);
    QVERIFY(!(copy == original));
    QVERIFY(copy.hash() != original.hash());
}

// Provides a main() with a QCoreApplication, so the tests run without a display. The .moc file has
// to be included after the class, because it holds the meta-object code of a class that no header
// declares.
QTEST_GUILESS_MAIN(TransactionRequestsTest)
#include "TransactionRequestsTest.moc"
