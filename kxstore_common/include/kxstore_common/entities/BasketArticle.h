#pragma once

#include "kx_json/kx_json_fwd.h"
#include "kxstore_common/entities/Article.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One line of the basket.
struct BasketArticle
{
    std::int64_t quantity = 0;
    std::int64_t id = 0;
    double singleAmount = 0.0;
    double amount = 0.0;
    double deposit = 0.0;
    Article article;
    std::string comment;
    std::optional<std::int64_t> boxId;
    std::optional<std::vector<Article>> menuSlots;

    // Nothing when "article" is no object or "comment" no text; a basket then drops all its lines.
    static std::optional<BasketArticle> fromJson(const kx::json::Json& json);
    kx::json::Json toJson() const;

    bool operator==(const BasketArticle&) const = default;
};
