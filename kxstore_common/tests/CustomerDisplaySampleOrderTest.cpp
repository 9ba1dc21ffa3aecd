/*
 * Checks the built-in sample order that customerDisplayJsonPayload returns as JSON text. The
 * helpers build that text with a counting seed source and decode its "payload" member into the
 * record, so the cases can look at the raw JSON and the decoded values side by side. The first
 * case fixes the lines, menu slots and totals, the second compares the variants with and without a
 * receipt, and the third follows the seeds into the picture addresses. The seed counter lives in
 * the test case, so consecutive builds continue the same numbering.
 */
#include "kxstore_common/customer_display_payloads/CustomerDisplaySampleOrder.h"

#include "kx_json/kx_json.h"
#include "kxstore_common/request_payloads/UpdateBasketPayload.h"

#include <doctest/doctest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>

using kx::json::Json;

namespace {
// Seeds "s1", "s2", ... in the order they are asked for.
struct CountingSeed
{
    // Raised before use, so the first seed is "s1" and the count always equals the number of seeds
    // handed out.
    int count = 0;
    std::string operator()() { return "s" + std::to_string(++count); }
};

std::string sampleText(bool withPublicFiles, CountingSeed& seeds)
{
    // The lambda holds a reference to the caller's counter. Handing over the counter itself could
    // count in a copy, and the caller would not see how many seeds were drawn.
    return customerDisplayJsonPayload(withPublicFiles, [&seeds] { return seeds(); });
}

// The order sits under "payload" in the call body. at throws when that member is missing, while an
// undecodable payload comes back empty for the caller to REQUIRE.
std::optional<UpdateBasketPayload> decoded(const std::string& text)
{
    const Json body = Json::parse(text);
    return UpdateBasketPayload::fromJson(body.at("payload"));
}
} // namespace

