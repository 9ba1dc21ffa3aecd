/*
 * Builds a fixed sample order out of the ordinary record types and returns it as the JSON text of
 * a basket call. Small helpers make toppings, articles and lines with short argument lists, and
 * lines() combines them into the basket. customerDisplayJsonPayload then adds totals, store and
 * pictures, converts the payload to JSON, puts in two extra members and wraps it with the action
 * name. Apart from the optional receipt and the picture seeds, the content is the same on every
 * call.
 */
#include "kxstore_common/customer_display_payloads/CustomerDisplaySampleOrder.h"

#include "kx_json/kx_json.h"
#include "kxstore_common/request_payloads/UpdateBasketPayload.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

using kx::json::Json;

namespace {
// Our own sample addresses: nothing behind them belongs to a customer.
constexpr const char* picturePrefix = "https://pictures.tallowmere.example/seed/";
// Follows the seed in a picture address: seed "a1" gives an address ending in "/seed/a1/600/800".
constexpr const char* pictureSize = "/600/800";
constexpr const char* receiptUrl = "https://cdn.tallowmere.example/receipts/sample-receipt.pdf";
constexpr const char* paymentPageUrl = "https://pay.tallowmere.example/checkout/sample-order";
// Shared by the basket's only box and the lines packed in it, so the two cannot drift apart.
constexpr std::int64_t boxId = 981;

Topping extra(std::string name, double amount)
{
    return Topping{.name = std::move(name), .quantity = 1, .amount = amount};
}

// The defaults make a plain article without deposit or toppings; the quantity is fixed at 1, since
// the count belongs to the line.
Article article(std::string name, double amount, double deposit = 0.0, std::vector<Topping> toppings = {},
                std::vector<Topping> removeables = {})
{
    return Article{.name = std::move(name),
                   .amount = amount,
                   .quantity = 1,
                   .deposit = deposit,
                   .comment = {},
                   .doCut = 0,
                   .toppings = std::move(toppings),
                   .removeables = std::move(removeables)};
}

// Holds the values in the order in which lines() writes them. Unlike in BasketArticle, the comment
// comes last, so that a line can leave off its menu slots and comment.
struct Line
{
    std::int64_t quantity;
    std::int64_t id;
    double singleAmount;
    double amount;
    double deposit;
    Article article;
    std::optional<std::int64_t> boxId;
    std::optional<std::vector<Article>> menuSlots = std::nullopt;
    std::string comment = {};
};

// Taken by value so that the article, the comment and the slots can be moved into the result
// instead of copied.
BasketArticle line(Line line)
{
    return BasketArticle{.quantity = line.quantity,
                         .id = line.id,
                         .singleAmount = line.singleAmount,
                         .amount = line.amount,
                         .deposit = line.deposit,
                         .article = std::move(line.article),
                         .comment = std::move(line.comment),
                         .boxId = line.boxId,
                         .menuSlots = std::move(line.menuSlots)};
}

// The free base that both half-and-half lines use as their first slot.
Article pizzaBase()
{
    return article("Pizzaboden", 0, 0, {extra("Tomatensauce", 0), extra("Käse", 0)});
}

// Amount and deposit of a line cover its whole quantity: the first has 2 × 4.99 = 9.98 and 2 ×
// 0.25 = 0.50. The Margherita shows toppings on top of the single amount: 7.70 + 1.10 + 0.15 =
// 8.95. Menu lines have a single amount of 0 and state their price in the line amount only. Ids
// repeat, 126 twice and 650 three times, so they do not identify a line.
std::vector<BasketArticle> lines()
{
    // Three slots: the base, then two halves that each have extras and removed ingredients of
    // their own.
    const std::vector<Article> halfAndHalf{
        pizzaBase(),
        article("Hälfte Salami", 4.5, 0, {extra("Peperoni", 0.55)}, {extra("Zwiebeln", 0), extra("Oliven", 0)}),
        article("Hälfte Funghi", 3.69, 0, {extra("Rucola", 0.61), extra("Knoblauch", 0.08)}, {extra("Champignons", 0)}),
    };
    // A slot may carry a deposit itself, here 0.25 for the cola, while the deposit of the menu
    // line is 0.
    const std::vector<Article> burgerMenu{
        article("Cheeseburger", 0),
        article("Pommes frites", 4.5, 0, {extra("Mayonnaise", 0.55)}),
        article("Cola 1,0 l", 3.69, 0.25),
    };
    // Lines without a box and a credit line in box 0: a display must cope with both.
    return {
        line({2, 126, 4.99, 9.98, 0.50, article("Mineralwasser 0,5 l", 4.99, 0.25), std::nullopt}),
        line({1, 55712, 5, 5, 0, article("Guthaben 5 €", 5), 0}),
        line({1, 127, 12.99, 12.99, 0,
              article("Käsekuchen", 12.99, 0, {extra("Sahne", 1.1), extra("Puderzucker", 0.15)}), std::nullopt}),
        line({1, 125, 3.99, 3.99, 0, article("Orangensaft 0,2 l", 3.99), boxId}),
        line({1, 195, 7.7, 8.95, 0,
              article("Pizza Margherita 25 cm", 8.95, 0, {extra("Mozzarella", 1.1), extra("Basilikum", 0.15)},
                      {extra("Oregano", 0)}),
              boxId}),
        line({2, 591, 8, 16, 0, article("Guthaben 8 €", 8), boxId, std::nullopt, "Test comment"}),
        line({1, 650, 0, 5.19, 0, article("Pizza halb und halb", 0), boxId, halfAndHalf}),
        line({1, 132, 4.99, 4.99, 0.25, article("Cola 0,33 l", 4.99, 0.25), boxId}),
        line({1, 650, 0, 5.19, 0, article("Pizza halb und halb", 0), boxId, std::vector<Article>{pizzaBase()}}),
        line({1, 650, 0, 5.19, 0, article("Burger-Menü", 0), std::nullopt, burgerMenu}),
        line({1, 126, 4.99, 4.99, 0.25, article("Limonade 0,33 l", 4.99, 0.25), std::nullopt}),
    };
}
} // namespace

