#include "entities/transaction/TransactionStartResponse.h"
#include "entities/transaction/TransactionStatus.h"
#include "entities/transaction/TransactionStatusRequest.h"
#include "entities/transaction/TransactionStatusResponse.h"

#include "kx_json/kx_json.h"
#include "support/QtTestPrinters.h"

#include <QtTest>

#include <string>

using kx::json::Json;

// Needed for the "decoded" column; the other columns use bool, int and QByteArray, which Qt's
// meta-type system knows already.
Q_DECLARE_METATYPE(TransactionStatus)

namespace {

QByteArray dump(const Json& json)
{
    return QByteArray::fromStdString(json.dump());
}

// Shared by several tests, which is harmless as long as it stays const: the answers take over its
// id, and no test can change it for the next one.
const TransactionStatusRequest posQuery("pos-4711", "t1", TransactionType::payment);

} // namespace

class TransactionResponsesTest : public QObject
{
    Q_OBJECT

private slots:
    void transactionStatus_data();
    void transactionStatus();

    void startResponse_forms_data();
    void startResponse_forms();
    void startResponse_equalByIdAlone();

    void statusResponse_constructors_data();
    void statusResponse_constructors();
    void statusResponse_withNewStatusRequest_copiesAllButId();
    void statusResponse_decodesLeniently_data();
    void statusResponse_decodesLeniently();
    void statusResponse_equalByIdAlone();
};

void TransactionResponsesTest::transactionStatus_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<TransactionStatus>("decoded");
    QTest::addColumn<QByteArray>("messageForm");

    QTest::newRow("pending") << QByteArray("pending") << TransactionStatus::pending
                             << QByteArray("TransactionStatus.pending");
    QTest::newRow("success") << QByteArray("success") << TransactionStatus::success
                             << QByteArray("TransactionStatus.success");
    QTest::newRow("cancel") << QByteArray("cancel") << TransactionStatus::cancel
                            << QByteArray("TransactionStatus.cancel");
    QTest::newRow("error") << QByteArray("error") << TransactionStatus::error << QByteArray("TransactionStatus.error");
    // The accepted word is "cancel". This close variant is not recognised and ends as an error, so
    // a change of spelling on the writing side would turn cancellations into errors.
    QTest::newRow("cancelled") << QByteArray("cancelled") << TransactionStatus::error
                               << QByteArray("TransactionStatus.error");
    QTest::newRow("empty") << QByteArray("") << TransactionStatus::error << QByteArray("TransactionStatus.error");
}

void TransactionResponsesTest::transactionStatus()
{
    QFETCH(QByteArray, text);
    QFETCH(TransactionStatus, decoded);
    QFETCH(QByteArray, messageForm);

    const TransactionStatus status = transactionStatusFromString(text.toStdString());
    QCOMPARE(toString(status), toString(decoded));
    // Pins the literal text, which the comparison above cannot do because both of its sides come
    // from toString.
    QCOMPARE(QByteArray::fromStdString(toString(status)), messageForm);
    QCOMPARE(toString(transactionStatusFromString(name(status))), toString(status));
}

// The flag picks the factory function in the test, and the other two columns hold what it must
// produce. "message" is written even when it is empty, so readers can rely on finding the member.
void TransactionResponsesTest::startResponse_forms_data()
{
    QTest::addColumn<bool>("success");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("success") << true << QByteArray(R"({"id":"pos-4711","status":"success","message":""})")
                             << QByteArray("TransactionStartResponse{id: pos-4711, status: success, message: }");
    QTest::newRow("error")
        << false
        << QByteArray(R"({"id":"pos-4711","status":"error","message":"Terminal not found. Please create one."})")
        << QByteArray("TransactionStartResponse{id: pos-4711, status: error, message: Terminal not "
                      "found. Please create one.}");
}

void TransactionResponsesTest::startResponse_forms()
{
    QFETCH(bool, success);
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, text);

    // The message is repeated word for word in the "error" row of the table; the two have to be
    // changed together.
    const TransactionStartResponse response =
        success ? TransactionStartResponse::success("pos-4711")
                : TransactionStartResponse::error("pos-4711", "Terminal not found. Please create one.");
    QCOMPARE(toString(response.status),
             toString(success ? TransactionStartStatus::success : TransactionStartStatus::error));
    QCOMPARE(dump(response.toJson()), json);
    QCOMPARE(QByteArray::fromStdString(response.toString()), text);
}

