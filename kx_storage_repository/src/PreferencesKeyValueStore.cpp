/*
 * Holds all preferences in a map that is filled once from the file and answers every read. A write
 * changes the map, renders the whole of it as JSON on the calling thread and hands the finished
 * bytes to a single worker, which replaces the file. The worker never touches the map, and no lock
 * guards it, so reads and writes must come from one thread. Each value's QVariant type is its
 * stored type: reads compare it exactly and never convert.
 */
#include "kx_storage_repository/PreferencesKeyValueStore.h"

#include "kx_json/kx_json.h"
#include "kx_storage_repository/DurableFile.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QtConcurrent>

namespace {
Q_LOGGING_CATEGORY(lcPreferences, "PreferencesKeyValueStore")

using kx::json::Json;

// Returns an invalid QVariant for null, fractions, arrays and objects, which load() then skips.
// Such keys read as absent and are missing from the next file written.
QVariant fromJsonValue(const Json& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number_integer() && !value.is_number_unsigned())
        return static_cast<qint64>(value.get<std::int64_t>());
    // Larger numbers do not fit qint64: 9223372036854775808 is one too many and is dropped, where
    // a cast would turn it negative.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX))
        return static_cast<qint64>(value.get<std::uint64_t>());
    return {}; // other kinds are kept out: no typed read could return them
}

Json toJsonValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::LongLong:
        return static_cast<std::int64_t>(value.toLongLong());
    // The map holds only text, truth values and qint64, so this branch is the text case.
    default:
        return value.toString().toStdString();
    }
}

// Keeps "not there" and "there with another type" apart, because the init-and-get rule writes a
// default only for the former. The text "5" read as an integer gives wrongType, not 5.
template <typename T>
StoredValue<T> typedRead(const std::map<QString, QVariant>& values, const QString& key, QMetaType::Type type)
{
    auto it = values.find(key);
    if (it == values.end())
        return StoredValue<T>::absent();
    if (it->second.typeId() != type)
        return StoredValue<T>::wrongType();
    return StoredValue<T>::of(it->second.value<T>());
}
} // namespace

PreferencesKeyValueStore::PreferencesKeyValueStore(QString filePath) : _filePath(std::move(filePath))
{
    _writer.setMaxThreadCount(1); // one writer: a later snapshot can never be overtaken by an earlier one
    load();
}

PreferencesKeyValueStore::~PreferencesKeyValueStore()
{
    // Blocks until the queued snapshots are on disk, so a set shortly before shutdown is not lost.
    _writer.waitForDone();
}

QString PreferencesKeyValueStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/preferences.json");
}

void PreferencesKeyValueStore::load()
{
    QFile file(_filePath);
    // No file is the normal first start: the map stays empty and nothing is logged.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcPreferences).noquote() << "load(): cannot read " << _filePath << ": " << file.errorString();
        return;
    }
    const QByteArray bytes = file.readAll();
    // Closed before a possible rename below, since Windows can refuse to rename an open file.
    file.close();
    std::optional<Json> document = kx::json::parseLimited(std::string_view(bytes.constData(), bytes.size()));
    if (!document || !document->is_object()) {
        const QString aside = kx::files::moveAside(_filePath);
        qCWarning(lcPreferences).noquote() << "load(): " << _filePath << " is not a JSON object, moved to "
                                           << (aside.isEmpty() ? QStringLiteral("<rename failed>") : aside);
        return;
    }
    for (const auto& [key, value] : document->items()) {
        QVariant typed = fromJsonValue(value);
        if (typed.isValid())
            _values[QString::fromStdString(key)] = std::move(typed);
    }
}

StoredValue<QString> PreferencesKeyValueStore::getString(const QString& key) const
{
    return typedRead<QString>(_values, key, QMetaType::QString);
}

StoredValue<bool> PreferencesKeyValueStore::getBool(const QString& key) const
{
    return typedRead<bool>(_values, key, QMetaType::Bool);
}

StoredValue<qint64> PreferencesKeyValueStore::getInt(const QString& key) const
{
    return typedRead<qint64>(_values, key, QMetaType::LongLong);
}

QCoro::Task<bool> PreferencesKeyValueStore::setString(QString key, QString value)
{
    return store(std::move(key), std::move(value));
}

QCoro::Task<bool> PreferencesKeyValueStore::setBool(QString key, bool value)
{
    return store(std::move(key), value);
}

QCoro::Task<bool> PreferencesKeyValueStore::setInt(QString key, qint64 value)
{
    // Stored as LongLong, the type getInt() and toJsonValue() look for; a plain int would be read
    // back as wrongType.
    return store(std::move(key), QVariant::fromValue(value));
}

// Writes the complete map for each change, so the last of several queued writes contains all the
// earlier ones. The task yields false when the file could not be replaced.
QCoro::Task<bool> PreferencesKeyValueStore::store(QString key, QVariant value)
{
    // Done before the first suspension: reads see the value at once, and it stays in memory even
    // if the write fails.
    _values[key] = std::move(value);
    Json document = Json::object();
    for (const auto& [k, v] : _values)
        document[k.toStdString()] = toJsonValue(v);
    const QByteArray bytes = QByteArray::fromStdString(document.dump(2));
    // The worker and the code after the co_await use this copy rather than the member, so neither
    // depends on the store object.
    const QString path = _filePath;
    // A named future: GCC 12 mishandles temporaries inside a co_await expression.
    QFuture<QString> write = QtConcurrent::run(&_writer, [path, bytes] {
        QString errorText;
        return kx::files::writeDurably(path, bytes, &errorText) ? QString() : errorText;
    });
    const QString errorText = co_await write;
    // A null text stands for success; anything else is the reason for the failure.
    if (!errorText.isNull()) {
        qCWarning(lcPreferences).noquote() << "store(): writing " << path << " failed: " << errorText;
        co_return false;
    }
    co_return true;
}
