#pragma once

#include "kx_json/kx_json_fwd.h"

#include <cstdint>
#include <string>

// A packing unit that basket lines may be assigned to through their "box_id".
struct Box
{
    std::int64_t id = 0;
    std::string name;

    static Box fromJson(const kx::json::Json& json);
    kx::json::Json toJson() const;

    bool operator==(const Box&) const = default;
};
