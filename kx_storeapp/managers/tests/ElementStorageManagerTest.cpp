/*
 * These tests run a storage manager against real files in a temporary folder and check both the
 * files and the owner's list. A small owner supplies its elements by reference and takes them back
 * one at a time through callbacks, while signal spies turn the asynchronous load and save into
 * steps a test can wait for. Tests load before they fill and save, because a load empties the
 * owner's list first. The later tests cover what happens when files are unreadable, writes fail,
 * saves overlap or the owner disappears during file work.
 */
#include "managers/ElementStorageManager.h"
#include "StorageTestItem.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <memory>

namespace {
using kx::json::Json;

// An owner as the services are: it holds the records and lets the manager read them out.
struct Owner
{
    // The live list. The manager's callbacks read and change it in place, so a test can alter it
    // between a save call and the moment the manager asks for it.
    std::vector<StorageTestItem> items;
    int cleared = 0;
    int loaded = 0;
    // Declared last so that it is destroyed first: its callbacks use the members above.
    std::unique_ptr<ElementStorageManager<StorageTestItem>> manager;

    explicit Owner(const QString& folder, const QString& fileName = QStringLiteral("items.json"))
    {
        // The callbacks capture this, so an Owner must stay at its address once built.
        manager = std::make_unique<ElementStorageManager<StorageTestItem>>(
            fileName, folder,
            ElementStorageManager<StorageTestItem>::Callbacks{
                .supplier =
                    [this] {
                        // These are references into items, not copies. They hold only until the
                        // list is next cleared or grown.
                        std::vector<std::reference_wrapper<const StorageTestItem>> list(items.begin(), items.end());
                        return list;
                    },
                .reader = [this](const Json& object) { items.push_back(StorageTestItem::fromJson(object)); },
                .cleared =
                    [this] {
                        ++cleared;
                        items.clear();
                    },
                .loaded = [this] { ++loaded; },
            });
    }

    // Replaces the list with id-0 up to id-(count-1). The generation marks which fill an element
    // came from, so a test can tell two lists with equal ids apart.
    void fill(int count, std::int64_t generation = 0)
    {
        items.clear();
        for (int i = 0; i < count; ++i)
            items.push_back({"id-" + std::to_string(i), generation});
    }

    // The spy exists before load() so that a signal sent during the call is counted. wait() only
    // notices later signals, hence the check of count() first.
    bool loadAndWait()
    {
        QSignalSpy done(manager.get(), &ElementStorageManagerBase::loadFinished);
        manager->load();
        return done.count() > 0 || done.wait(5000);
    }

    // True only when a save finished within five seconds and its first signal reported success.
    // The count or wait has to come first, because done.first() needs a recorded signal.
    bool saveAndWait()
    {
        QSignalSpy done(manager.get(), &ElementStorageManagerBase::saveFinished);
        manager->save();
        return (done.count() > 0 || done.wait(5000)) && done.first().first().toBool();
    }
};

// Gives null when the file cannot be opened. Parsing runs with exceptions off, so broken text does
// not throw here.
Json readJson(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = file.readAll();
    return Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
}

// The dash in the pattern leaves out items.json itself and the items.json.unreadable files. The
// result is sorted by name.
QStringList archives(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("items-*.json")}, QDir::Files, QDir::Name);
}
} // namespace

class ElementStorageManagerTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row, so no row sees files of
    // another. Replacing the pointer deletes the previous folder.
    void init() { _dir = std::make_unique<QTemporaryDir>(); }

    void missingFile_isCreatedAndLoadsEmpty();
    void emptyObject_loadsAsNoElements_data();
    void emptyObject_loadsAsNoElements();
    void saveThenLoad_roundTrip();
    void belowThreshold_noArchive();
    void atThreshold_archivesTheTailAndReloads();
    void twoArchivesInOneSecond_getDistinctNames();
    void quickSaves_hitTheMutexAndWriteTheLatestList();
    void unreadableFile_isMovedAsideAndNeverOverwritten_data();
    void unreadableFile_isMovedAsideAndNeverOverwritten();
    void unreadableElement_isSetAsideAndTheRestRead_data();
    void unreadableElement_isSetAsideAndTheRestRead();
    void failedWrite_clearsTheMutex();
    void saveDuringLoad_keepsTheLoadedElements();
    void ownerGoneDuringFileWork_finishesTheFileAndTouchesNothing_data();
    void ownerGoneDuringFileWork_finishesTheFileAndTouchesNothing();
    void archiveName_data();
    void archiveName();

