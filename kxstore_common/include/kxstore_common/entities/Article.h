#pragma once

#include "kx_json/kx_json_fwd.h"
#include "kxstore_common/entities/Topping.h"

#include <cstdint>
#include <string>
#include <vector>

// The product of a basket line, or one slot of a menu.
struct Article
{
    std::string name;
    double amount = 0.0;
    std::int64_t quantity = 0;
    double deposit = 0.0;
    std::string comment;
    std::int64_t doCut = 0;
    std::vector<Topping> toppings;
    std::vector<Topping> removeables;

    static Article fromJson(const kx::json::Json& json);
    kx::json::Json toJson() const;

    bool operator==(const Article&) const = default;
};
