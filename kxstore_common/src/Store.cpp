/*
 * Converts the store record; fromJson returns a Store directly, because a missing name or image
 * list falls back to empty.
 */
#include "kxstore_common/entities/Store.h"

#include "kx_json/kx_json.h"

using kx::json::Json;

Store Store::fromJson(const Json& json)
{
    return Store{
        .name = kx::json::stringFromJson(json, "name"),
        .images = kx::json::listFromJson<std::string>(json, "images",
                                                      [](const Json& value) -> std::optional<std::string> {
                                                          // get would throw on a non-text value, so the kind
                                                          // is tested first. One such element empties the
                                                          // whole list.
                                                          if (!value.is_string())
                                                              return std::nullopt;
                                                          return value.get<std::string>();
                                                      }),
    };
}

Json Store::toJson() const
{
    return Json{{"name", name}, {"images", images}};
}
