/*
 * Moves a card terminal's settings between JSON and memory and checks whether easyZVT can use
 * them. Reading fills gaps with defaults and does not refuse values; faultySetting() judges them
 * afterwards, and valid() just asks whether it found something. Members that are not known here
 * are kept aside on reading and appended on writing, so a save does not lose them. Comparison goes
 * by the terminalId, change detection by dataHashCode().
 */
#include "entities/terminal/EcTerminal.h"

#include "kx_json/kx_json.h"

using kx::easyzvt::EasyZvtCom;
using kx::easyzvt::EasyZvtTyp;

namespace {

template <typename T> void combine(std::size_t& seed, const T& value)
{
    // Adding shifted copies of the seed makes the result depend on the order of the calls. With a
    // bare exclusive or, two fields of equal value would cancel out and swapped fields would give
    // the same hash.
    seed ^= std::hash<T>{}(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

} // namespace

EcTerminal EcTerminal::fromJson(const kx::json::Json& json)
{
    using namespace kx::json;
    EcTerminal terminal;
    terminal.terminalId = stringFromJson(json, "terminalId");
    terminal.name = stringFromJson(json, "name");
    terminal.com = kx::easyzvt::fromValue<EasyZvtCom>(stringFromJson(json, "com"));
    terminal.comSpeed = intFromJson(json, "comSpeed", 9600);
    terminal.comStop = intFromJson(json, "comStop", 1);
    terminal.ip = stringFromJson(json, "ip");
    terminal.port = intFromJson(json, "port", 22000);
    terminal.typ = kx::easyzvt::fromValue<EasyZvtTyp>(intFromJson(json, "typ", 0));
    // A password found in a file is still taken; the next save moves it to the secure store.
    terminal.password = stringFromJson(json, "password");
    terminal.kasseNr = intFromJson(json, "kasseNr", 1);
    terminal.kasseDruck = boolFromJson(json, "kasseDruck", false);
    // This list must name each member read above. One that is left out would also be gathered as
    // unknown and handed to appendUnknownMembers() on writing.
    terminal.unknownMembers = kx::json::unknownMembers(json, {"terminalId", "name", "com", "comSpeed", "comStop", "ip",
                                                              "port", "typ", "password", "kasseNr", "kasseDruck"});
    return terminal;
}

kx::json::Json EcTerminal::toJson() const
{
    kx::json::Json json = kx::json::Json::object();
    json["terminalId"] = terminalId;
    json["name"] = name;
    json["com"] = kx::easyzvt::value(com);
    json["comSpeed"] = comSpeed;
    json["comStop"] = comStop;
    json["ip"] = ip;
    json["port"] = port;
    json["typ"] = kx::easyzvt::value(typ);
    json["password"] = password;
    json["kasseNr"] = kasseNr;
    json["kasseDruck"] = kasseDruck;
    kx::json::appendUnknownMembers(json, unknownMembers);
    return json;
}

kx::json::Json EcTerminal::toFileJson() const
{
    // Blanks the password in a copy, so the terminal in memory can still be used after a save.
    kx::json::Json json = toJson();
    json["password"] = "";
    return json;
}

bool EcTerminal::valid() const
{
    return !faultySetting();
}

std::optional<std::string> EcTerminal::faultySetting() const
{
    // The largest unsigned 32-bit value. The comparison is done in 64 bits, so 4294967296 is
    // refused here instead of being cut to 0 later.
    constexpr std::int64_t largestDword = 4294967295;
    // Checked before the split by connection, so it applies to both kinds and is reported ahead of
    // a missing address.
    if (kasseNr <= 0 || kasseNr > largestDword)
        return "Kassen-Nr.";
    // A LAN terminal is judged by address and port only; a leftover comSpeed of 0 does not make it
    // invalid. The other connections skip address and port in turn.
    if (com == EasyZvtCom::LAN) {
        if (ip.empty())
            return "IP-Adresse";
        if (port <= 0 || port > 65535)
            return "Port";
        return std::nullopt;
    }
    if (comSpeed <= 0 || comSpeed > largestDword)
        return "ComSpeed";
    // Unlike comSpeed, 0 is allowed here.
    if (comStop < 0 || comStop > largestDword)
        return "ComStop";
    return std::nullopt;
}

bool EcTerminal::operator==(const EcTerminal& other) const
{
    return terminalId == other.terminalId;
}

std::size_t EcTerminal::hash() const
{
    // Must use nothing beyond what operator== compares, or equal terminals could land in different
    // buckets.
    return std::hash<std::string>{}(terminalId);
}

std::size_t EcTerminal::dataHashCode() const
{
    std::size_t seed = 0;
    combine(seed, terminalId);
    combine(seed, name);
    combine(seed, com);
    combine(seed, comSpeed);
    combine(seed, comStop);
    combine(seed, ip);
    combine(seed, port);
    combine(seed, typ);
    // Included so that a new password alone counts as a change, although toString() does not show
    // it.
    combine(seed, password);
    combine(seed, kasseNr);
    combine(seed, kasseDruck);
    return seed;
}

std::string EcTerminal::toString() const
{
    return "EcTerminal{terminalId: " + terminalId + ", name: " + name +
           ", com: " + std::string(kx::easyzvt::identifier(com)) + ", comSpeed: " + std::to_string(comSpeed) +
           ", comStop: " + std::to_string(comStop) + ", ip: " + ip + ", port: " + std::to_string(port) +
           ", typ: " + std::string(kx::easyzvt::identifier(typ)) + ", kasseNr: " + std::to_string(kasseNr) +
           ", kasseDruck: " + (kasseDruck ? "true" : "false") + "}";
}
