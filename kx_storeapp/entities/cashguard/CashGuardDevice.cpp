/*
 * Converts a device to and from JSON and compares it in two ways: equality and hash() look at the
 * id alone, while dataHashCode() covers the id, name and cId.
 */
#include "entities/cashguard/CashGuardDevice.h"

#include "entities/cashguard/HashCombine.h"
#include "kx_json/kx_json.h"

#include <utility>

CashGuardDevice::CashGuardDevice(std::string id, std::string name, std::string cId)
    : id(std::move(id)), name(std::move(name)), cId(std::move(cId))
{
}

CashGuardDevice CashGuardDevice::fromJson(const kx::json::Json& json)
{
    CashGuardDevice device(kx::json::stringFromJson(json, "id"), kx::json::stringFromJson(json, "name"),
                           kx::json::stringFromJson(json, "cId"));
    // This list must match the keys toJson() writes itself; a key missing here would be kept as
    // unknown as well as read into its field.
    device.unknownMembers = kx::json::unknownMembers(json, {"id", "name", "cId"});
    return device;
}

kx::json::Json CashGuardDevice::toJson() const
{
    kx::json::Json json = kx::json::Json::object();
    json["id"] = id;
    json["name"] = name;
    json["cId"] = cId;
    kx::json::appendUnknownMembers(json, unknownMembers);
    return json;
}

bool CashGuardDevice::valid() const
{
    return !name.empty() && !cId.empty();
}

bool CashGuardDevice::operator==(const CashGuardDevice& other) const
{
    return id == other.id;
}

std::size_t CashGuardDevice::hash() const
{
    return std::hash<std::string>{}(id);
}

std::size_t CashGuardDevice::dataHashCode() const
{
    // unknownMembers stays out, so a difference there alone does not change the code.
    return cashguard::detail::hashFields(id, name, cId);
}

std::string CashGuardDevice::toString() const
{
    return "CashGuardDevice{id: " + id + ", name: " + name + ", cId: " + cId + "}";
}
