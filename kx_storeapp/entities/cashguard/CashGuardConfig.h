#pragma once
// Connection settings of the CashGuard server, one per installation. The password is deliberately not
// part of it: it lives in the secure store, so it never reaches the preferences file or a log line.

#include "kx_json/kx_json_fwd.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class CashGuardConfig : public kx::json::KxJsonEncodable
{
public:
    std::string server = "localhost";
    std::int64_t port = 81;
    std::string path = "/CashGuardWebAPI";
    std::string username = "user";

    CashGuardConfig() = default;
    CashGuardConfig(std::string server, std::int64_t port, std::string path, std::string username);

    // Missing or unusable members take the defaults above; an empty object gives the default configuration.
    static CashGuardConfig fromJson(const kx::json::Json& json);
    // {"server", "port", "path", "username"}, nothing else.
    kx::json::Json toJson() const override;

    // A non-empty server and a port in 1..65535.
    bool valid() const;
    // "http://<server>:<port><path>"; the path carries its own leading "/".
    std::string endpointUrl() const;

    bool operator==(const CashGuardConfig& other) const;
    std::size_t hash() const;
    std::string toString() const;
};

template <>
struct std::hash<CashGuardConfig>
{
    std::size_t operator()(const CashGuardConfig& config) const noexcept { return config.hash(); }
};
