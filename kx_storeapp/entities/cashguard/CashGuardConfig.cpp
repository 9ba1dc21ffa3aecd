/*
 * Decodes, checks and prints the connection settings, and builds the request URL from them.
 * Decoding applies no range or syntax check of its own, so a configuration can exist and be stored
 * while valid() refuses it. The check comes in endpoint(), which gives an empty URL then, and
 * endpointUrl() falls back to plain text.
 */
#include "entities/cashguard/CashGuardConfig.h"

#include "entities/cashguard/HashCombine.h"
#include "kx_json/kx_json.h"

#include <QString>

#include <utility>

CashGuardConfig::CashGuardConfig(std::string server, std::int64_t port, std::string path, std::string username)
    : server(std::move(server)), port(port), path(std::move(path)), username(std::move(username))
{
}

CashGuardConfig CashGuardConfig::fromJson(const kx::json::Json& json)
{
    const CashGuardConfig defaults;
    return CashGuardConfig(kx::json::stringFromJson(json, "server", defaults.server),
                           kx::json::intFromJson(json, "port", defaults.port),
                           kx::json::stringFromJson(json, "path", defaults.path),
                           kx::json::stringFromJson(json, "username", defaults.username));
}

kx::json::Json CashGuardConfig::toJson() const
{
    kx::json::Json json = kx::json::Json::object();
    json["server"] = server;
    json["port"] = port;
    json["path"] = path;
    json["username"] = username;
    return json;
}

bool CashGuardConfig::serverAcceptable(const std::string& server)
{
    // Separators are refused before any URL is built: "localhost" passes this test, "user@host"
    // and "host/x" do not.
    if (server.empty() || server.find_first_of("/\\@?#% \t\r\n") != std::string::npos)
        return false;
    // The strict host check refuses a colon unless the whole text is an IPv6 address.
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QString::fromStdString(server), QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty();
}

bool CashGuardConfig::pathAcceptable(const std::string& path)
{
    // The empty test must stay first, because front() on an empty string is undefined.
    return path.empty() || (path.front() == '/' && path.find_first_of("?#") == std::string::npos);
}

bool CashGuardConfig::valid() const
{
    return port >= 1 && port <= 65535 && serverAcceptable(server) && pathAcceptable(path);
}

QUrl CashGuardConfig::endpoint() const
{
    if (!valid())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QString::fromStdString(server), QUrl::StrictMode);
    // The cast cannot lose digits, as valid() has already limited the port to 1..65535.
    url.setPort(static_cast<int>(port));
    // Decoded mode takes a percent sign literally, so a path "/a%20b" goes out as "/a%2520b".
    url.setPath(QString::fromStdString(path), QUrl::DecodedMode);
    return url.isValid() ? url : QUrl();
}

std::string CashGuardConfig::endpointUrl() const
{
    const QUrl url = endpoint();
    if (url.isValid() && !url.isEmpty())
        return url.toString().toStdString();
    return "http://" + server + ":" + std::to_string(port) + path;
}

bool CashGuardConfig::operator==(const CashGuardConfig& other) const
{
    return server == other.server && port == other.port && path == other.path && username == other.username;
}

std::size_t CashGuardConfig::hash() const
{
    // Takes the same four fields as operator==, so equal configurations hash alike.
    return cashguard::detail::hashFields(server, port, path, username);
}

std::string CashGuardConfig::toString() const
{
    return "CashGuardConfig{server: " + server + ", port: " + std::to_string(port) + ", path: " + path +
           ", username: " + username + "}";
}
