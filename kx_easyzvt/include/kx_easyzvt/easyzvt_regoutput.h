#pragma once
// What easyZVT reports in its registry values: its installation paths, the activity flag, and the result
// of the last job with receipt texts and the raw ZVT bitmaps.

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
//
// The 23 bitmap values keep easyZVT's order, in which "bmp2A" and "bmp3C" come last.
// clang-format off
#define KX_EASYZVT_REGOUTPUT_FIELDS(X) \
    X(start,                  "START",                  std::string,               "",                                               "") \
    X(startUpdate,            "START_UPDATE",           std::string,               "",                                               "") \
    X(aktiv,                  "Aktiv",                  bool,                      false,                                            false) \
    X(ergebnis,               "Ergebnis",               std::int64_t,              0,                                                -1) \
    X(ergebnisText,           "ErgebnisText",           std::string,               "",                                               "") \
    X(ergebnisLang,           "ErgebnisLang",           std::string,               "",                                               "") \
    X(autorisierungsergebnis, "Autorisierungsergebnis", std::string,               "",                                               "") \
    X(pan,                    "PAN",                    std::string,               "",                                               "") \
    X(betrag,                 "Betrag",                 std::int64_t,              0,                                                -1) \
    X(kartentyp,              "Kartentyp",              std::int64_t,              0,                                                -1) \
    X(kartentypLang,          "KartentypLang",          std::string,               "",                                               "") \
    X(blz,                    "BLZ",                    std::string,               "",                                               "") \
    X(kontonummer,            "Kontonummer",            std::string,               "",                                               "") \
    X(drucktext,              "Drucktext",              std::string,               "",                                               "") \
    X(drucktext2,             "Drucktext2",             std::string,               "",                                               "") \
    X(haendlerbeleg,          "Haendlerbeleg",          std::string,               "",                                               "") \
    X(belegNr,                "BelegNr",                std::int64_t,              0,                                                -1) \
    X(zahlart,                "Zahlart",                EasyZvtZahlart,            EasyZvtZahlart::Offline,                          "40") \
    X(authentifizierung,      "Authentifizierung",      EasyZvtAuthentifizierung,  EasyZvtAuthentifizierung::Keine,                  "00") \
    X(tid,                    "TID",                    std::string,               "",                                               "") \
    X(geraetetyp,             "Geraetetyp",             std::string,               "",                                               "") \
    X(softwareversion,        "Softwareversion",        std::string,               "",                                               "") \
    X(refNr,                  "RefNr",                  std::string,               "",                                               "") \
    X(aid,                    "AID",                    std::string,               "",                                               "") \
    X(altersverifikation,     "Altersverifikation",     EasyZvtAltersverifikation, EasyZvtAltersverifikation::MinAlterNichtErreicht, -1) \
    X(bmp04,                  "bmp04",                  std::string,               "",                                               "") \
    X(bmp0B,                  "bmp0B",                  std::string,               "",                                               "") \
    X(bmp0C,                  "bmp0C",                  std::string,               "",                                               "") \
    X(bmp0D,                  "bmp0D",                  std::string,               "",                                               "") \
    X(bmp0E,                  "bmp0E",                  std::string,               "",                                               "") \
    X(bmp17,                  "bmp17",                  std::string,               "",                                               "") \
    X(bmp19,                  "bmp19",                  std::string,               "",                                               "") \
    X(bmp22,                  "bmp22",                  std::string,               "",                                               "") \
    X(bmp29,                  "bmp29",                  std::string,               "",                                               "") \
    X(bmp3B,                  "bmp3B",                  std::string,               "",                                               "") \
    X(bmp49,                  "bmp49",                  std::string,               "",                                               "") \
    X(bmp87,                  "bmp87",                  std::string,               "",                                               "") \
    X(bmp88,                  "bmp88",                  std::string,               "",                                               "") \
    X(bmp8A,                  "bmp8A",                  std::string,               "",                                               "") \
    X(bmp8B,                  "bmp8B",                  std::string,               "",                                               "") \
    X(bmp8C,                  "bmp8C",                  std::string,               "",                                               "") \
    X(bmp92,                  "bmp92",                  std::string,               "",                                               "") \
    X(bmp9A,                  "bmp9A",                  std::string,               "",                                               "") \
    X(bmpA0,                  "bmpA0",                  std::string,               "",                                               "") \
    X(bmpAF,                  "bmpAF",                  std::string,               "",                                               "") \
    X(bmpBA,                  "bmpBA",                  std::string,               "",                                               "") \
    X(bmp2A,                  "bmp2A",                  std::string,               "",                                               "") \
    X(bmp3C,                  "bmp3C",                  std::string,               "",                                               "")
// clang-format on

namespace kx::easyzvt {

// Read only: the application never writes these values. Equality and hash cover all fields.
struct EasyZvtRegOutput
{
#define KX_EASYZVT_DECLARE_FIELD(member, valueName, Type, initial, fallback) Type member = initial;
    KX_EASYZVT_REGOUTPUT_FIELDS(KX_EASYZVT_DECLARE_FIELD)
#undef KX_EASYZVT_DECLARE_FIELD

    bool operator==(const EasyZvtRegOutput&) const = default;
    std::size_t hashCode() const;

    // "EasyZvtRegOutput{ergebnis: 0, betrag: 0, belegNr: 0}"
    std::string toString() const;
};

} // namespace kx::easyzvt

template <> struct std::hash<kx::easyzvt::EasyZvtRegOutput>
{
    std::size_t operator()(const kx::easyzvt::EasyZvtRegOutput& output) const { return output.hashCode(); }
};
