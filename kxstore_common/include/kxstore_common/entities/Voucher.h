#pragma once

#include "kx_json/kx_json_fwd.h"

#include <cstdint>
#include <string>

// A voucher of the basket; a discount has a negative amount.
struct Voucher
{
    std::string name;
    double amount = 0.0;
    std::int64_t quantity = 0;

    static Voucher fromJson(const kx::json::Json& json);
    kx::json::Json toJson() const;

    bool operator==(const Voucher&) const = default;
};