TEST_CASE("the sample order is a basket call of the POS with eleven lines")
{
    CountingSeed seeds;
    const std::string text = sampleText(false, seeds);
    const Json body = Json::parse(text);
    CHECK(body.at("action") == "updateBasket");
    // These two members are checked in the raw JSON because the decoded records do not keep them.
    CHECK(body.at("payload").at("payments") == Json::array());
    CHECK(body.at("payload").at("basket").at("doCutAll") == 0);

    const std::optional<UpdateBasketPayload> payload = decoded(text);
    REQUIRE(payload);
    const std::vector<BasketArticle>& lines = payload->basket.models;
    REQUIRE(lines.size() == 11);

    struct Row
    {
        std::int64_t quantity;
        std::int64_t id;
        double singleAmount;
        double amount;
        double deposit;
        double articleAmount;
        // Kept as text so that a null box and box 0 stay distinct.
        const char* boxId; // as encoded on the wire
        int menuSlots;     // -1: none
        std::size_t toppings;
        std::size_t removeables;
        const char* comment;
    };
    // The amount covers the whole line: two pieces at 4.99 make 9.98, and two at 8 make 16. The
    // deposit does too, with 0.50 for two pieces of article 126 on the first line and 0.25 for one
    // on the last. Menu lines have a singleAmount of 0 and carry their price in amount alone.
    const Row rows[] = {
        {2, 126, 4.99, 9.98, 0.50, 4.99, "null", -1, 0, 0, ""},
        {1, 55712, 5, 5, 0, 5, "0", -1, 0, 0, ""},
        {1, 127, 12.99, 12.99, 0, 12.99, "null", -1, 2, 0, ""},
        {1, 125, 3.99, 3.99, 0, 3.99, "981", -1, 0, 0, ""},
        {1, 195, 7.7, 8.95, 0, 8.95, "981", -1, 2, 1, ""},
        {2, 591, 8, 16, 0, 8, "981", -1, 0, 0, "Test comment"},
        {1, 650, 0, 5.19, 0, 0, "981", 3, 0, 0, ""},
        {1, 132, 4.99, 4.99, 0.25, 4.99, "981", -1, 0, 0, ""},
        {1, 650, 0, 5.19, 0, 0, "981", 1, 0, 0, ""},
        {1, 650, 0, 5.19, 0, 0, "null", 3, 0, 0, ""},
        {1, 126, 4.99, 4.99, 0.25, 4.99, "null", -1, 0, 0, ""},
    };
    const Json& encodedLines = body.at("payload").at("basket").at("models");
    // Both lists are indexed with the same counter below, so their sizes must agree before the
    // loop starts.
    REQUIRE(encodedLines.size() == 11);
    int withMenuSlots = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        CAPTURE(i + 1);
        const Row& row = rows[i];
        const BasketArticle& line = lines[i];
        CHECK(line.quantity == row.quantity);
        CHECK(line.id == row.id);
        CHECK(line.singleAmount == doctest::Approx(row.singleAmount));
        CHECK(line.amount == doctest::Approx(row.amount));
        CHECK(line.deposit == doctest::Approx(row.deposit));
        CHECK(line.article.amount == doctest::Approx(row.articleAmount));
        CHECK(line.article.quantity == 1);
        CHECK(line.article.doCut == 0);
        CHECK_FALSE(line.article.name.empty());
        CHECK(line.article.toppings.size() == row.toppings);
        CHECK(line.article.removeables.size() == row.removeables);
        CHECK(line.comment == row.comment);
        // Present as null, not left out: the display reads the member on every line.
        REQUIRE(encodedLines[i].contains("box_id"));
        CHECK(encodedLines[i].at("box_id").dump() == row.boxId);
        // A menuSlots of -1 in the table expects no list at all; an empty list would be a present
        // value and fail here.
        CHECK(line.menuSlots.has_value() == (row.menuSlots >= 0));
        if (line.menuSlots) {
            ++withMenuSlots;
            CHECK(line.menuSlots->size() == static_cast<std::size_t>(row.menuSlots));
        }
    }
    CHECK(withMenuSlots == 3);

    // doctest runs the test case again from the top for each subcase, so the payload is built anew
    // and the line checks above run each time.
    SUBCASE("the menu slots of the half-and-half pizza and of the burger menu")
    {
        struct Slot
        {
            double amount;
            double deposit;
            std::vector<double> toppings;
            std::size_t removeables;
        };
        const auto check = [](const std::vector<Article>& slots, const std::vector<Slot>& expected) {
            // Stops before the loop would index past the shorter list; the topping counts are
            // guarded in the same way.
            REQUIRE(slots.size() == expected.size());
            for (std::size_t i = 0; i < slots.size(); ++i) {
                CAPTURE(i);
                CHECK(slots[i].amount == doctest::Approx(expected[i].amount));
                CHECK(slots[i].deposit == doctest::Approx(expected[i].deposit));
                REQUIRE(slots[i].toppings.size() == expected[i].toppings.size());
                for (std::size_t t = 0; t < slots[i].toppings.size(); ++t)
                    CHECK(slots[i].toppings[t].amount == doctest::Approx(expected[i].toppings[t]));
                // Removed ingredients are compared by count and must cost exactly nothing, so
                // leaving something out never lowers the price.
                CHECK(slots[i].removeables.size() == expected[i].removeables);
                for (const Topping& removed : slots[i].removeables)
                    CHECK(removed.amount == 0.0);
            }
        };
        check(*lines[6].menuSlots, {{0, 0, {0, 0}, 0}, {4.5, 0, {0.55}, 2}, {3.69, 0, {0.61, 0.08}, 1}});
        // Line 9 is the base of line 7 alone.
        CHECK(*lines[8].menuSlots == std::vector<Article>{lines[6].menuSlots->front()});
        check(*lines[9].menuSlots, {{0, 0, {}, 0}, {4.5, 0, {0.55}, 0}, {3.69, 0.25, {}, 0}});
    }
    SUBCASE("basket and order totals")
    {
        const Basket& basket = payload->basket;
        // The totals are fixed figures of the sample, not sums over its lines: the line quantities
        // add up to 13 while the basket says 4.
        CHECK(basket.quantity == 4);
        CHECK(basket.amount == doctest::Approx(34.13));
        REQUIRE(basket.vouchers.size() == 1);
        CHECK(basket.vouchers[0].amount == doctest::Approx(-10));
        CHECK(basket.vouchers[0].quantity == 1);
        // The overall figure is the sum of the other two: 900 + 34 = 934.
        CHECK(basket.loyaltySystem.points == LoyaltyPoints{.articles = 900, .basketValue = 34, .overall = 934});
        CHECK(basket.boxes == std::vector<Box>{Box{.id = 981, .name = "Box 1"}});

        const Order& order = payload->order;
        CHECK(order.amount.value == doctest::Approx(34.13));
        // A default record has all four parts at 0.0, so the sample has no shipping, tip, donation
        // or fee.
        CHECK(order.amount.includes == OrderPriceIncludes{});
        CHECK(order.currency == "EUR");
        CHECK(order.currencyCode == "€");
        CHECK(order.comment.empty());
        CHECK(order.minOrderAmount == 16);
        CHECK(order.changeAmount == doctest::Approx(2.41));
        CHECK(payload->paymentQrCodeUrl.starts_with("https://"));
        CHECK_FALSE(payload->store.name.empty());
    }
}

