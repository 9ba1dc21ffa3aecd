#pragma once
// A card terminal that easyZVT drives. The password is plain text in memory (easyZVT needs it) but
// never leaves the process through a file or a log line: see toFileJson() and toString().

#include "kx_easyzvt/easyzvt_constants.h"
#include "kx_json/kx_json_fwd.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class EcTerminal : public kx::json::KxJsonEncodable
{
public:
    EcTerminal() = default;

    // "com" and "typ" carry easyZVT's codes; codes without a member read as LAN and Allgemein.
    static EcTerminal fromJson(const kx::json::Json& json);
    // The full form, password included: what the terminal dialog copies through.
    kx::json::Json toJson() const override;
    // The form for files: the same members with "password" always "", because the password
    // belongs in the secure store.
    kx::json::Json toFileJson() const;

    bool valid() const;
    // The first setting that keeps easyZVT from working with the terminal, by its label in the terminal
    // form ("IP-Adresse", "Port", "ComSpeed", "ComStop", "Kassen-Nr."); nothing when it is valid. Numbers
    // go into easyZVT's 32-bit registry values and must fit them uncut.
    std::optional<std::string> faultySetting() const;

    // Identity is the terminalId alone.
    bool operator==(const EcTerminal& other) const;
    std::size_t hash() const;
    // Covers every field, so an editor can tell whether anything was changed.
    std::size_t dataHashCode() const;
    // For log lines; leaves the password out.
    std::string toString() const;

    std::string terminalId;
    std::string name;
    kx::easyzvt::EasyZvtCom com = kx::easyzvt::EasyZvtCom::LAN;
    std::int64_t comSpeed = 9600;
    std::int64_t comStop = 1;
    std::string ip;
    std::int64_t port = 22000;
    kx::easyzvt::EasyZvtTyp typ = kx::easyzvt::EasyZvtTyp::Allgemein;
    std::string password;
    std::int64_t kasseNr = 1;
    bool kasseDruck = false;
    // Members of another version, written back after the known ones.
    std::shared_ptr<const kx::json::Json> unknownMembers;
};

template <> struct std::hash<EcTerminal>
{
    std::size_t operator()(const EcTerminal& terminal) const noexcept { return terminal.hash(); }
};
