#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class KxStorageRepository;

// Time-based (version 1) identifiers whose node is six random bytes drawn once per installation and
// kept in the settings, so that every identifier made on one till ends in the same twelve digits.
class KxUuid
{
public:
    // 100-nanosecond intervals since 1970-01-01 UTC; replaceable for tests.
    using Clock = std::function<std::int64_t()>;

    explicit KxUuid(KxStorageRepository& storage, Clock clock = systemClock());

    // A new identifier, "xxxxxxxx-xxxx-1xxx-yxxx-xxxxxxxxxxxx" in lowercase.
    QString v1();
    std::array<std::uint8_t, 6> nodeId();

    static Clock systemClock();

private:
    KxStorageRepository& _storage;
    Clock _clock;
    std::uint16_t _clockSequence;
    std::uint64_t _lastTimestamp = 0;
};
