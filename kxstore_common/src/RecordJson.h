#pragma once
// Reading and writing steps shared by the order and display records. Only for the records' .cpp
// files: it pulls in the full JSON header.

#include "kx_json/kx_json.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

namespace kxstore_common::detail {

using kx::json::Json;

// JSON cannot spell infinity or NaN (they would go out as null), so such a value is as unusable as
// a missing one and reads as 0.0, like any other number that cannot be used.
inline double numberFromJson(const Json& object, std::string_view key)
{
    const double value = kx::json::doubleFromJson(object, key);
    return std::isfinite(value) ? value : 0.0;
}

inline const Json* memberOf(const Json& object, std::string_view key)
{
    if (!object.is_object())
        return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// The member when it holds an object; nothing when it is missing or of another kind.
inline const Json* objectMember(const Json& object, std::string_view key)
{
    const Json* member = memberOf(object, key);
    return member && member->is_object() ? member : nullptr;
}

// An inner record that must be there as an object; its own required parts must be there too.
template <typename T> std::optional<T> requiredRecord(const Json& object, std::string_view key)
{
    const Json* member = objectMember(object, key);
    if (!member)
        return std::nullopt;
    return T::fromJson(*member);
}

// Element conversion for lists of records: an element that is no object cannot be read.
template <typename T> std::optional<T> recordElement(const Json& value)
{
    if (!value.is_object())
        return std::nullopt;
    return T::fromJson(value);
}

template <typename T> std::vector<T> recordListFromJson(const Json& object, std::string_view key)
{
    return kx::json::listFromJson<T>(object, key, &recordElement<T>);
}

template <typename T> Json recordListToJson(const std::vector<T>& records)
{
    Json list = Json::array();
    for (const T& record : records)
        list.push_back(record.toJson());
    return list;
}

} // namespace kxstore_common::detail
