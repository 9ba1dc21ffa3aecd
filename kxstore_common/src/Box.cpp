/*
 * Maps a box to and from a JSON object with two members, its id and its name.
 */
#include "kxstore_common/entities/Box.h"

#include "kx_json/kx_json.h"

using kx::json::Json;

Box Box::fromJson(const Json& json)
{
    return Box{
        .id = kx::json::intFromJson(json, "id"),
        .name = kx::json::stringFromJson(json, "name"),
    };
}

Json Box::toJson() const
{
    return Json{{"id", id}, {"name", name}};
}
