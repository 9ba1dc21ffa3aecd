// Cutting a stream of back-to-back JSON objects into single objects, whole and byte by byte.

#include "JsonObjectSplitter.h"

#include <QTest>

#include <string>
#include <vector>

namespace {
using namespace Qt::Literals::StringLiterals;
using Piece = JsonObjectSplitter::Piece;

// "o:<text>" for an object, "oversized:<size>" for one that was too large.
QStringList describe(const std::vector<Piece>& pieces)
{
    QStringList result;
    for (const Piece& piece : pieces) {
        if (piece.kind == Piece::Kind::object)
            result << QStringLiteral("o:") + QString::fromStdString(piece.text);
        else
            result << QStringLiteral("oversized:") + QString::number(piece.size);
    }
    return result;
}
} // namespace

class JsonObjectSplitterTest : public QObject
{
    Q_OBJECT
private slots:
    void splits_data();
    void splits();
    void reset_dropsStartedObject();
};

void JsonObjectSplitterTest::splits_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<qsizetype>("maxObjectBytes");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<qsizetype>("skipped");
    QTest::addColumn<qsizetype>("pending");

    const qsizetype big = 1 << 20;
    QTest::newRow("two objects back to back")
        << QByteArray(R"({"state":"unknown","autostart":true}{"state":"startPayment","n":[1,2]})") << big
        << QStringList{uR"(o:{"state":"unknown","autostart":true})"_s, uR"(o:{"state":"startPayment","n":[1,2]})"_s}
        << qsizetype(0) << qsizetype(0);
    QTest::newRow("brackets inside strings")
        << QByteArray(R"({"a":"}{][","b":"{"}{"c":1})") << big
        << QStringList{uR"(o:{"a":"}{][","b":"{"})"_s, uR"(o:{"c":1})"_s} << qsizetype(0) << qsizetype(0);
    QTest::newRow("escaped quote and backslash")
        << QByteArray(R"({"a":"\"}","b":"\\"}{"c":"\\\"{"})") << big
        << QStringList{uR"(o:{"a":"\"}","b":"\\"})"_s, uR"(o:{"c":"\\\"{"})"_s} << qsizetype(0) << qsizetype(0);
    QTest::newRow("nested objects and arrays")
        << QByteArray(R"({"a":{"b":[{"c":[[]]},{}]},"d":null})") << big
        << QStringList{uR"(o:{"a":{"b":[{"c":[[]]},{}]},"d":null})"_s} << qsizetype(0) << qsizetype(0);
    QTest::newRow("white space between objects is not kept")
        << QByteArray(" \r\n{\"a\":1}\n\t {\"b\":2}\n") << big << QStringList{uR"(o:{"a":1})"_s, uR"(o:{"b":2})"_s}
        << qsizetype(0) << qsizetype(0);
    QTest::newRow("garbage between objects is skipped")
        << QByteArray(R"(xx{"a":1}[1]{"b":2})") << big << QStringList{uR"(o:{"a":1})"_s, uR"(o:{"b":2})"_s}
        << qsizetype(5) << qsizetype(0);
    QTest::newRow("multi-byte text stays whole")
        << QByteArray("{\"name\":\"Guthaben 5 \xe2\x82\xac\"}") << big
        << QStringList{QStringLiteral("o:{\"name\":\"Guthaben 5 \u20ac\"}")} << qsizetype(0) << qsizetype(0);
    QTest::newRow("oversized object is reported, the next one kept")
        << QByteArray(R"({"a":"0123456789","b":{"c":[1]}}{"d":1})") << qsizetype(16)
        << QStringList{QStringLiteral("oversized:32"), uR"(o:{"d":1})"_s} << qsizetype(0) << qsizetype(0);
    QTest::newRow("object of exactly the limit is kept")
        << QByteArray(R"({"a":"0123456"})") << qsizetype(15) << QStringList{uR"(o:{"a":"0123456"})"_s} << qsizetype(0)
        << qsizetype(0);
    QTest::newRow("unfinished object waits")
        << QByteArray(R"({"a":1}{"b":"}")") << big << QStringList{uR"(o:{"a":1})"_s} << qsizetype(0) << qsizetype(8);
}

void JsonObjectSplitterTest::splits()
{
    QFETCH(QByteArray, stream);
    QFETCH(qsizetype, maxObjectBytes);
    QFETCH(QStringList, expected);
    QFETCH(qsizetype, skipped);
    QFETCH(qsizetype, pending);

    // Whole, and cut after every byte: where the network splits the stream must not matter.
    for (const qsizetype chunk : {stream.size(), qsizetype(1), qsizetype(3)}) {
        // A new splitter for each chunk size, so that no state or count carries over from the
        // previous round.
        JsonObjectSplitter splitter(static_cast<std::size_t>(maxObjectBytes));
        std::vector<Piece> pieces;
        for (qsizetype at = 0; at < stream.size(); at += chunk) {
            const QByteArray part = stream.mid(at, chunk);
            // The view into part is needed only during feed(); the returned pieces own their text
            // and can be moved out.
            for (Piece& piece : splitter.feed(std::string_view(part.constData(), part.size())))
                pieces.push_back(std::move(piece));
        }
        QCOMPARE(describe(pieces), expected);
        // QCOMPARE wants the same type on both sides, hence the conversion from the signed column
        // type.
        QCOMPARE(splitter.skippedBytes(), std::size_t(skipped));
        QCOMPARE(splitter.pendingBytes(), std::size_t(pending));
    }
}

// The started object breaks off inside a string, which leaves the most state behind: a depth of
// one, the string flag and the bytes kept so far.
void JsonObjectSplitterTest::reset_dropsStartedObject()
{
    JsonObjectSplitter splitter;
    const std::string_view unfinished = R"({"a":"unfinished )";
    QVERIFY(splitter.feed(unfinished).empty());
    splitter.reset();
    QCOMPARE(splitter.pendingBytes(), std::size_t(0));
    // Without the reset the quote below would still count as inside the old string.
    const std::string_view next = R"({"b":"}"})";
    const QStringList expected{QStringLiteral("o:") + QString::fromUtf8(next.data(), next.size())};
    QCOMPARE(describe(splitter.feed(next)), expected);
}

// Supplies a main() without a GUI application, so the test runs on machines that have no display.
QTEST_GUILESS_MAIN(JsonObjectSplitterTest)
#include "JsonObjectSplitterTest.moc"
