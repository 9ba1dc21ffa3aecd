// A "transactions.json" written by another version: members this one does not know, and one element it
// cannot read at all (nested deeper than any record). The real binary reads the rest, keeps the unknown
// members in their place when it writes the file again, and keeps the unreadable element beside it.

#include "support/HttpWire.h"
#include "support/RunningApp.h"
#include "support/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {
QByteArray payment(const QByteArray& id, const QByteArray& extraInRequest, const QByteArray& extraInTransaction)
{
    const QByteArray created =
        QDateTime::currentDateTime().addDays(-1).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toLatin1();
    return R"({"transactionId":"t-)" + id + R"(","timeCreated":")" + created + R"(","startRequest":{"id":")" + id +
           R"(","terminalId":"CG1","price":500,"type":"payment","cashPoint":1,"transactionId":0)" + extraInRequest +
           R"(},"terminal":null,"cashGuardDevice":{"id":"CG1","name":"Kasse","cId":"C1"},"finalStatusResponse":{"id":")" +
           id +
           R"(","status":"success","transactionId":20270102101010,"message":"","kasseDruck":false,)"
           R"("canPrint":false,"drucktext":"","drucktext2":"","haendlerbeleg":""})" +
           extraInTransaction + "}";
}

QStringList keysOf(const QByteArray& objectText)
{
    // QJsonObject sorts its keys; the order in the text is what counts here.
    QStringList keys;
    int depth = 0;
    bool inString = false;
    qsizetype keyStart = -1;
    for (qsizetype i = 0; i < objectText.size(); ++i) {
        const char c = objectText[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"') {
                inString = false;
                if (depth == 1 && keyStart >= 0 && objectText.mid(i + 1, 1) == ":")
                    keys << QString::fromUtf8(objectText.mid(keyStart, i - keyStart));
                keyStart = -1;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
            keyStart = i + 1;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return keys;
}
} // namespace

class OtherVersionFileTest : public QObject
{
    Q_OBJECT
private slots:
    void unknownMembersKept_unreadableElementSetAside();
};

void OtherVersionFileTest::unknownMembersKept_unreadableElementSetAside()
{
    RunningApp app;
    const QByteArray deep = "{\"nested\":" + QByteArray(100, '[') + QByteArray(100, ']') + "}";
    const QByteArray file = "{\"all\":[" + payment("V1", R"(,"tip":200)", R"(,"currency":"EUR")") + "," + deep + "," +
                            payment("V2", "", "") + "],\"version\":3}";
    QVERIFY(app.writeDocument(QStringLiteral("transactions.json"), file));
    QVERIFY(
        app.writeDocument(QStringLiteral("cg_devices.json"), R"({"all":[{"id":"CG1","name":"Kasse","cId":"C1"}]})"));
    QVERIFY(app.writePreferences(R"("cashguard_sim_mode": true)"));
    QVERIFY2(app.start(), qPrintable(app.lastError()));

    // The rest of the list is there.
    for (const char* id : {"V1", "V2"}) {
        const QJsonObject answer =
            post(app.port(), "/CG1/transaction_status", QByteArray(R"({"id":")") + id + R"(","type":"payment"})");
        QCOMPARE(answer.value(u"status").toString(), QStringLiteral("success"));
        QCOMPARE(answer.value(u"transactionId").toInteger(), qint64(20270102101010));
    }
    // The element that cannot be read is kept beside the file, with its place and as it stood.
    const QStringList sides =
        QDir(app.path("Documents")).entryList({QStringLiteral("transactions.json.unreadable-elements-*")}, QDir::Files);
    QCOMPARE(sides.size(), 1);
    const QJsonObject side = QJsonDocument::fromJson(readAllFrom(app.path("Documents/") + sides.first())).object();
    QCOMPARE(side.value(u"file").toString(), QStringLiteral("transactions.json"));
    const QJsonArray kept = side.value(u"elements").toArray();
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.at(0)[u"position"].toInt(), 1);
    QCOMPARE(kept.at(0)[u"text"].toString().toUtf8(), deep);
    QVERIFY(app.log().contains("element 1 of transactions.json cannot be read"));
    QVERIFY(QDir(app.path("Documents")).entryList({QStringLiteral("transactions.json.unreadable-2*")}).isEmpty());

    // A new payment writes the file again: the unknown members are still there, after the known ones.
    QCOMPARE(post(app.port(), "/CG1/transaction_start", R"({"id":"V3","price":100,"type":"payment"})")
                 .value(u"status")
                 .toString(),
             QStringLiteral("success"));
    QCOMPARE(waitForFinalStatus(app.port(), "/CG1/transaction_status", R"({"id":"V3","type":"payment"})")
                 .value(u"status")
                 .toString(),
             QStringLiteral("success"));
    QByteArray written;
    QTRY_VERIFY((written = readAllFrom(app.path("Documents/transactions.json"))).contains("\"V3\""));
    QCOMPARE(keysOf(written), (QStringList{QStringLiteral("all"), QStringLiteral("version")}));
    QCOMPARE(QJsonDocument::fromJson(written).object().value(u"version").toInt(), 3);
    const QJsonArray all = QJsonDocument::fromJson(written).object().value(u"all").toArray();
    QCOMPARE(all.size(), 3);
    const qsizetype v1At = written.indexOf("{\"transactionId\":\"t-V1\"");
    QVERIFY(v1At > 0);
    const QByteArray v1 = written.mid(v1At, written.indexOf("}},", v1At) - v1At); // up to its last member
    const qsizetype v1End = written.indexOf("\"currency\":\"EUR\"}", v1At);
    QVERIFY2(v1End > 0, written.constData());
    QCOMPARE(keysOf(written.mid(v1At, v1End + 17 - v1At)),
             (QStringList{QStringLiteral("transactionId"), QStringLiteral("timeCreated"),
                          QStringLiteral("startRequest"), QStringLiteral("terminal"), QStringLiteral("cashGuardDevice"),
                          QStringLiteral("finalStatusResponse"), QStringLiteral("currency")}));
    QVERIFY2(v1.contains(R"("cashPoint":1,"transactionId":0,"tip":200})"), v1.constData());
}

QTEST_GUILESS_MAIN(OtherVersionFileTest)
#include "OtherVersionFileTest.moc"
