#include "kx_uuid/KxUuid.h"

#include "kx_storage_repository/KxStorageRepository.h"

#include <QRandomGenerator>

#include <chrono>

namespace {
// From 1582-10-15 (the Gregorian reform) to 1970-01-01, in 100-nanosecond intervals.
constexpr std::uint64_t gregorianToUnixOffset = 0x01B21DD213814000ULL;
} // namespace

// The bound gives 0 to 0x3FFF, the 14 bits the format has for the clock sequence.
KxUuid::KxUuid(KxStorageRepository& storage, Clock clock)
    : _storage(storage), _clock(std::move(clock)),
      _clockSequence(static_cast<std::uint16_t>(QRandomGenerator::system()->bounded(0x4000)))
{
}

KxUuid::Clock KxUuid::systemClock()
{
    return [] {
        const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
        return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() /
                                         100);
    };
}

std::array<std::uint8_t, 6> KxUuid::nodeId()
{
    std::array<std::uint8_t, 6> node{};
    for (int i = 0; i < 6; ++i) {
        const Setting<qint64> byte = settings::uuidNodeByte(i);
        // A negative value means that no byte has been drawn yet.
        if (_storage.initAndGet(byte) < 0)
            (void)_storage.set(byte, QRandomGenerator::system()->bounded(256));
        // Read back from the storage, so the identifier uses what the settings hold.
        node[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(_storage.initAndGet(byte) & 0xFF);
    }
    return node;
}

QString KxUuid::v1()
{
    // Identifiers made within one clock tick, or after the clock stepped back, still differ: the
    // timestamp only ever moves forward within the process.
    std::uint64_t timestamp = static_cast<std::uint64_t>(_clock()) + gregorianToUnixOffset;
    if (timestamp <= _lastTimestamp)
        timestamp = _lastTimestamp + 1;
    _lastTimestamp = timestamp;

    const auto node = nodeId();
    const std::uint32_t timeLow = static_cast<std::uint32_t>(timestamp & 0xFFFFFFFFULL);
    const std::uint16_t timeMid = static_cast<std::uint16_t>((timestamp >> 32) & 0xFFFF);
    const std::uint16_t timeHiAndVersion = static_cast<std::uint16_t>(((timestamp >> 48) & 0x0FFF) | 0x1000);
    const std::uint16_t clockSeq = static_cast<std::uint16_t>((_clockSequence & 0x3FFF) | 0x8000);

    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%02x%02x%02x%02x%02x%02x", timeLow, timeMid, timeHiAndVersion,
                  clockSeq, node[0], node[1], node[2], node[3], node[4], node[5]);
    return QString::fromLatin1(text, 36);
}
