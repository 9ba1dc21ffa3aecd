/*
 * Pins how CashGuardConfig turns JSON into settings and settings into a web address. Decoding
 * replaces an unusable member by its default but does not judge ranges, so a decoded configuration
 * can still fail valid(). endpoint() gives a URL just for valid settings, while endpointUrl()
 * gives a readable text for refused ones too. The last cases fix which edits the hash must show
 * and that the password stays out of toJson() and toString().
 */
#include "entities/cashguard/CashGuardConfig.h"
#include "entities/cashguard/CashGuardConfigWithPassword.h"
#include "kx_json/kx_json.h"

#include <doctest/doctest.h>

#include <string>
#include <unordered_set>

using kx::json::Json;

TEST_CASE("An empty object decodes to the default configuration")
{
    const CashGuardConfig config = CashGuardConfig::fromJson(Json::object());
    CHECK(config.server == "localhost");
    CHECK(config.port == 81);
    CHECK(config.path == "/CashGuardWebAPI");
    CHECK(config.username == "user");
    CHECK(config.valid());
    CHECK(config == CashGuardConfig());
    // Comparing the dumped text rather than single members also fixes their order and the compact
    // layout.
    CHECK(config.toJson().dump() == R"({"server":"localhost","port":81,"path":"/CashGuardWebAPI","username":"user"})");
    CHECK(config.endpointUrl() == "http://localhost:81/CashGuardWebAPI");
    CHECK(config.toString() == "CashGuardConfig{server: localhost, port: 81, path: /CashGuardWebAPI, username: user}");
}

TEST_CASE("Encoding writes the four members in order, texts unescaped beyond JSON's needs")
{
    // The quote and the backslash must be escaped in JSON, while ü and ë have to come out as they
    // are.
    const CashGuardConfig config("kasse-ü.local", 8080, "/api \"v2\"", "Zoë\\");
    CHECK(config.toJson().dump() ==
          R"({"server":"kasse-ü.local","port":8080,"path":"/api \"v2\"","username":"Zoë\\"})");
    CHECK(CashGuardConfig::fromJson(config.toJson()) == config);
    // Goes through the text as well, so an escaping mistake that the in-memory round trip above
    // cannot show would appear here.
    CHECK(CashGuardConfig::fromJson(Json::parse(config.toJson().dump())) == config);
}

TEST_CASE("Decoding is lenient: unusable members take their defaults")
{
    struct Row
    {
        const char* json;
        const char* server;
        std::int64_t port;
        const char* path;
        const char* username;
    };
    // A port may come as text, even with blanks around it: " 443 " gives 443. A number written
    // with a fraction does not count as an integer, so 8080.0 falls back to 81 just like 81.5.
    // 99999 is kept, because the range is the business of valid(), not of decoding. A root that is
    // not an object behaves like an object without members.
    const Row rows[] = {
        {R"({"server":"cg","port":8080,"path":"/x","username":"u"})", "cg", 8080, "/x", "u"},
        {R"({"port":"8080"})", "localhost", 8080, "/CashGuardWebAPI", "user"},
        {R"({"port":" 443 "})", "localhost", 443, "/CashGuardWebAPI", "user"},
        {R"({"port":"eighty"})", "localhost", 81, "/CashGuardWebAPI", "user"},
        {R"({"port":81.5})", "localhost", 81, "/CashGuardWebAPI", "user"},
        {R"({"port":8080.0})", "localhost", 81, "/CashGuardWebAPI", "user"},
        {R"({"port":null,"server":null})", "localhost", 81, "/CashGuardWebAPI", "user"},
        {R"({"port":true,"username":false})", "localhost", 81, "/CashGuardWebAPI", "user"},
        {R"({"port":99999})", "localhost", 99999, "/CashGuardWebAPI", "user"},
        {R"({"server":5,"path":["/x"],"username":{"a":1}})", "localhost", 81, "/CashGuardWebAPI", "user"},
        {R"({"server":"","path":"","username":""})", "", 81, "", ""},
        {R"([{"server":"cg"}])", "localhost", 81, "/CashGuardWebAPI", "user"},
        {R"("server")", "localhost", 81, "/CashGuardWebAPI", "user"},
        {R"(null)", "localhost", 81, "/CashGuardWebAPI", "user"},
    };
    for (const Row& row : rows) {
        // CHECK carries on after a failure, so the captured JSON is what tells which row went
        // wrong.
        CAPTURE(row.json);
        const CashGuardConfig config = CashGuardConfig::fromJson(Json::parse(row.json));
        CHECK(config.server == row.server);
        CHECK(config.port == row.port);
        CHECK(config.path == row.path);
        CHECK(config.username == row.username);
    }
}

TEST_CASE("valid needs a server and a port in 1..65535")
{
    struct Row
    {
        const char* server;
        std::int64_t port;
        bool valid;
    };
    // Holds both edges of the port range from each side: 0 and 65536 fail, 1 and 65535 pass.
    const Row rows[] = {
        {"localhost", 0, false}, {"localhost", 65536, false}, {"localhost", -81, false}, {"", 81, false},
        {"localhost", 1, true},  {"localhost", 65535, true},  {"10.0.0.5", 81, true},
    };
    for (const Row& row : rows) {
        CAPTURE(row.server);
        CAPTURE(row.port);
        CHECK(CashGuardConfig(row.server, row.port, "", "").valid() == row.valid);
    }
}