private:
    QString folder() const { return _dir->path(); }
    QString path() const { return _dir->filePath(QStringLiteral("items.json")); }
    // The file is closed when the function returns, so the bytes are in place before an Owner
    // loads them.
    void writeRaw(const QByteArray& bytes) const
    {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    std::unique_ptr<QTemporaryDir> _dir;
};

// A first start: the load still goes through cleared and loaded once each, and leaves an empty
// JSON object on disk.
void ElementStorageManagerTest::missingFile_isCreatedAndLoadsEmpty()
{
    Owner owner(folder());
    QVERIFY(owner.loadAndWait());
    QCOMPARE(owner.cleared, 1);
    QCOMPARE(owner.loaded, 1);
    QVERIFY(owner.items.empty());
    QVERIFY(readJson(path()) == Json::object());
}

// Four contents that count as no elements rather than as damage, a file of zero bytes included.
void ElementStorageManagerTest::emptyObject_loadsAsNoElements_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty object") << QByteArray("{}");
    QTest::newRow("null list") << QByteArray(R"({"all": null})");
    QTest::newRow("empty list") << QByteArray(R"({"all": []})");
    QTest::newRow("empty file") << QByteArray("");
}

void ElementStorageManagerTest::emptyObject_loadsAsNoElements()
{
    QFETCH(QByteArray, content);
    writeRaw(content);
    Owner owner(folder());
    // An element from before the load. It must be gone afterwards, which shows that cleared also
    // runs when the file has nothing to offer.
    owner.items.push_back({"stale", 0});
    QVERIFY(owner.loadAndWait());
    QCOMPARE(owner.cleared, 1);
    QCOMPARE(owner.loaded, 1);
    QVERIFY(owner.items.empty());
    QVERIFY(archives(folder()).isEmpty());
    // Only items.json may remain: a second file would mean the content was taken for unreadable
    // and set aside.
    QCOMPARE(QDir(folder()).entryList(QDir::Files).size(), 1);
}

void ElementStorageManagerTest::saveThenLoad_roundTrip()
{
    {
        // The writer is gone before the reader starts, so the reader can get its elements from the
        // file alone.
        Owner writer(folder());
        QVERIFY(writer.loadAndWait());
        writer.fill(3, 7);
        QVERIFY(writer.saveAndWait());
    }
    const Json onDisk = readJson(path());
    // The list under "all" is the only member of a newly written file.
    QCOMPARE(onDisk.size(), std::size_t(1));
    QCOMPARE(onDisk["all"].size(), std::size_t(3));
    const StorageTestItem expected{"id-0", 7};
    QVERIFY(onDisk["all"][0] == expected.toJson());

    Owner reader(folder());
    QVERIFY(reader.loadAndWait());
    QCOMPARE(reader.items.size(), std::size_t(3));
    QCOMPARE(reader.items[2].id, std::string("id-2"));
    QCOMPARE(reader.items[2].generation, 7);
}

// 1999 is the largest list that is still written whole. The loaded count stays at 1 because a save
// without an archive causes no reload.
void ElementStorageManagerTest::belowThreshold_noArchive()
{
    Owner owner(folder());
    QVERIFY(owner.loadAndWait());
    owner.fill(1999);
    QVERIFY(owner.saveAndWait());
    QCOMPARE(readJson(path())["all"].size(), std::size_t(1999));
    QVERIFY(archives(folder()).isEmpty());
    QCOMPARE(owner.loaded, 1);
}

// With 2000 elements the first 1000, id-0 to id-999, stay in the file and the other 1000, id-1000
// to id-1999, go to one archive. The manager then reloads, so the owner drops the archived part
// too.
void ElementStorageManagerTest::atThreshold_archivesTheTailAndReloads()
{
    Owner owner(folder());
    QVERIFY(owner.loadAndWait());
    owner.fill(2000);
    // Set up before the save, because the reload may already finish while saveAndWait() is running
    // the event loop.
    QSignalSpy reloaded(owner.manager.get(), &ElementStorageManagerBase::loadFinished);
    QVERIFY(owner.saveAndWait());
    QVERIFY(reloaded.count() > 0 || reloaded.wait(5000));

    const Json kept = readJson(path())["all"];
    QCOMPARE(kept.size(), std::size_t(1000));
    QVERIFY(kept.front()["transactionId"] == Json("id-0"));
    QVERIFY(kept.back()["transactionId"] == Json("id-999"));
    const QStringList made = archives(folder());
    QCOMPARE(made.size(), 1);
    const Json archived = readJson(QDir(folder()).filePath(made.first()))["all"];
    QCOMPARE(archived.size(), std::size_t(1000));
    QVERIFY(archived.front()["transactionId"] == Json("id-1000"));
    QVERIFY(archived.back()["transactionId"] == Json("id-1999"));
    // The owner now holds what the file holds.
    QCOMPARE(owner.items.size(), std::size_t(1000));
    // Once for the first load and once for the reload after archiving.
    QCOMPARE(owner.cleared, 2);
    QCOMPARE(owner.loaded, 2);
}

