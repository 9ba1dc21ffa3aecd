#pragma once

#include <QCoroTask>
#include <QString>

#include <utility>

// What a typed read of the preference store found: nothing, a value, or a value of another type.
template <typename T> class StoredValue
{
public:
    static StoredValue absent() { return StoredValue(State::absent, T{}); }
    static StoredValue of(T value) { return StoredValue(State::present, std::move(value)); }
    static StoredValue wrongType() { return StoredValue(State::wrongType, T{}); }

    bool isAbsent() const { return _state == State::absent; }
    bool hasValue() const { return _state == State::present; }
    bool isWrongType() const { return _state == State::wrongType; }
    const T& value() const { return _value; }

private:
    enum class State
    {
        absent,
        present,
        wrongType
    };
    StoredValue(State state, T value) : _state(state), _value(std::move(value)) {}
    State _state;
    T _value;
};

// Typed primitive operations over the platform's preference store. Reads are served from memory;
// writes complete asynchronously with true once the value is stored.
class KeyValueStore
{
public:
    virtual ~KeyValueStore() = default;

    virtual StoredValue<QString> getString(const QString& key) const = 0;
    virtual QCoro::Task<bool> setString(QString key, QString value) = 0;
    virtual StoredValue<bool> getBool(const QString& key) const = 0;
    virtual QCoro::Task<bool> setBool(QString key, bool value) = 0;
    virtual StoredValue<qint64> getInt(const QString& key) const = 0;
    virtual QCoro::Task<bool> setInt(QString key, qint64 value) = 0;
};
