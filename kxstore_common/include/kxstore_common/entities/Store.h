/*
 * The store's name and picture addresses, converted to and from one JSON object without a failure
 * result.
 */
#pragma once

#include "kx_json/kx_json_fwd.h"

#include <string>
#include <vector>

struct Store
{
    std::string name;
    std::vector<std::string> images; // picture addresses

    static Store fromJson(const kx::json::Json& json);
    kx::json::Json toJson() const;

    bool operator==(const Store&) const = default;
};