// Three archiving saves follow each other as fast as they can. Archive names carry the time only
// to the second, so names that would be equal have to be told apart in some other way.
void ElementStorageManagerTest::twoArchivesInOneSecond_getDistinctNames()
{
    Owner owner(folder());
    QVERIFY(owner.loadAndWait());
    for (int round = 0; round < 3; ++round) {
        owner.fill(2000, round);
        // A new spy for each round: one kept from the round before would already have a count and
        // end the wait too early.
        QSignalSpy reloaded(owner.manager.get(), &ElementStorageManagerBase::loadFinished);
        QVERIFY(owner.saveAndWait());
        QVERIFY(reloaded.count() > 0 || reloaded.wait(5000));
    }
    const QStringList made = archives(folder());
    QCOMPARE(made.size(), 3);
    // Each archive kept its own round: none was overwritten.
    QSet<std::int64_t> rounds;
    // Each archive is identified by the generation of its first element. An overwritten archive
    // would leave fewer than three values in the set.
    for (const QString& name : made)
        rounds.insert(readJson(QDir(folder()).filePath(name))["all"][0]["generation"].get<std::int64_t>());
    QCOMPARE(rounds, (QSet<std::int64_t>{0, 1, 2}));
}

// The first save() takes the write mutex and the next two run into it, which is why the message is
// expected twice. Qt Test fails the test if an expected message does not come.
void ElementStorageManagerTest::quickSaves_hitTheMutexAndWriteTheLatestList()
{
    Owner owner(folder());
    QVERIFY(owner.loadAndWait());
    QSignalSpy finished(owner.manager.get(), &ElementStorageManagerBase::saveFinished);
    QTest::ignoreMessage(QtDebugMsg, "save(): hit write-mutex for file items.json");
    QTest::ignoreMessage(QtDebugMsg, "save(): hit write-mutex for file items.json");
    owner.fill(10, 1);
    owner.manager->save();
    owner.manager->save();
    owner.manager->save();
    // No event loop has run since the saves, so the retries have not happened yet. They must ask
    // for the list again: a remembered one would leave 10 elements of generation 1 in the file
    // instead of 5 of generation 2.
    owner.fill(5, 2); // what the retries find 200 ms later
    // Each of the three calls reports its own end, the delayed ones included.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 3, 5000);
    const Json all = readJson(path())["all"];
    QCOMPARE(all.size(), std::size_t(5));
    QVERIFY(all[0]["generation"] == Json(2));
}

// Contents in which the file as a whole cannot be used, either because the JSON is broken or
// because its shape is wrong.
void ElementStorageManagerTest::unreadableFile_isMovedAsideAndNeverOverwritten_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("broken JSON") << QByteArray(R"({"all": [{"transactionId": "a"})");
    QTest::newRow("not an object") << QByteArray(R"([{"transactionId": "a"}])");
    QTest::newRow("list is no list") << QByteArray(R"({"all": {"transactionId": "a"}})");
    // Outside the list's elements: the file itself is broken (inside one, only that element is set aside).
    QTest::newRow("invalid UTF-8") << QByteArray("{\"all\": [{\"transactionId\": \"a\"}], \"\xff\": 1}");
    // The second element has no end, so it cannot be cut out and set aside alone.
    QTest::newRow("list cut short") << QByteArray(R"({"all": [{"transactionId": "a"}, {"transactionId": "b")");
}

