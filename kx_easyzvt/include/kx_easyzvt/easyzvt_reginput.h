#pragma once
// The job for easyZVT as its registry values hold it: what easyZVT is to do and with which terminal.

#include "kx_easyzvt/easyzvt_constants.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// One row per registry value, in easyZVT's order (also the row order of the configuration page):
//   X(member, registry value name, type in memory, initial value, fallback)
// The type decides the registry kind: std::string is a REG_SZ text, std::int64_t a REG_DWORD number, bool a
// REG_DWORD flag (1 is true), and an enumeration is stored as its code. The fallback is what a read yields
// for a missing value or one of another registry type, before codes go through fromValue: a text, -1 for
// numbers (so a missing number code gives the enumeration's fallback member), a truth value for flags.
// Registry value names are easyZVT's and must be used exactly as they stand.

// clang-format off
#define KX_EASYZVT_REGINPUT_FIELDS(X) \
    X(ausgabepfad,         "Ausgabepfad",         std::string,         "",                                      "") \
    X(com,                 "COM",                 EasyZvtCom,          EasyZvtCom::LAN,                         "LAN") \
    X(comSpeed,            "ComSpeed",            std::int64_t,        9600,                                    -1) \
    X(comStop,             "ComStop",             std::int64_t,        1,                                       -1) \
    X(ip,                  "IP",                  std::string,         "127.0.0.1",                             "127.0.0.1") \
    X(port,                "Port",                std::int64_t,        22000,                                   -1) \
    X(portKasse,           "PortKasse",           std::int64_t,        4102,                                    -1) \
    X(typ,                 "Typ",                 EasyZvtTyp,          EasyZvtTyp::Allgemein,                   -1) \
    X(passwort,            "Passwort",            std::string,         "",                                      "") \
    X(kasseNr,             "KasseNr",             std::int64_t,        0,                                       -1) \
    X(protokollpfad,       "Protokollpfad",       std::string,         "Dokumente\\GUB\\ZVTLOG",                "Dokumente\\GUB\\ZVTLOG") \
    X(funktion,            "Funktion",            EasyZvtFunktion,     EasyZvtFunktion::Zahlung,                -1) \
    X(betrag,              "Betrag",              std::int64_t,        0,                                       -1) \
    X(kassedruck,          "Kassedruck",          bool,                false,                                   false) \
    X(test,                "Test",                bool,                false,                                   false) \
    X(kartennummer,        "Kartennummer",        std::string,         "",                                      "") \
    X(kartegueltig,        "Kartegueltig",        std::string,         "",                                      "") \
    X(karteCvc,            "KarteCVC",            std::string,         "",                                      "") \
    X(pin,                 "PIN",                 EasyZvtPin,          EasyZvtPin::TerminalEinstellung,         -1) \
    X(dialog,              "Dialog",              EasyZvtDialog,       EasyZvtDialog::StandardDialog,           -1) \
    X(stornoBelegNr,       "StornoBelegNr",       std::int64_t,        0,                                       -1) \
    X(stornoBetrag,        "StornoBetrag",        std::int64_t,        0,                                       -1) \
    X(abmelden,            "Abmelden",            bool,                true,                                    true) \
    X(original,            "Original",            bool,                true,                                    true) \
    X(diag,                "Diag",                EasyZvtDiag,         EasyZvtDiag::KeineDiagnose,              -1) \
    X(eingabedatei,        "Eingabedatei",        std::string,         "",                                      "") \
    X(reservierungBelegNr, "ReservierungBelegNr", std::int64_t,        0,                                       -1) \
    X(reservierungRefNr,   "ReservierungRefNr",   std::string,         "",                                      "") \
    X(reservierungAid,     "ReservierungAID",     std::string,         "",                                      "") \
    X(sprache,             "Sprache",             EasyZvtSprache,      EasyZvtSprache::DE,                      "DE") \
    X(waehrung,            "Waehrung",            EasyZvtWaehrung,     EasyZvtWaehrung::EUR,                    "EUR") \
    X(trinkgeldBelegNr,    "TrinkgeldBelegNr",    std::int64_t,        0,                                       -1) \
    X(alter,               "Alter",               std::int64_t,        0,                                       -1) \
    X(sperre,              "Sperre",              bool,                false,                                   false) \
    X(wwRef,               "WWRef",               std::string,         "",                                      "") \
    X(warenautomat,        "Warenautomat",        EasyZvtWarenautomat, EasyZvtWarenautomat::KeinWarenautomat,   -1) \
    X(breite,              "Breite",              std::int64_t,        24,                                      -1) \
    X(verfahren,           "Verfahren",           EasyZvtVerfahren,    EasyZvtVerfahren::StandardKartenzahlung, -1)
// clang-format on

namespace kx::easyzvt {

// A plain mutable value: every field may be assigned; equality and hash cover all fields. A new record
// holds the initial values above, which are not what a read of an empty registry key yields.
struct EasyZvtRegInput
{
#define KX_EASYZVT_DECLARE_FIELD(member, valueName, Type, initial, fallback) Type member = initial;
    KX_EASYZVT_REGINPUT_FIELDS(KX_EASYZVT_DECLARE_FIELD)
#undef KX_EASYZVT_DECLARE_FIELD

    // A copy of `other` that the receiver may change without touching the original. A job is built by
    // changing the copy's fields, e.g. `auto job = EasyZvtRegInput::copyWith(current); job.betrag = 1250;`.
    static EasyZvtRegInput copyWith(const EasyZvtRegInput& other);

    bool operator==(const EasyZvtRegInput&) const = default;
    std::size_t hashCode() const;

    // "EasyZvtRegInput{funktion: EasyZvtFunktion.Zahlung, betrag: 0, test: false}"; no secrets.
    std::string toString() const;
};

} // namespace kx::easyzvt

template <> struct std::hash<kx::easyzvt::EasyZvtRegInput>
{
    std::size_t operator()(const kx::easyzvt::EasyZvtRegInput& input) const { return input.hashCode(); }
};
