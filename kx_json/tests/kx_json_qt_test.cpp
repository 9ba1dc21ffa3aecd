#include "kx_json/kx_json_qt.h"

#include <QTest>

using kx::json::Json;

class KxJsonQtTest : public QObject
{
    Q_OBJECT
private slots:
    void dateTimeFromJson_data();
    void dateTimeFromJson();
    void dateTimeFromJson_unusableGivesNow_data();
    void dateTimeFromJson_unusableGivesNow();
    void texts_keepEveryCharacterBothWays();
};

void KxJsonQtTest::dateTimeFromJson_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QDateTime>("expected");
    const QDateTime local(QDate(2025, 3, 14), QTime(9, 5, 7));
    QTest::newRow("local") << R"("2025-03-14T09:05:07")" << local;
    QTest::newRow("space") << R"("2025-03-14 09:05:07")" << local;
    QTest::newRow("millis") << R"("2025-03-14T09:05:07.250")" << local.addMSecs(250);
    QTest::newRow("micros") << R"("2025-03-14T09:05:07.250123")" << local.addMSecs(250);
    QTest::newRow("date only") << R"("2025-03-14")" << QDateTime(QDate(2025, 3, 14), QTime(0, 0));
    QTest::newRow("utc") << R"("2025-03-14T09:05:07Z")"
                         << QDateTime(QDate(2025, 3, 14), QTime(9, 5, 7), Qt::UTC).toLocalTime();
    // 09:05:07 at two hours ahead of UTC is 07:05:07 UTC.
    QTest::newRow("offset") << R"("2025-03-14T09:05:07+02:00")"
                            << QDateTime(QDate(2025, 3, 14), QTime(7, 5, 7), Qt::UTC).toLocalTime();
}

void KxJsonQtTest::dateTimeFromJson()
{
    QFETCH(QString, json);
    QFETCH(QDateTime, expected);
    // The row brings its own quotes, so it becomes a text value under "t".
    const Json object = Json::parse("{\"t\": " + json.toStdString() + "}");
    const QDateTime parsed = kx::json::dateTimeFromJson(object, "t");
    QCOMPARE(parsed, expected);
    // QDateTime compares moments, so a UTC result would pass the check above; the local time spec
    // needs its own.
    QCOMPARE(parsed.timeSpec(), Qt::LocalTime);
}

void KxJsonQtTest::dateTimeFromJson_unusableGivesNow_data()
{
    QTest::addColumn<QString>("json");
    QTest::newRow("millis since epoch") << "{\"t\": 1741943107000}";
    QTest::newRow("garbage") << "{\"t\": \"yesterday\"}";
    QTest::newRow("null") << "{\"t\": null}";
    QTest::newRow("missing") << "{}";
}

void KxJsonQtTest::dateTimeFromJson_unusableGivesNow()
{
    QFETCH(QString, json);
    // Clock readings taken before and after the call enclose the fallback, so no tolerance is
    // needed.
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime parsed = kx::json::dateTimeFromJson(Json::parse(json.toStdString()), "t");
    QVERIFY(parsed >= before);
    QVERIFY(parsed <= QDateTime::currentDateTime());
}

void KxJsonQtTest::texts_keepEveryCharacterBothWays()
{
    // A receipt line with umlauts, the euro sign, a character outside the BMP and an embedded zero byte.
    const std::string utf8("Betrag: 12,50 \xe2\x82\xac \xc3\xa4\xc3\xb6 \xf0\x9f\x92\xb3 a\0b", 31);
    const QString text = kx::json::toQString(utf8);
    QCOMPARE(text.size(), 25);
    QCOMPARE(text.at(14), QChar(0x20ac));
    QCOMPARE(text.at(22), QChar(u'a'));
    QCOMPARE(text.at(23), QChar(u'\0'));
    QCOMPARE(kx::json::toStdString(text), utf8);
    // A view of part of a longer text is taken up to its end only.
    QCOMPARE(kx::json::toQString(std::string_view(utf8).substr(0, 6)), QStringLiteral("Betrag"));
    QVERIFY(kx::json::toQString({}).isEmpty());
}

QTEST_GUILESS_MAIN(KxJsonQtTest)
#include "kx_json_qt_test.moc"