void ElementStorageManagerTest::unreadableElement_isSetAsideAndTheRestRead_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QString>("member"); // how the side file holds it
    QTest::addColumn<QByteArray>("kept");
    // 100 nested arrays inside one object. The text has no blanks, so it compares equal whether it
    // is kept as it was or written compactly.
    const QByteArray deep = "{\"transactionId\":" + QByteArray(100, '[') + QByteArray(100, ']') + "}";
    QTest::newRow("nested beyond the parser's limit") << deep << QStringLiteral("text") << deep;
    // A JSON string must be valid UTF-8, so these bytes can only be kept exactly in an encoded
    // form.
    QTest::newRow("not UTF-8") << QByteArray("{\"transactionId\": \"\xff\"}") << QStringLiteral("base64")
                               << QByteArray("{\"transactionId\": \"\xff\"}").toBase64();
    // Readable JSON of the wrong kind: it is kept in compact form, so "[1, 2]" comes back as
    // "[1,2]".
    QTest::newRow("no object") << QByteArray("[1, 2]") << QStringLiteral("text") << QByteArray("[1,2]");
}

// One element that cannot be read: the others are used, it is kept beside the file with its position, and
// the file's members of another version stay when the list is written again.
void ElementStorageManagerTest::unreadableElement_isSetAsideAndTheRestRead()
{
    QFETCH(QByteArray, element);
    QFETCH(QString, member);
    QFETCH(QByteArray, kept);
    // The bad element stands between two good ones, at position 1 counted from zero. The "version"
    // member is there to show that the manager carries along what it does not use.
    writeRaw("{\"all\": [{\"transactionId\": \"a\"}, " + element + ", {\"transactionId\": \"b\"}], \"version\": 3}");
    Owner owner(folder());
    QVERIFY(owner.loadAndWait());
    QCOMPARE(owner.items.size(), std::size_t(2));
    QCOMPARE(owner.items[0].id, std::string("a"));
    QCOMPARE(owner.items[1].id, std::string("b"));

    // The file must not have been moved aside as a whole. The pattern asks for a 2 after the dash,
    // so it does not match the side file for single elements.
    QVERIFY(QDir(folder()).entryList({QStringLiteral("items.json.unreadable-2*")}, QDir::Files).isEmpty());
    const QStringList sides =
        QDir(folder()).entryList({QStringLiteral("items.json.unreadable-elements-*")}, QDir::Files);
    QCOMPARE(sides.size(), 1);
    const Json side = readJson(QDir(folder()).filePath(sides.first()));
    QCOMPARE(side["file"].get<std::string>(), std::string("items.json"));
    QCOMPARE(side["elements"].size(), std::size_t(1));
    QCOMPARE(side["elements"][0]["position"].get<int>(), 1);
    // The data row names the member, "text" or "base64", under which the side file holds the
    // element.
    QCOMPARE(QByteArray::fromStdString(side["elements"][0][member.toStdString()].get<std::string>()), kept);

    // Saving a new list must replace only "all" and leave "version" at 3.
    owner.fill(3);
    QVERIFY(owner.saveAndWait());
    const Json written = readJson(path());
    QCOMPARE(written["all"].size(), std::size_t(3));
    QCOMPARE(written["version"].get<int>(), 3);
    QCOMPARE(written.begin().key(), std::string("all"));
}