// A queued and a refused answer differ in status and message but still count as equal and share a
// hash. In a set or as map keys, they would therefore take the same place.
void TransactionResponsesTest::startResponse_equalByIdAlone()
{
    const TransactionStartResponse queued = TransactionStartResponse::success("pos-4711");
    const TransactionStartResponse refused = TransactionStartResponse::error("pos-4711", "no");
    QVERIFY(queued == refused);
    QCOMPARE(std::hash<TransactionStartResponse>{}(queued), std::hash<TransactionStartResponse>{}(refused));
    // The counterpart with another id rules out an equality that is simply true for everything.
    QVERIFY(!(queued == TransactionStartResponse::success("pos-4712")));
    QCOMPARE(toString(TransactionStartStatus::error), std::string("TransactionStartStatus.error"));
}

// "kind" chooses the factory function: 0 is pending, 1 is success and any other value is error.
// The text form names only id, status, number and message; the print flags and receipt texts
// appear in the JSON alone.
void TransactionResponsesTest::statusResponse_constructors_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("text");

    // The two neighbouring raw strings are joined by the compiler into one JSON text, so no blank
    // or line break gets between the members.
    QTest::newRow("pending")
        << 0
        << QByteArray(R"({"id":"pos-4711","status":"pending","transactionId":0,"message":"","kasseDruck":false,)"
                      R"("canPrint":true,"drucktext":"","drucktext2":"","haendlerbeleg":""})")
        << QByteArray("TransactionStatusResponse{id: pos-4711, status: pending, transactionId: 0, message: }");
    QTest::newRow("success")
        << 1
        << QByteArray(R"({"id":"pos-4711","status":"success","transactionId":815,"message":"","kasseDruck":false,)"
                      R"("canPrint":true,"drucktext":"","drucktext2":"","haendlerbeleg":""})")
        << QByteArray("TransactionStatusResponse{id: pos-4711, status: success, transactionId: 815, message: }");
    // The number -1 has to pass through writing and reading with its sign.
    QTest::newRow("error")
        << 2
        << QByteArray(R"({"id":"pos-4711","status":"error","transactionId":-1,"message":"Canceled by MORVA App",)"
                      R"("kasseDruck":false,"canPrint":true,"drucktext":"","drucktext2":"","haendlerbeleg":""})")
        << QByteArray("TransactionStatusResponse{id: pos-4711, status: error, transactionId: -1, message: Canceled "
                      "by MORVA App}");
}

void TransactionResponsesTest::statusResponse_constructors()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, text);

    const TransactionStatusResponse response =
        kind == 0   ? TransactionStatusResponse::pending(posQuery)
        : kind == 1 ? TransactionStatusResponse::success(posQuery, 815)
                    : TransactionStatusResponse::error(posQuery, -1, "Canceled by MORVA App");
    QCOMPARE(dump(response.toJson()), json);
    QCOMPARE(QByteArray::fromStdString(response.toString()), text);
    // Decoding the written form and writing it again must give the same text, so nothing that
    // toJson emits is lost or altered by fromJson.
    QCOMPARE(dump(TransactionStatusResponse::fromJson(response.toJson()).toJson()), json);
}

void TransactionResponsesTest::statusResponse_withNewStatusRequest_copiesAllButId()
{
    // A stored final result as the card path leaves it: answered for an internal request (id "").
    TransactionStatusResponse stored = TransactionStatusResponse::success(TransactionStatusRequest(), 815);
    // Each field from here on gets a value other than its default, for example false for canPrint,
    // which starts as true. A field that the copy forgot would fall back to its default and show
    // up in the comparison.
    stored.message = "Zahlung erfolgt";
    stored.kasseDruck = true;
    stored.canPrint = false;
    stored.drucktext = "Kundenbeleg\nBetrag 12,50 EUR";
    stored.drucktext2 = "zweiter";
    stored.haendlerbeleg = "H\u00e4ndlerbeleg";

    const TransactionStatusResponse answer = stored.withNewStatusRequest(posQuery);
    QCOMPARE(answer.id, std::string("pos-4711"));
    // The stored result keeps its own id, so the same one can answer further requests.
    QCOMPARE(stored.id, std::string());

    // The expectation is built from the stored result with only the id replaced. A field added to
    // toJson later is compared without touching these lines, but it proves something only if it is
    // also given a value other than its default above.
    Json expected = stored.toJson();
    expected["id"] = "pos-4711";
    QCOMPARE(dump(answer.toJson()), dump(expected));
}

