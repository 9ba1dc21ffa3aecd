#pragma once
// Light header for record declarations: the JSON type without the full nlohmann header.

#include <nlohmann/json_fwd.hpp>

namespace kx::json {

using Json = nlohmann::ordered_json;

// A record that can write itself as a JSON object.
class KxJsonEncodable
{
public:
    virtual ~KxJsonEncodable() = default;
    virtual Json toJson() const = 0;
};

} // namespace kx::json