std::string customerDisplayJsonPayload(bool withPublicFiles, const SamplePictureSeed& newSeed)
{
    UpdateBasketPayload payload;
    // Quantity and amount are literals, not computed from lines(), so editing a line leaves them
    // as they are. The points add up: 900 + 34 = 934.
    payload.basket = Basket{
        .models = lines(),
        .vouchers = {Voucher{.name = "Rabatt 10 €", .amount = -10, .quantity = 1}},
        .quantity = 4,
        .amount = 34.13,
        .loyaltySystem = LoyaltySystem{.points = LoyaltyPoints{.articles = 900, .basketValue = 34, .overall = 934}},
        .boxes = {Box{.id = boxId, .name = "Box 1"}},
    };
    // The total repeats the basket's 34.13; change both together. The empty includes leave
    // shipping, tip, donation and payment fee at 0.
    payload.order = Order{
        .amount = OrderPrice{.value = 34.13, .includes = {}},
        .currency = "EUR",
        .currencyCode = "€",
        .comment = {},
        .minOrderAmount = 16,
        .changeAmount = 2.41,
        .publicFileUrls = {},
    };
    // The list starts empty, so without this entry the order offers no document.
    if (withPublicFiles)
        payload.order.publicFileUrls.push_back(FileUrl{.type = "ticket", .url = receiptUrl});
    payload.store.name = "Pizzeria Sonnenschein";
    // newSeed is called once per picture, three times in all. Calling an empty std::function would
    // throw, so without a generator the seed is simply left out.
    for (int picture = 0; picture < 3; ++picture)
        payload.store.images.push_back(picturePrefix + (newSeed ? newSeed() : std::string()) + pictureSize);
    payload.paymentQrCodeUrl = paymentPageUrl;

    // Members the records do not keep, but the POS sends: the display must take them in its stride.
    Json body = payload.toJson();
    // Belongs inside the basket, whereas payments stands beside it. Basket::fromJson does not read
    // this member, so it is lost once the text is decoded and written again.
    body["basket"]["doCutAll"] = 0;
    // An explicit empty array, so that the text contains [] for a call without payments.
    body["payments"] = Json::array();
    // The body is moved, so additions to it must come before this line.
    return Json{{"payload", std::move(body)}, {"action", "updateBasket"}}.dump();
}
