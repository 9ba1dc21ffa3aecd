#pragma once
// One cash device driven by the CashGuard server, as kept in the device list and copied into transactions.

#include "kx_json/kx_json_fwd.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class CashGuardDevice : public kx::json::KxJsonEncodable
{
public:
    // The system's own key, a time-based identifier given when the device is first saved.
    std::string id;
    // The label shown to the user.
    std::string name;
    // The device's client id at the CashGuard server, sent as "cID" with every request about it.
    std::string cId;

    CashGuardDevice() = default;
    CashGuardDevice(std::string id, std::string name, std::string cId);

    // Missing or mistyped members read as empty texts.
    static CashGuardDevice fromJson(const kx::json::Json& json);
    // {"id", "name", "cId"}
    kx::json::Json toJson() const override;

    // A non-empty name and cId; the id is not needed.
    bool valid() const;

    // Devices are the same device when their ids match, whatever their names.
    bool operator==(const CashGuardDevice& other) const;
    // Follows equality: the id only.
    std::size_t hash() const;
    // All three fields; the device dialog compares it to see whether anything was edited.
    std::size_t dataHashCode() const;
    std::string toString() const;
    // Members of another version, written back after the known ones.
    std::shared_ptr<const kx::json::Json> unknownMembers;
};

template <> struct std::hash<CashGuardDevice>
{
    std::size_t operator()(const CashGuardDevice& device) const noexcept { return device.hash(); }
};