TEST_CASE("endpointUrl puts the path right after the port")
{
    CHECK(CashGuardConfig("10.0.0.5", 8080, "/cg", "u").endpointUrl() == "http://10.0.0.5:8080/cg");
    CHECK(CashGuardConfig("cg", 81, "", "u").endpointUrl() == "http://cg:81");
    // An IPv6 address has colons of its own and needs brackets, otherwise the port could not be
    // told from the address.
    CHECK(CashGuardConfig("::1", 81, "/cg", "u").endpointUrl() == "http://[::1]:81/cg");
}

TEST_CASE("Only a bare host and a plain path make an endpoint; anything else cannot redirect the requests")
{
    struct Row
    {
        const char* server;
        const char* path;
        // The host and path the requests would go to; empty when the configuration is refused.
        const char* host;
        const char* urlPath;
    };
    const Row rows[] = {
        {"localhost", "/CashGuardWebAPI", "localhost", "/CashGuardWebAPI"},
        {"192.168.1.20", "/cg api", "192.168.1.20", "/cg api"},
        {"kasse-7.example", "", "kasse-7.example", ""},
        {"fe80::1", "/x", "fe80::1", "/x"},
        {"localhost@other.example", "/CashGuardWebAPI", "", ""},
        {"other.example/x?", "/CashGuardWebAPI", "", ""},
        {"http://localhost", "/CashGuardWebAPI", "", ""},
        {"localhost:82", "/CashGuardWebAPI", "", ""},
        {"local host", "/CashGuardWebAPI", "", ""},
        {"localhost#", "/CashGuardWebAPI", "", ""},
        {"user:pw@localhost", "/CashGuardWebAPI", "", ""},
        {"other.example%2F", "/CashGuardWebAPI", "", ""},
        {"localhost", "CashGuardWebAPI", "", ""},
        {"localhost", "/a?b=1", "", ""},
        {"localhost", "/a#b", "", ""},
        {"localhost", "@other.example/x", "", ""},
    };
    for (const Row& row : rows) {
        CAPTURE(row.server);
        CAPTURE(row.path);
        const CashGuardConfig config(row.server, 81, row.path, "u");
        const bool accepted = *row.host != '\0';
        CHECK(config.valid() == accepted);
        const QUrl url = config.endpoint();
        // A refused configuration yields an empty URL, so there is no half-built address to send a
        // request to.
        CHECK(url.isEmpty() == !accepted);
        if (accepted) {
            CHECK(url.host().toStdString() == row.host);
            CHECK(url.port() == 81);
            // QUrl::path() decodes by default, so "/cg api" comes back with its blank even though
            // it travels as %20.
            CHECK(url.path().toStdString() == row.urlPath);
            CHECK(url.userInfo().isEmpty());
            CHECK(!url.hasQuery());
            CHECK(!url.hasFragment());
        } else {
            // Still shown as typed, so the user can see what to mend.
            CHECK(config.endpointUrl() == "http://" + std::string(row.server) + ":81" + row.path);
        }
    }
}

TEST_CASE("Configurations are equal when all four fields are")
{
    const CashGuardConfig base("cg", 81, "/p", "u");
    // Each entry differs from base in a single field, so a field left out of the comparison fails
    // exactly one row.
    const CashGuardConfig others[] = {
        {"cg2", 81, "/p", "u"},
        {"cg", 82, "/p", "u"},
        {"cg", 81, "/q", "u"},
        {"cg", 81, "/p", "v"},
    };
    for (const CashGuardConfig& other : others) {
        CAPTURE(other.toString());
        CHECK_FALSE(other == base);
        // Hashes may collide in general; these are required to differ because a change is detected
        // by comparing them.
        CHECK(other.hash() != base.hash());
    }
    const CashGuardConfig copy = CashGuardConfig::fromJson(base.toJson());
    CHECK(copy == base);
    CHECK(copy.hash() == base.hash());
    // base and copy are equal and fall together, so three insertions leave two elements.
    CHECK(std::unordered_set<CashGuardConfig>{base, copy, others[0]}.size() == 2);
}

TEST_CASE("The configuration dialog compares hashes, so equal fields edited together still change it")
{
    // Path and user name holding the same text, both edited to a new one.
    const CashGuardConfig before("cg", 81, "/a", "/a");
    // With a plain exclusive or, two equal texts cancel out: "/a" with "/a" gives 0 and so does
    // "/b" with "/b", and the edit would go unnoticed.
    const CashGuardConfig after("cg", 81, "/b", "/b");
    CHECK(before.hash() != after.hash());
    // Holds the same texts as before but in other fields, so a hash that ignores the order of the
    // fields would not change.
    const CashGuardConfig swapped("/a", 81, "cg", "/a");
    CHECK(before.hash() != swapped.hash());
}

TEST_CASE("The password never reaches the JSON form or a text form")
{
    // A stored password member is simply not taken over by fromJson(), so encoding again drops it.
    const Json stored = Json::parse(R"({"server":"cg","port":81,"path":"/p","username":"u","password":"Geheim#42"})");
    const CashGuardConfig config = CashGuardConfig::fromJson(stored);
    CHECK(config.toJson().dump() == R"({"server":"cg","port":81,"path":"/p","username":"u"})");

    const CashGuardConfigWithPassword edited{config, std::string("Geheim#42")};
    CHECK(edited.toString().find("Geheim") == std::string::npos);
    CHECK(edited.toString() ==
          "CashGuardConfigWithPassword{config: CashGuardConfig{server: cg, port: 81, path: /p, username: u}, "
          "password: (hidden)}");
    // No password at all means that it was not edited, and the text form must keep that apart from
    // a hidden new one.
    const CashGuardConfigWithPassword untouched{config, std::nullopt};
    CHECK(untouched.toString().find("(unchanged)") != std::string::npos);
}
