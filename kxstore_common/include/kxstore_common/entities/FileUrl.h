#pragma once

#include "kx_json/kx_json_fwd.h"

#include <string>

// A document of the order that the display may offer, such as the receipt ("ticket").
struct FileUrl
{
    std::string type;
    std::string url;

    static FileUrl fromJson(const kx::json::Json& json);
    kx::json::Json toJson() const;

    bool operator==(const FileUrl&) const = default;
};
