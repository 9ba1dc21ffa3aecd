#pragma once

#include "kx_storage_repository/KeyValueStore.h"

#include <QThreadPool>
#include <QVariant>

#include <map>

// The preference store: one JSON object in a file, key → text, truth value or integer, with the
// type of each value kept. Every write replaces the file atomically on a worker thread; writes land
// in the order they were made.
class PreferencesKeyValueStore : public KeyValueStore
{
public:
    // Reads the file at once. A file that is not a JSON object is moved aside and the store starts empty.
    explicit PreferencesKeyValueStore(QString filePath);
    ~PreferencesKeyValueStore() override;

    // ~/.config/kx_storeapp/preferences.json, or the platform's equivalent.
    static QString defaultFilePath();

    StoredValue<QString> getString(const QString& key) const override;
    QCoro::Task<bool> setString(QString key, QString value) override;
    StoredValue<bool> getBool(const QString& key) const override;
    QCoro::Task<bool> setBool(QString key, bool value) override;
    StoredValue<qint64> getInt(const QString& key) const override;
    QCoro::Task<bool> setInt(QString key, qint64 value) override;

    const QString& filePath() const { return _filePath; }

private:
    QCoro::Task<bool> store(QString key, QVariant value);
    void load();

    QString _filePath;
    // QVariant of QString, bool or qint64; std::map keeps the file's keys sorted and stable.
    std::map<QString, QVariant> _values;
    QThreadPool _writer;
};
