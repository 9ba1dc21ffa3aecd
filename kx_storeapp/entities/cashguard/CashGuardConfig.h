#pragma once
// Connection settings of the CashGuard server, one per installation. The password is deliberately not
// part of it: it lives in the secure store, so it never reaches the preferences file or a log line.

#include "kx_json/kx_json_fwd.h"

#include <QUrl>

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

    // A host name or IP address and nothing else: no scheme, user, port, path, query, fragment or space.
    // Anything more would let the text steer requests (and their password) to another host.
    static bool serverAcceptable(const std::string& server);
    // Empty, or beginning with "/" and free of "?" and "#".
    static bool pathAcceptable(const std::string& path);

    // An acceptable server and path and a port in 1..65535.
    bool valid() const;
    // http://<server>:<port><path>, put together part by part; an empty URL for a configuration that is
    // not valid, so nothing is ever sent to it.
    QUrl endpoint() const;
    // The endpoint as text. A configuration that is not valid shows its parts joined as they are, so the
    // user sees what is wrong; that text is for reading only.
    std::string endpointUrl() const;

    bool operator==(const CashGuardConfig& other) const;
    std::size_t hash() const;
    std::string toString() const;
};

template <> struct std::hash<CashGuardConfig>
{
    std::size_t operator()(const CashGuardConfig& config) const noexcept { return config.hash(); }
};
