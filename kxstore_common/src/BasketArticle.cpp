/*
 * Converts one basket line to and from JSON. Reading first checks the two required members, the
 * article and the comment, and builds the line only when both are there. The box and the menu
 * slots are optional and are written as null when absent.
 */
#include "kxstore_common/entities/BasketArticle.h"

#include "RecordJson.h"

#include <utility>

using kx::json::Json;
namespace detail = kxstore_common::detail;

std::optional<BasketArticle> BasketArticle::fromJson(const Json& json)
{
    std::optional<Article> article = detail::requiredRecord<Article>(json, "article");
    const auto comment = json.find("comment");
    // The end test must come before is_string, since the end iterator may not be dereferenced. An
    // empty comment text passes; a missing or null one rejects the line.
    if (!article || comment == json.end() || !comment->is_string())
        return std::nullopt;

    return BasketArticle{
        .quantity = kx::json::intFromJson(json, "quantity"),
        .id = kx::json::intFromJson(json, "id"),
        .singleAmount = detail::numberFromJson(json, "singleAmount"),
        .amount = detail::numberFromJson(json, "amount"),
        .deposit = detail::numberFromJson(json, "deposit"),
        .article = std::move(*article),
        .comment = comment->get<std::string>(),
        .boxId = kx::json::intOrNullFromJson(json, "box_id"),
        .menuSlots = kx::json::listOrNullFromJson<Article>(json, "menuSlots", &detail::recordElement<Article>),
    };
}

Json BasketArticle::toJson() const
{
    // Absence is tested on the optional, not on its value: box 0 is written as 0, no box as null.
    return Json{
        {"quantity", quantity},
        {"id", id},
        {"singleAmount", singleAmount},
        {"amount", amount},
        {"deposit", deposit},
        {"article", article.toJson()},
        {"comment", comment},
        {"box_id", boxId ? Json(*boxId) : Json(nullptr)},
        {"menuSlots", menuSlots ? detail::recordListToJson(*menuSlots) : Json(nullptr)},
    };
}
