/*
 * Converts an article to and from a JSON object, one member per field. There is no failure result,
 * so a caller that requires an article must itself check that the object is there, as
 * BasketArticle does.
 */
#include "kxstore_common/entities/Article.h"

#include "RecordJson.h"

using kx::json::Json;
namespace detail = kxstore_common::detail;

Article Article::fromJson(const Json& json)
{
    // Designated initialisers must keep the order in which the struct declares its fields, or this
    // does not compile.
    return Article{
        .name = kx::json::stringFromJson(json, "name"),
        .amount = detail::numberFromJson(json, "amount"),
        .quantity = kx::json::intFromJson(json, "quantity"),
        .deposit = detail::numberFromJson(json, "deposit"),
        .comment = kx::json::stringFromJson(json, "comment"),
        .doCut = kx::json::intFromJson(json, "doCut"),
        .toppings = detail::recordListFromJson<Topping>(json, "toppings"),
        .removeables = detail::recordListFromJson<Topping>(json, "removeables"),
    };
}

Json Article::toJson() const
{
    // The keys must match those in fromJson letter for letter, "removeables" included.
    return Json{
        {"name", name},
        {"amount", amount},
        {"quantity", quantity},
        {"deposit", deposit},
        {"comment", comment},
        {"doCut", doCut},
        {"toppings", detail::recordListToJson(toppings)},
        {"removeables", detail::recordListToJson(removeables)},
    };
}