// The load ends normally with an empty list, and the save after it must not cost the user the old
// content: the damaged file lives on under another name while items.json is written anew.
void ElementStorageManagerTest::unreadableFile_isMovedAsideAndNeverOverwritten()
{
    QFETCH(QByteArray, content);
    writeRaw(content);
    Owner owner(folder());
    QVERIFY(owner.loadAndWait());
    QVERIFY(owner.items.empty());
    QCOMPARE(owner.loaded, 1);
    owner.fill(2);
    QVERIFY(owner.saveAndWait());

    const QStringList aside = QDir(folder()).entryList({QStringLiteral("items.json.unreadable-*")}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QFile kept(QDir(folder()).filePath(aside.first()));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // Compared byte for byte, so the file was moved and not rewritten from what could be parsed.
    QCOMPARE(kept.readAll(), content);
    QCOMPARE(readJson(path())["all"].size(), std::size_t(2));
}

void ElementStorageManagerTest::failedWrite_clearsTheMutex()
{
    const QString blocked = _dir->filePath(QStringLiteral("documents"));
    QFile blocker(blocked); // a file where the folder should be: every write fails
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Owner owner(blocked);
    // The load must still finish when the folder cannot be used; otherwise this wait would time
    // out.
    QVERIFY(owner.loadAndWait());
    owner.fill(3);
    QVERIFY(!owner.saveAndWait());
    // A mutex left set after a failure would hold back the later saves.
    QVERIFY(!owner.manager->isWriting());

    // With the obstacle replaced by a real folder, the same manager has to succeed with the list
    // it failed to write before.
    QVERIFY(QFile::remove(blocked));
    QVERIFY(QDir().mkpath(blocked));
    QVERIFY(owner.saveAndWait());
    QCOMPARE(readJson(QDir(blocked).filePath(QStringLiteral("items.json")))["all"].size(), std::size_t(3));
}

// A save that arrives before the load is done must wait for it. Asking the new owner for its list
// at once would give an empty one and wipe the 50 stored elements.
void ElementStorageManagerTest::saveDuringLoad_keepsTheLoadedElements()
{
    {
        Owner first(folder());
        QVERIFY(first.loadAndWait());
        first.fill(50);
        QVERIFY(first.saveAndWait());
    }
    Owner owner(folder());
    owner.manager->load(); // still reading when the first change arrives
    QSignalSpy finished(owner.manager.get(), &ElementStorageManagerBase::saveFinished);
    owner.manager->save();
    QVERIFY(finished.wait(5000));
    QCOMPARE(readJson(path())["all"].size(), std::size_t(50));
}

// A service may be torn down while its file is being read or written: the file work finishes on its
// own, and nothing of the gone owner or manager is touched when it comes back.
void ElementStorageManagerTest::ownerGoneDuringFileWork_finishesTheFileAndTouchesNothing_data()
{
    QTest::addColumn<bool>("loading");
    QTest::addColumn<int>("stored");
    // The size of the list in items.json at the end. An archiving save leaves only keepCount
    // there, the rest being in the archive.
    QTest::addColumn<std::size_t>("expectedInFile");
    QTest::newRow("reading the file") << true << 5 << std::size_t(5);
    QTest::newRow("writing the list") << false << 5 << std::size_t(5);
    QTest::newRow("writing an archive") << false << ElementStorageManagerBase::archiveThreshold
                                        << std::size_t(ElementStorageManagerBase::keepCount);
}

void ElementStorageManagerTest::ownerGoneDuringFileWork_finishesTheFileAndTouchesNothing()
{
    QFETCH(bool, loading);
    QFETCH(int, stored);
    QFETCH(std::size_t, expectedInFile);
    {
        Owner first(folder());
        QVERIFY(first.loadAndWait());
        // The writing rows start from an empty list, so the expected size can only come from the
        // owner that is torn down. The reading row starts with its five elements and must still
        // have them.
        first.fill(loading ? stored : 0);
        QVERIFY(first.saveAndWait());
    }
    {
        auto owner = std::make_unique<Owner>(folder());
        if (loading) {
            owner->manager->load();
        } else {
            QVERIFY(owner->loadAndWait());
            owner->fill(stored);
            owner->manager->save();
        }
        // No event loop runs between the load or save call and this line, so the owner goes while
        // the result of the file work is still to be delivered.
        owner.reset();
    }
    // The list write of an archiving save starts only once the archive is back on the event loop,
    // so the file is awaited rather than a fixed pause that a busy machine outlasts.
    QTRY_COMPARE_WITH_TIMEOUT(readJson(path())["all"].size(), expectedInFile, 5000);
    // Lets the pool's workers end before the temporary folder is deleted.
    QThreadPool::globalInstance()->waitForDone();
    if (expectedInFile == std::size_t(ElementStorageManagerBase::keepCount))
        QCOMPARE(archives(folder()).size(), 1);
}

void ElementStorageManagerTest::archiveName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("json") << "transactions.json"
                          << "transactions-2025-03-14-09-05-07.json";
    // Only the last dot starts the extension, so the time goes before ".json" and not after "cg".
    QTest::newRow("two dots") << "cg.devices.json"
                              << "cg.devices-2025-03-14-09-05-07.json";
    QTest::newRow("no dot") << "transactions"
                            << "transactions-2025-03-14-09-05-07";
}

void ElementStorageManagerTest::archiveName()
{
    QFETCH(QString, fileName);
    QFETCH(QString, expected);
    // A fixed time with one-digit parts shows the padding with zeros: 9:05:07 becomes 09-05-07.
    const QDateTime at(QDate(2025, 3, 14), QTime(9, 5, 7));
    QCOMPARE(ElementStorageManagerBase::archiveFileName(fileName, at), expected);
}

// Supplies a QCoreApplication, whose event loop the waits need, without requiring a display.
QTEST_GUILESS_MAIN(ElementStorageManagerTest)
#include "ElementStorageManagerTest.moc"
