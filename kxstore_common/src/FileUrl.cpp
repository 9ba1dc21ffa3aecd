/*
 * Maps a document's type and address to and from a JSON object with two text members.
 */
#include "kxstore_common/entities/FileUrl.h"

#include "kx_json/kx_json.h"

using kx::json::Json;

FileUrl FileUrl::fromJson(const Json& json)
{
    return FileUrl{
        .type = kx::json::stringFromJson(json, "type"),
        .url = kx::json::stringFromJson(json, "url"),
    };
}

Json FileUrl::toJson() const
{
    return Json{{"type", type}, {"url", url}};
}
