/*
 * Runs the repository over an in-memory store whose writes stay suspended until the test emits a
 * signal, so the time between a set and its completion can be checked. The tests fill or change
 * the store's map directly; a write is counted at once but reaches the map after completeWrites().
 * Comparing the repository's answers with the map and the count shows which values are cached and
 * which are read again. Writes must be started before completeWrites() is called, because the
 * signal does not reach a wait that begins later.
 */
#include "kx_storage_repository/KxStorageRepository.h"

#include <QCoroSignal>
#include <QTest>

#include <map>

namespace {
// A store whose writes complete only when the test says so, to show what the caches do meanwhile.
class ControlledStore : public QObject, public KeyValueStore
{
    Q_OBJECT
public:
    std::map<QString, QVariant> values;
    // Counts writes started, including those still suspended or later failed.
    int writes = 0;
    bool writesSucceed = true;

    // One emission resumes every write waiting at that moment. Callers check the outcome with
    // QTRY_ macros, which run the event loop until the writes have finished.
    void completeWrites() { emit released(); }

    StoredValue<QString> getString(const QString& key) const override { return read<QString>(key, QMetaType::QString); }
    StoredValue<bool> getBool(const QString& key) const override { return read<bool>(key, QMetaType::Bool); }
    StoredValue<qint64> getInt(const QString& key) const override { return read<qint64>(key, QMetaType::LongLong); }
    QCoro::Task<bool> setString(QString key, QString v) override { return write(std::move(key), std::move(v)); }
    QCoro::Task<bool> setBool(QString key, bool v) override { return write(std::move(key), v); }
    // Stored as qint64 so that its type id is LongLong, the one getInt() asks for; a plain int
    // would read back as the wrong type.
    QCoro::Task<bool> setInt(QString key, qint64 v) override { return write(std::move(key), QVariant::fromValue(v)); }

signals:
    void released();

private:
    template <typename T> StoredValue<T> read(const QString& key, QMetaType::Type type) const
    {
        auto it = values.find(key);
        if (it == values.end())
            return StoredValue<T>::absent();
        // Type ids are compared without conversion: a QString "3060" read as an integer is a wrong
        // type, not 3060.
        if (it->second.typeId() != type)
            return StoredValue<T>::wrongType();
        return StoredValue<T>::of(it->second.value<T>());
    }
    // Key and value are taken by value because they are used after the suspension, when the
    // caller's arguments may be gone.
    QCoro::Task<bool> write(QString key, QVariant value)
    {
        // Runs before the first suspension, so the count has risen by the time the setter returns
        // its task.
        ++writes;
        auto release = qCoro(this, &ControlledStore::released);
        co_await release;
        // Read after the wait: the flag's value at release decides the outcome, and a failed write
        // leaves the map untouched.
        if (writesSucceed)
            values[key] = value;
        co_return writesSucceed;
    }
};
} // namespace

class KxStorageRepositoryTest : public QObject
{
    Q_OBJECT
private slots:
    void initAndGet_emptyStoreWritesDefault();
    void initAndGet_wrongTypeGivesDefaultAndLeavesValue();
    void set_isSeenBeforeTheStoreHasWritten();
    void storedValues_areReadAgainButOwnValuesAreCached();
    void setIntAndWait_completesAfterTheWrite();
    void failedWrite_keepsTheCachedValue();
};

void KxStorageRepositoryTest::initAndGet_emptyStoreWritesDefault()
{
    // Declared before the repository that is built over it, so it is destroyed after it.
    ControlledStore store;
    KxStorageRepository repo(store);
    QCOMPARE(repo.initAndGetInt(QStringLiteral("http_port"), 3060), 3060);
    QCOMPARE(repo.initAndGetString(QStringLiteral("lang_code"), QStringLiteral("de")), QStringLiteral("de"));
    QCOMPARE(repo.initAndGetBool(QStringLiteral("autostart"), true), true);
    // One write per default has started although none has completed; the three reads above did not
    // wait for them.
    QCOMPARE(store.writes, 3);
    store.completeWrites();
    QTRY_COMPARE(store.values.size(), std::size_t(3));
    QCOMPARE(store.values[QStringLiteral("http_port")], QVariant::fromValue(qint64(3060)));
    QCOMPARE(store.values[QStringLiteral("autostart")], QVariant(true));
    // Served from the cache now: no second write of the default.
    QCOMPARE(repo.initAndGetInt(QStringLiteral("http_port"), 1), 3060);
    QCOMPARE(store.writes, 3);
}

