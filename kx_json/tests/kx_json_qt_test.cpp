/*
 * Runs dateTimeFromJson over tables: Qt Test calls a slot once for each row that the slot of the
 * same name ending in _data has added. One pair expects an exact local time, the other a fallback
 * to the current time.
 */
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

QTEST_GUILESS_MAIN(KxJsonQtTest)
#include "kx_json_qt_test.moc"