TEST_CASE("only the receipt variant carries a document, the receipt")
{
    CountingSeed seeds;
    // Both variants draw from the same counter, so the second gets later seeds and other picture
    // addresses than the first.
    const std::optional<UpdateBasketPayload> plain = decoded(sampleText(false, seeds));
    const std::optional<UpdateBasketPayload> withReceipt = decoded(sampleText(true, seeds));
    REQUIRE(plain);
    REQUIRE(withReceipt);
    CHECK(plain->order.publicFileUrls.empty());
    REQUIRE(withReceipt->order.publicFileUrls.size() == 1);
    CHECK(withReceipt->order.publicFileUrls[0].type == "ticket");
    CHECK(withReceipt->order.publicFileUrls[0].url.starts_with("https://"));
    CHECK(withReceipt->order.publicFileUrls[0].url.ends_with(".pdf"));

    // Apart from the document and the pictures, both variants are the same order.
    UpdateBasketPayload rest = *withReceipt;
    rest.order.publicFileUrls.clear();
    // Takes over the plain variant's pictures so that the comparison covers everything else.
    rest.store.images = plain->store.images;
    CHECK(rest == *plain);
}

TEST_CASE("every picture of every build has a seed of its own, at 600 by 800")
{
    CountingSeed seeds;
    const std::optional<UpdateBasketPayload> first = decoded(sampleText(false, seeds));
    const std::optional<UpdateBasketPayload> second = decoded(sampleText(false, seeds));
    REQUIRE(first);
    REQUIRE(second);
    // Two builds with three pictures each draw six seeds.
    CHECK(seeds.count == 6);
    REQUIRE(first->store.images.size() == 3);
    REQUIRE(second->store.images.size() == 3);

    std::set<std::string> addresses;
    int seed = 0;
    // The payloads must be visited in the order they were built, because the expected seed number
    // just counts on from 1 to 6. Pointers avoid copying them.
    for (const auto* payload : {&*first, &*second}) {
        for (const std::string& image : payload->store.images) {
            CAPTURE(image);
            CHECK(image.starts_with("https://"));
            // The slashes on both sides make the match exact, so "/s1/" would not be found in an
            // address with s10. The counter is raised inside the check and must advance once per
            // picture.
            CHECK(image.find("/s" + std::to_string(++seed) + "/") != std::string::npos);
            CHECK(image.ends_with("/600/800"));
            addresses.insert(image);
        }
    }
    // The set drops repeated addresses, so six entries mean that no picture was shared within a
    // build or between the two.
    CHECK(addresses.size() == 6);
}
