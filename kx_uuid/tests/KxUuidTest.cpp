#include "kx_uuid/KxUuid.h"
#include "kx_storage_repository/KxStorageRepository.h"
#include "kx_storage_repository/PreferencesKeyValueStore.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

class KxUuidTest : public QObject
{
    Q_OBJECT
private slots:
    void firstIdentifierDrawsANodeThatSurvivesARestart();
    void negativeNodeByteIsDrawnAgain();
    void identifiersWithinOneTickDiffer();
    void timestampIsLaidOutAsVersion1();

private:
    static QString nodeOf(const QString& uuid) { return uuid.right(12); }
    QTemporaryDir _dir;
};

void KxUuidTest::firstIdentifierDrawsANodeThatSurvivesARestart()
{
    const QString path = _dir.filePath(QStringLiteral("restart/preferences.json"));
    QString firstNode;
    {
        PreferencesKeyValueStore store(path);
        KxStorageRepository storage(store);
        KxUuid uuid(storage);
        const QString id = uuid.v1();
        QVERIFY(
            QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-1[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
                .match(id)
                .hasMatch());
        firstNode = nodeOf(id);
        for (int i = 0; i < 6; ++i) {
            const QString key = QStringLiteral("uuid_nodeid_b%1").arg(i);
            QTRY_VERIFY(store.getInt(key).hasValue() && store.getInt(key).value() >= 0);
            QVERIFY(store.getInt(key).value() <= 255);
            QCOMPARE(firstNode.mid(2 * i, 2).toInt(nullptr, 16), store.getInt(key).value());
        }
        QCOMPARE(nodeOf(uuid.v1()), firstNode);
        // The store finishes its queued writes before it goes away.
    }
    PreferencesKeyValueStore store(path);
    KxStorageRepository storage(store);
    KxUuid uuid(storage);
    QCOMPARE(nodeOf(uuid.v1()), firstNode);
}

void KxUuidTest::negativeNodeByteIsDrawnAgain()
{
    PreferencesKeyValueStore store(_dir.filePath(QStringLiteral("negative/preferences.json")));
    // Stores 0xA0 to 0xA5, except for -1 at index 3, and waits for each write so that the
    // generator finds them.
    for (int i = 0; i < 6; ++i)
        QVERIFY(QCoro::waitFor(store.setInt(QStringLiteral("uuid_nodeid_b%1").arg(i), i == 3 ? -1 : 0xA0 + i)));
    KxStorageRepository storage(store);
    KxUuid uuid(storage);
    const auto node = uuid.nodeId();
    QCOMPARE(node[0], 0xA0);
    QCOMPARE(node[5], 0xA5);
    QTRY_VERIFY(store.getInt(QStringLiteral("uuid_nodeid_b3")).value() >= 0);
    // The new byte used in the node must be the one that was stored.
    QCOMPARE(qint64(node[3]), store.getInt(QStringLiteral("uuid_nodeid_b3")).value());
}

void KxUuidTest::identifiersWithinOneTickDiffer()
{
    PreferencesKeyValueStore store(_dir.filePath(QStringLiteral("tick/preferences.json")));
    KxStorageRepository storage(store);
    std::int64_t now = 17'000'000'000'000'000;
    // The clock stands still unless the test moves it, so differences can come only from the
    // generator.
    KxUuid uuid(storage, [&now] { return now; });
    QSet<QString> seen;
    for (int i = 0; i < 2000; ++i) {
        // The first 1000 identifiers share one tick; the others are made with a clock behind all
        // of them.
        if (i == 1000)
            now -= 10'000'000; // the clock steps back a second
        seen.insert(uuid.v1());
    }
    // A set drops duplicates, so one repeated identifier would make it smaller.
    QCOMPARE(seen.size(), 2000);
}

void KxUuidTest::timestampIsLaidOutAsVersion1()
{
    PreferencesKeyValueStore store(_dir.filePath(QStringLiteral("layout/preferences.json")));
    KxStorageRepository storage(store);
    // 2025-03-14T09:05:07Z in 100 ns since 1970, plus 0x01B21DD213814000 to 1582.
    constexpr std::int64_t unixTicks = 1741943107LL * 10'000'000;
    KxUuid uuid(storage, [] { return unixTicks; });
    const QString id = uuid.v1();
    const QUuid parsed(id);
    QCOMPARE(parsed.version(), QUuid::Time);
    QCOMPARE(parsed.variant(), QUuid::DCE);
    // Puts the 60-bit timestamp together again: 12 bits without the version digit, then 16, then
    // 32.
    const quint64 timestamp = (quint64(parsed.data3 & 0x0FFF) << 48) | (quint64(parsed.data2) << 32) | parsed.data1;
    QCOMPARE(timestamp, quint64(unixTicks) + 0x01B21DD213814000ULL);
    // Qt writes the parsed value in lowercase with leading zeros, so equal text confirms the
    // layout of the whole string.
    QCOMPARE(parsed.toString(QUuid::WithoutBraces), id);
}

QTEST_GUILESS_MAIN(KxUuidTest)
#include "KxUuidTest.moc"