// Missing or mistyped members fall back to defaults, and these are not all alike: kasseDruck
// becomes false, canPrint becomes true and the status becomes error.
void TransactionResponsesTest::statusResponse_decodesLeniently_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("cancel")
        << QByteArray(R"({"id":"a","status":"cancel"})")
        << QByteArray(
               R"({"id":"a","status":"cancel","transactionId":0,"message":"","kasseDruck":false,"canPrint":true,"drucktext":"","drucktext2":"","haendlerbeleg":""})");
    QTest::newRow("unknown status text")
        << QByteArray(R"({"id":"a","status":"cancelled","transactionId":12})")
        << QByteArray(
               R"({"id":"a","status":"error","transactionId":12,"message":"","kasseDruck":false,"canPrint":true,"drucktext":"","drucktext2":"","haendlerbeleg":""})");
    // The status is never written missing; a damaged one must not turn a finished result into pending.
    QTest::newRow("status missing")
        << QByteArray(R"({"id":"a","transactionId":12})")
        << QByteArray(
               R"({"id":"a","status":"error","transactionId":12,"message":"","kasseDruck":false,"canPrint":true,"drucktext":"","drucktext2":"","haendlerbeleg":""})");
    // The number 1 is not taken as a status, although the next row accepts the same number as a
    // flag.
    QTest::newRow("status not a text")
        << QByteArray(R"({"id":"a","status":1})")
        << QByteArray(
               R"({"id":"a","status":"error","transactionId":0,"message":"","kasseDruck":false,"canPrint":true,"drucktext":"","drucktext2":"","haendlerbeleg":""})");
    // An integer 1 counts as true. With canPrint absent, the result is still true, because that is
    // the field's default.
    QTest::newRow("flags as integers, canPrint absent")
        << QByteArray(R"({"status":"success","kasseDruck":1})")
        << QByteArray(
               R"({"id":"","status":"success","transactionId":0,"message":"","kasseDruck":true,"canPrint":true,"drucktext":"","drucktext2":"","haendlerbeleg":""})");
    // The text "false" is no boolean and is not interpreted, so the default true stays. Only a
    // real false or a number such as the 0 in the next row can switch printing off.
    QTest::newRow("canPrint mistyped keeps true")
        << QByteArray(R"({"status":"success","canPrint":"false"})")
        << QByteArray(
               R"({"id":"","status":"success","transactionId":0,"message":"","kasseDruck":false,"canPrint":true,"drucktext":"","drucktext2":"","haendlerbeleg":""})");
    QTest::newRow("canPrint 0")
        << QByteArray(R"({"status":"success","canPrint":0,"transactionId":"815"})")
        << QByteArray(
               R"({"id":"","status":"success","transactionId":815,"message":"","kasseDruck":false,"canPrint":false,"drucktext":"","drucktext2":"","haendlerbeleg":""})");
    // The line break inside the receipt text has to come back as an escape in the JSON and must
    // not be dropped or turned into a blank.
    QTest::newRow("receipt texts kept")
        << QByteArray(R"({"status":"success","drucktext":"a\nb","drucktext2":"c","haendlerbeleg":"d"})")
        << QByteArray(
               R"({"id":"","status":"success","transactionId":0,"message":"","kasseDruck":false,"canPrint":true,"drucktext":"a\nb","drucktext2":"c","haendlerbeleg":"d"})");
}

void TransactionResponsesTest::statusResponse_decodesLeniently()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, written);
    // Comparing the answers themselves would prove little here, as their equality looks at the id
    // only.
    QCOMPARE(dump(TransactionStatusResponse::fromJson(Json::parse(input.toStdString())).toJson()), written);
}

void TransactionResponsesTest::statusResponse_equalByIdAlone()
{
    const TransactionStatusResponse pending = TransactionStatusResponse::pending(posQuery);
    const TransactionStatusResponse done = TransactionStatusResponse::success(posQuery, 815);
    QVERIFY(pending == done);
    QCOMPARE(std::hash<TransactionStatusResponse>{}(pending), std::hash<TransactionStatusResponse>{}(done));
    // Everything but the id is copied by withNewStatusRequest, so the id alone makes these two
    // unequal.
    QVERIFY(!(done == done.withNewStatusRequest(TransactionStatusRequest())));
}

QTEST_GUILESS_MAIN(TransactionResponsesTest)
#include "TransactionResponsesTest.moc"
