#pragma once

#include "kx_json/kx_json_fwd.h"

#include <cstdint>
#include <string>

// An ingredient added to an article, or taken away from it.
struct Topping
{
    std::string name;
    std::int64_t quantity = 0;
    double amount = 0.0;

    static Topping fromJson(const kx::json::Json& json);
    kx::json::Json toJson() const;

    bool operator==(const Topping&) const = default;
};
