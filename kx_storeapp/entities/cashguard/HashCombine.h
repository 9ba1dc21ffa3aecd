#pragma once
// Mixes field hashes in order. A plain exclusive or would cancel two equal fields, so a device whose
// name and cId were both changed from "1" to "2" would hash as unchanged and its edit be missed.

#include <cstddef>
#include <functional>

namespace cashguard::detail {

inline std::size_t hashCombine(std::size_t seed, std::size_t value)
{
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

template <typename... T> std::size_t hashFields(const T&... fields)
{
    std::size_t seed = 0;
    ((seed = hashCombine(seed, std::hash<T>{}(fields))), ...);
    return seed;
}

} // namespace cashguard::detail
