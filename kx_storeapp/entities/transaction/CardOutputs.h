#pragma once
// What easyZVT's outputs held at one moment, as far as a card job is judged by them: the result code,
// the receipt number, the amount, and a digest of every other output (texts, receipts, card data). A job's
// outputs count only when they differ from the ones taken before it began. The digest keeps receipts and
// card data out of "transactions.json".

#include "kx_json/kx_json_fwd.h"

#include <cstdint>
#include <string>

struct CardOutputs
{
    std::int64_t ergebnis = -1;
    std::int64_t belegNr = -1;
    std::int64_t betrag = -1;
    // SHA-256 in hexadecimal.
    std::string digest;

    static CardOutputs fromJson(const kx::json::Json& json);
    kx::json::Json toJson() const;
    // The compared values for a log line: no texts, no card data.
    std::string toString() const;

    bool operator==(const CardOutputs& other) const = default;
};
