/*
 * Checks PreferencesKeyValueStore against real files in a temporary folder that is fresh for each
 * test or data row. Values go in through the store's setters or as raw JSON written beforehand,
 * and are checked through the getters, a reopened store or the file's own bytes. Setters return
 * tasks, so a test waits for them before it looks at the file. One test also puts
 * KxStorageRepository on top, to show that a wrong type on disk survives a read with a default.
 */
#include "kx_storage_repository/PreferencesKeyValueStore.h"
#include "kx_storage_repository/KxStorageRepository.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

class PreferencesKeyValueStoreTest : public QObject
{
    Q_OBJECT
private slots:
    void valuesSurviveARestartWithTheirTypes();
    void readOfAnotherTypeIsWrongType_data();
    void readOfAnotherTypeIsWrongType();
    void unreadableFileIsMovedAsideAndKept();
    void writeThatCannotHappenYieldsFalse();
    void manyWritesLandInOrder();

private:
    // A file that cannot be opened gives an empty array, the same as an empty file.
    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

void PreferencesKeyValueStoreTest::valuesSurviveARestartWithTheirTypes()
{
    QTemporaryDir dir;
    // The kx_storeapp folder does not exist yet, so the first write succeeds only if the store
    // creates it.
    const QString path = dir.filePath(QStringLiteral("kx_storeapp/preferences.json"));
    {
        // The inner scope destroys this store before the file is opened again, so the later reads
        // cannot be served from its memory.
        PreferencesKeyValueStore store(path);
        QVERIFY(QCoro::waitFor(store.setInt(QStringLiteral("http_port"), 3060)));
        QVERIFY(QCoro::waitFor(store.setString(QStringLiteral("lang_code"), QStringLiteral("de"))));
        QVERIFY(QCoro::waitFor(store.setBool(QStringLiteral("autostart"), true)));
        // This is -(2^53 + 1), which a double cannot hold: it would come back as
        // -9007199254740992. The value therefore has to stay an integer both in the file and when
        // parsed.
        QVERIFY(QCoro::waitFor(store.setInt(QStringLiteral("big"), -9007199254740993LL)));
        QVERIFY(QCoro::waitFor(store.setString(QStringLiteral("text"), QStringLiteral("3060 € ü"))));
    }
    // Parsed with Qt's own JSON reader, so a mistake shared by the store's writing and reading
    // would still show.
    const QJsonObject onDisk = QJsonDocument::fromJson(readFile(path)).object();
    QCOMPARE(onDisk.value(QStringLiteral("autostart")), QJsonValue(true));
    QCOMPARE(onDisk.value(QStringLiteral("lang_code")), QJsonValue(QStringLiteral("de")));

    PreferencesKeyValueStore reopened(path);
    QCOMPARE(reopened.getInt(QStringLiteral("http_port")).value(), 3060);
    QCOMPARE(reopened.getInt(QStringLiteral("big")).value(), -9007199254740993LL);
    QCOMPARE(reopened.getString(QStringLiteral("text")).value(), QStringLiteral("3060 € ü"));
    QCOMPARE(reopened.getBool(QStringLiteral("autostart")).value(), true);
    QVERIFY(reopened.getString(QStringLiteral("missing")).isAbsent());
}

// Each row holds one JSON value under "k" and says which getters must report a wrong type. For
// 3060 the integer getter does not, while the bool and string getters do.
void PreferencesKeyValueStoreTest::readOfAnotherTypeIsWrongType_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("intWrong");
    QTest::addColumn<bool>("boolWrong");
    QTest::addColumn<bool>("stringWrong");
    QTest::newRow("text") << QByteArray(R"({"k": "3060"})") << true << true << false;
    QTest::newRow("integer") << QByteArray(R"({"k": 3060})") << false << true << true;
    QTest::newRow("truth value") << QByteArray(R"({"k": true})") << true << false << true;
    // Kinds the store never writes read as absent for every type rather than crashing a read.
    QTest::newRow("float") << QByteArray(R"({"k": 30.5})") << false << false << false;
}

void PreferencesKeyValueStoreTest::readOfAnotherTypeIsWrongType()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, intWrong);
    QFETCH(bool, boolWrong);
    QFETCH(bool, stringWrong);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(file);
    // Closing flushes the buffered bytes, so the store finds the complete file when it reads it.
    out.close();
    PreferencesKeyValueStore store(path);
    QCOMPARE(store.getInt(QStringLiteral("k")).isWrongType(), intWrong);
    QCOMPARE(store.getBool(QStringLiteral("k")).isWrongType(), boolWrong);
    QCOMPARE(store.getString(QStringLiteral("k")).isWrongType(), stringWrong);

    // The settings layer turns a wrong type into the default and leaves the stored value alone.
    KxStorageRepository repo(store);
    // The float row is left out because it reads as absent, and the repository writes its default
    // for an absent value, which would change the file compared below.
    if (intWrong) {
        QCOMPARE(repo.initAndGetInt(QStringLiteral("k"), 7), 7);
        QCOMPARE(readFile(path), file);
    }
}

void PreferencesKeyValueStoreTest::unreadableFileIsMovedAsideAndKept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // JSON cut off in the middle, as an interrupted write could leave it.
    out.write("{\"http_port\": 30");
    out.close();
    PreferencesKeyValueStore store(path);
    QVERIFY(store.getInt(QStringLiteral("http_port")).isAbsent());
    // The new value goes to a fresh file under the original name, while the damaged one must stay
    // beside it.
    QVERIFY(QCoro::waitFor(store.setInt(QStringLiteral("http_port"), 3061)));
    // The end of the name is matched by a wildcard, and exactly one such file is expected after a
    // read and a write.
    const QStringList aside =
        QDir(dir.path()).entryList({QStringLiteral("preferences.json.unreadable-*")}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(readFile(dir.filePath(aside.first())), QByteArray("{\"http_port\": 30"));
}

// A regular file stands where the path needs a folder, so neither the folder nor the preferences
// file can be created.
void PreferencesKeyValueStoreTest::writeThatCannotHappenYieldsFalse()
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("not-a-folder")));
    // Opening for writing creates the empty file that blocks the path.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    PreferencesKeyValueStore store(dir.filePath(QStringLiteral("not-a-folder/preferences.json")));
    QVERIFY(!QCoro::waitFor(store.setBool(QStringLiteral("autostart"), false)));
    // The value is still served for the rest of the session.
    QCOMPARE(store.getBool(QStringLiteral("autostart")).value(), false);
}

void PreferencesKeyValueStoreTest::manyWritesLandInOrder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    PreferencesKeyValueStore store(path);
    // The tasks are kept so that all fifty writes are started before the first is waited for,
    // which lets them overlap.
    std::vector<QCoro::Task<bool>> writes;
    for (int i = 0; i < 50; ++i)
        writes.push_back(store.setInt(QStringLiteral("counter"), i));
    // A task can be moved but not copied, hence the reference and the move into waitFor().
    for (auto& write : writes)
        QVERIFY(QCoro::waitFor(std::move(write)));
    // The values run from 0 to 49, so a smaller number here would mean that an earlier write
    // landed after the last one.
    QCOMPARE(QJsonDocument::fromJson(readFile(path)).object().value(QStringLiteral("counter")).toInt(), 49);
}

QTEST_GUILESS_MAIN(PreferencesKeyValueStoreTest)
#include "PreferencesKeyValueStoreTest.moc"