void KxStorageRepositoryTest::initAndGet_wrongTypeGivesDefaultAndLeavesValue()
{
    ControlledStore store;
    store.values[QStringLiteral("http_port")] = QStringLiteral("3060");
    store.values[QStringLiteral("autostart")] = QVariant::fromValue(qint64(1));
    KxStorageRepository repo(store);
    QCOMPARE(repo.initAndGetInt(QStringLiteral("http_port"), 3060), 3060);
    QCOMPARE(repo.initAndGetBool(QStringLiteral("autostart"), true), true);
    // Unlike an absent key, a value of the wrong type does not cause the default to be written
    // over it.
    QCOMPARE(store.writes, 0);
    QCOMPARE(store.values[QStringLiteral("http_port")], QVariant(QStringLiteral("3060")));
}

void KxStorageRepositoryTest::set_isSeenBeforeTheStoreHasWritten()
{
    ControlledStore store;
    store.values[QStringLiteral("autostart")] = true;
    KxStorageRepository repo(store);
    auto pending = repo.setBool(QStringLiteral("autostart"), false);
    // The store still holds true and the default is true as well, so false can come only from the
    // cache.
    QCOMPARE(repo.initAndGetBool(QStringLiteral("autostart"), true), false);
    QVERIFY(!pending.isReady());
    store.completeWrites();
    QTRY_VERIFY(pending.isReady());
    QCOMPARE(store.values[QStringLiteral("autostart")], QVariant(false));
}

void KxStorageRepositoryTest::storedValues_areReadAgainButOwnValuesAreCached()
{
    ControlledStore store;
    store.values[QStringLiteral("lang_code")] = QStringLiteral("en");
    KxStorageRepository repo(store);
    QCOMPARE(repo.initAndGetString(QStringLiteral("lang_code"), QStringLiteral("de")), QStringLiteral("en"));
    store.values[QStringLiteral("lang_code")] = QStringLiteral("nl"); // changed behind the application's back
    QCOMPARE(repo.initAndGetString(QStringLiteral("lang_code"), QStringLiteral("de")), QStringLiteral("nl"));

    (void)repo.setString(QStringLiteral("lang_code"), QStringLiteral("fr"));
    // Changed after setString(), whose write is still pending. The map now says "cs", so the "fr"
    // below shows that a value set through the repository hides later changes in the store.
    store.values[QStringLiteral("lang_code")] = QStringLiteral("cs");
    QCOMPARE(repo.initAndGetString(QStringLiteral("lang_code"), QStringLiteral("de")), QStringLiteral("fr"));
    store.completeWrites();
}

void KxStorageRepositoryTest::setIntAndWait_completesAfterTheWrite()
{
    ControlledStore store;
    KxStorageRepository repo(store);
    auto task = repo.setIntAndWait(QStringLiteral("http_port"), 4000);
    QVERIFY(!task.isReady());
    QCOMPARE(repo.initAndGetInt(QStringLiteral("http_port"), 3060), 4000);
    store.completeWrites();
    QTRY_VERIFY(task.isReady());
    QCOMPARE(store.values[QStringLiteral("http_port")], QVariant::fromValue(qint64(4000)));
}

void KxStorageRepositoryTest::failedWrite_keepsTheCachedValue()
{
    ControlledStore store;
    store.writesSucceed = false;
    KxStorageRepository repo(store);
    // Starts as true so that the check below passes only once the continuation has run with false.
    bool result = true;
    repo.setIntAndWait(QStringLiteral("dashboard_tab_index"), 2).then([&result](bool ok) { result = ok; });
    store.completeWrites();
    QTRY_VERIFY(!result);
    // The failed write left the map without this key, so the 2 comes from the cache.
    QCOMPARE(repo.initAndGetInt(QStringLiteral("dashboard_tab_index")), 2);
}

QTEST_GUILESS_MAIN(KxStorageRepositoryTest)
#include "KxStorageRepositoryTest.moc"
