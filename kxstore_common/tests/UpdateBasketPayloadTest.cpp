/*
 * Fixes how the basket payload is decoded and encoded, mostly by damaging one member of a complete
 * sample and looking at what is left. changed applies a single edit to a fresh copy of the sample
 * JSON, and the result goes through fromJson and, where it decodes, back through toJson. The cases
 * separate three outcomes: a missing required object rejects the payload, an unreadable element
 * empties its list, and other unusable members take a default. The last case runs a complete call
 * body from a file through the same path.
 */
#include "kxstore_common/request_payloads/UpdateBasketPayload.h"

#include "SamplePayloads.h"
#include "kx_json/kx_json.h"

#include <doctest/doctest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

using kx::json::Json;

namespace {

// A change to a payload before it is decoded: the member at `pointer` is replaced by the JSON text
// `replacement`, or removed when there is none.
struct Change
{
    // A JSON pointer, with list elements counted from 0: "/basket/models/1/comment" is the comment
    // of the second basket line.
    const char* pointer;
    // A null pointer removes the member, while the text "null" keeps it and sets it to JSON null.
    // The tests use both, since decoding has to cope with each.
    const char* replacement;
};

// Takes the JSON by value, so the edit stays in this copy and changes from different rows never
// add up.
Json changed(Json json, const Change& change)
{
    // Replacing goes through operator[], which creates a missing last member. Removing looks up
    // the parent with at, which throws when the path does not exist, and then erases by key, so it
    // works for object members but not for list elements.
    const Json::json_pointer pointer(change.pointer);
    if (change.replacement)
        json[pointer] = Json::parse(change.replacement);
    else
        json.at(pointer.parent_pointer()).erase(pointer.back());
    return json;
}

Json fullPayload()
{
    return Json::parse(samples::fullPayload);
}

std::string readFile(const char* path)
{
    // Binary mode keeps the bytes as they are in the file, without line end conversion.
    std::ifstream in(path, std::ios::binary);
    // Ends the test here when the file cannot be opened; otherwise an empty text would go on to
    // the parser and hide the cause.
    REQUIRE(in.good());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST_CASE("encoding writes every member in order and reads back to the same text")
{
    SUBCASE("a payload with every record and member set")
    {
        const std::optional<UpdateBasketPayload> payload = UpdateBasketPayload::fromJson(fullPayload());
        REQUIRE(payload);
        // The sample is already written in the encoder's own form, so plain text equality checks
        // member order, number format and nulls at once.
        CHECK(payload->toJson().dump() == samples::fullPayload);
    }
    SUBCASE("a payload of only the required objects takes every default")
    {
        const std::optional<UpdateBasketPayload> payload =
            UpdateBasketPayload::fromJson(Json::parse(samples::skeletonPayload));
        REQUIRE(payload);
        // Ties the decoder's defaults to the record's own: what fromJson fills in for missing
        // members must equal what a default-constructed payload holds.
        CHECK(*payload == UpdateBasketPayload{});
        CHECK(payload->toJson().dump() == samples::skeletonPayloadEncoded);
    }
    SUBCASE("a basket line built in code writes its absent box and menu slots as null")
    {
        // No decoding is involved here, so this shows that the nulls come from the encoder itself
        // and are not carried over from the input.
        CHECK(BasketArticle{}.toJson().dump() ==
              R"({"quantity":0,"id":0,"singleAmount":0.0,"amount":0.0,"deposit":0.0,)"
              R"("article":{"name":"","amount":0.0,"quantity":0,"deposit":0.0,"comment":"","doCut":0,)"
              R"("toppings":[],"removeables":[]},"comment":"","box_id":null,"menuSlots":null})");
    }
}

TEST_CASE("a required object that is missing or of another kind fails the whole payload")
{
    // The untouched sample must decode first; otherwise each failure below could have a cause
    // other than the change.
    REQUIRE(UpdateBasketPayload::fromJson(fullPayload()));

    // The paths reach down to the innermost required objects. Removing "shipping", for example,
    // fails the includes, then the price, the order and finally the payload. Lists, texts, numbers
    // and null in place of an object count the same as a missing member.
    const Change changes[] = {
        {"/basket", nullptr},
        {"/basket", "[]"},
        {"/order", nullptr},
        {"/order", R"("order")"},
        {"/store", nullptr},
        {"/store", "null"},
        {"/order/amount", nullptr},
        {"/order/amount", "34.13"},
        {"/order/amount/includes", nullptr},
        {"/order/amount/includes/shipping", nullptr},
        {"/order/amount/includes/tip", "0"},
        {"/order/amount/includes/donation", "null"},
        {"/order/amount/includes/paymentFee", R"([{"value":0}])"},
        {"/basket/loyaltySystem", nullptr},
        {"/basket/loyaltySystem/points", nullptr},
        {"/basket/loyaltySystem/points", "934"},
    };
    for (const Change& change : changes) {
        CAPTURE(change.pointer);
        CAPTURE(change.replacement ? change.replacement : "(removed)");
        CHECK_FALSE(UpdateBasketPayload::fromJson(changed(fullPayload(), change)));
    }

    // The first four are no objects at all. "{}" is one, but it lacks the basket.
    for (const char* notAnObject : {"[]", "null", R"("basket")", "5", "{}"}) {
        CAPTURE(notAnObject);
        CHECK_FALSE(UpdateBasketPayload::fromJson(Json::parse(notAnObject)));
    }
}

TEST_CASE("a basket line that cannot be read empties the article list and nothing else")
{
    const std::optional<UpdateBasketPayload> intact = UpdateBasketPayload::fromJson(fullPayload());
    REQUIRE(intact);
    // The changes below address index 1, so the sample must have a second line.
    REQUIRE(intact->basket.models.size() == 2);

    // Only the second line is damaged, yet the first one is lost as well: a list is read
    // completely or not at all, so a basket never shows up with some of its lines silently
    // missing.
    const Change changes[] = {
        {"/basket/models/1/comment", nullptr},
        {"/basket/models/1/comment", "5"},
        {"/basket/models/1/comment", "null"},
        {"/basket/models/1/article", nullptr},
        {"/basket/models/1/article", R"("Brezel")"},
        {"/basket/models/1/article", "[]"},
        {"/basket/models/1", "7"},
        {"/basket/models/1", "null"},
    };
    for (const Change& change : changes) {
        CAPTURE(change.pointer);
        CAPTURE(change.replacement ? change.replacement : "(removed)");
        const std::optional<UpdateBasketPayload> payload =
            UpdateBasketPayload::fromJson(changed(fullPayload(), change));
        // The payload itself must survive, because the article list is not among the required
        // objects.
        REQUIRE(payload);
        CHECK(payload->basket.models.empty());
        CHECK(payload->basket.vouchers == intact->basket.vouchers);
        CHECK(payload->basket.boxes == intact->basket.boxes);
        CHECK(payload->order == intact->order);
        CHECK(payload->store == intact->store);
    }
}

TEST_CASE("a basket line needs an article object and a comment text")
{
    struct Row
    {
        const char* text;
        bool readable;
    };
    // The second row marks the limit: a numeric name, a box_id of "x" and a menuSlots of 7 are all
    // unusable, yet the line stays readable. The comment may be empty, but it must be there as
    // text.
    const Row rows[] = {
        {R"({"article":{},"comment":""})", true},
        {R"({"article":{"name":5},"comment":"ohne Zwiebeln","box_id":"x","menuSlots":7})", true},
        {R"({"article":{},"comment":5})", false},
        {R"({"article":{},"comment":null})", false},
        {R"({"article":{},"comment":[""]})", false},
        {R"({"article":{}})", false},
        {R"({"comment":""})", false},
        {R"({"article":"Brezel","comment":""})", false},
        {R"({"article":null,"comment":""})", false},
        {"[]", false},
    };
    for (const Row& row : rows) {
        CAPTURE(row.text);
        CHECK(BasketArticle::fromJson(Json::parse(row.text)).has_value() == row.readable);
    }
}

TEST_CASE("members decode leniently, each with the reader of its kind")
{
    struct Row
    {
        Change change;
        const char* expected; // the member's encoded text after decoding (same pointer)
    };
    // Each row replaces or removes one member of the full sample. Text is trimmed before it is
    // read as a number, so " 2.5 " gives 2.5, but a decimal comma is not understood and "4,99"
    // gives 0.0. "1e999" is too large for a double and also ends as 0.0. Integers are stricter:
    // 2.0 is refused although its value is whole, while the text "2" is accepted.
    const Row rows[] = {
        // box_id: an integer, or a text holding one; anything else leaves it absent.
        {{"/basket/models/0/box_id", "981"}, "981"},
        {{"/basket/models/0/box_id", R"("981")"}, "981"},
        {{"/basket/models/0/box_id", R"(" 981 ")"}, "981"},
        {{"/basket/models/0/box_id", "0"}, "0"},
        {{"/basket/models/0/box_id", R"("Box 1")"}, "null"},
        {{"/basket/models/0/box_id", "981.0"}, "null"},
        {{"/basket/models/0/box_id", "true"}, "null"},
        {{"/basket/models/0/box_id", "[981]"}, "null"},
        {{"/basket/models/0/box_id", nullptr}, "null"},
        // menuSlots: only a JSON list is read; an unreadable element empties it.
        {{"/basket/models/0/menuSlots", "{}"}, "null"},
        {{"/basket/models/0/menuSlots", R"("slots")"}, "null"},
        {{"/basket/models/0/menuSlots", "null"}, "null"},
        {{"/basket/models/0/menuSlots", nullptr}, "null"},
        {{"/basket/models/0/menuSlots", "[]"}, "[]"},
        {{"/basket/models/0/menuSlots", R"([{"name":"Becher"}, 5])"}, "[]"},
        {{"/basket/models/0/menuSlots", "[{}]"},
         R"([{"name":"","amount":0.0,"quantity":0,"deposit":0.0,"comment":"","doCut":0,)"
         R"("toppings":[],"removeables":[]}])"},
        // Numbers: any value whose text form is a number; what JSON cannot carry reads as 0.0.
        {{"/basket/models/0/singleAmount", "5"}, "5.0"},
        {{"/basket/models/0/singleAmount", R"("1250")"}, "1250.0"},
        {{"/basket/models/0/singleAmount", R"(" 2.5 ")"}, "2.5"},
        {{"/basket/models/0/singleAmount", R"("4,99")"}, "0.0"},
        {{"/basket/models/0/singleAmount", R"("NaN")"}, "0.0"},
        {{"/basket/models/0/singleAmount", R"("-Infinity")"}, "0.0"},
        {{"/basket/models/0/singleAmount", R"("1e999")"}, "0.0"},
        {{"/basket/models/0/singleAmount", "true"}, "0.0"},
        {{"/order/amount/value", R"("34.13")"}, "34.13"},
        {{"/order/amount/includes/tip/value", "2"}, "2.0"},
        {{"/order/amount/includes/tip/value", nullptr}, "0.0"},
        {{"/basket/vouchers/0/amount", R"("-10")"}, "-10.0"},
        // Integers: a floating-point value is no integer.
        {{"/basket/models/0/quantity", "12.5"}, "0"},
        {{"/basket/models/0/quantity", "2.0"}, "0"},
        {{"/basket/models/0/quantity", R"("2")"}, "2"},
        {{"/order/minOrderAmount", R"("16")"}, "16"},
        {{"/basket/loyaltySystem/points/overall", R"(" 934")"}, "934"},
        {{"/basket/loyaltySystem/points/overall", "null"}, "0"},
        // Texts: only a text; a number is not read as its digits.
        {{"/order/currency", "5"}, R"("")"},
        {{"/basket/models/0/article/comment", "null"}, R"("")"},
        {{"/paymentQrCodeUrl", nullptr}, R"("")"},
        // Lists: every element must be readable, or the list is empty.
        {{"/store/images", R"(["a.png", 5])"}, "[]"},
        {{"/store/images", R"("a.png")"}, "[]"},
        {{"/store/images", nullptr}, "[]"},
        {{"/basket/vouchers", R"([{"name":"Rabatt"}, "Rabatt"])"}, "[]"},
        {{"/basket/boxes", R"({"id":981,"name":"Box 1"})"}, "[]"},
        {{"/order/publicFileUrls", "[null]"}, "[]"},
        {{"/basket/models/0/article/toppings", R"([{"name":"Zitrone"}, []])"}, "[]"},
    };
    for (const Row& row : rows) {
        CAPTURE(row.change.pointer);
        CAPTURE(row.change.replacement ? row.change.replacement : "(removed)");
        const std::optional<UpdateBasketPayload> payload =
            UpdateBasketPayload::fromJson(changed(fullPayload(), row.change));
        // Whatever the row does to its member, the payload has to decode; the rows name no
        // required object.
        REQUIRE(payload);
        const Json encoded = payload->toJson();
        // at throws when the member is not in the encoding, so the rows that remove a member also
        // prove that it is written back.
        CHECK(encoded.at(Json::json_pointer(row.change.pointer)).dump() == row.expected);
        // Only the changed member differs; an unreadable nested list leaves its line in place.
        Json rest = encoded;
        // Overwriting the tested member with null on both sides takes it out of the comparison, so
        // what remains must match the untouched sample exactly.
        rest[Json::json_pointer(row.change.pointer)] = nullptr;
        Json restOfFull = fullPayload();
        restOfFull[Json::json_pointer(row.change.pointer)] = nullptr;
        CHECK(rest == restOfFull);
    }
}

TEST_CASE("the sample order as the POS posts it keeps every listed member and value")
{
    // The macro has to expand to the path of the sample file, and the call wraps the order under
    // "payload".
    const Json body = Json::parse(readFile(KXSTORE_COMMON_SAMPLE_ORDER));
    const std::optional<UpdateBasketPayload> payload = UpdateBasketPayload::fromJson(body.at("payload"));
    REQUIRE(payload);

    const std::vector<BasketArticle>& lines = payload->basket.models;
    REQUIRE(lines.size() == 11);
    int withMenuSlots = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        CAPTURE(i + 1);
        const bool boxless = i == 0 || i == 2 || i == 9 || i == 10;
        CHECK(lines[i].boxId.has_value() == !boxless);
        withMenuSlots += lines[i].menuSlots.has_value() ? 1 : 0;
    }
    CHECK(withMenuSlots == 3);
    // Box 0 is a real value and must not be taken for an absent box.
    CHECK(lines[1].boxId == 0);
    CHECK(lines[6].menuSlots->size() == 3);
    REQUIRE(payload->order.publicFileUrls.size() == 1);
    CHECK(payload->order.publicFileUrls[0].type == "ticket");

    // Expected: the posted payload without the members the records do not know ("payments",
    // "doCutAll"), and every basket line with "box_id" and "menuSlots", null when they were absent.
    // Numbers compare by value, so 5 and 5.0 are the same here; member order counts.
    Json expected = body.at("payload");
    expected.erase("payments");
    expected.at("basket").erase("doCutAll");
    for (Json& line : expected.at("basket").at("models")) {
        // The line is rebuilt from an empty object because member order counts: the key list gives
        // the encoder's order, and value supplies null for a key that the posted line lacks. A
        // member added to the line record has to be added to this list at the same place.
        Json complete = Json::object();
        for (const char* key :
             {"quantity", "id", "singleAmount", "amount", "deposit", "article", "comment", "box_id", "menuSlots"})
            complete[key] = line.value(key, Json(nullptr));
        line = complete;
    }
    // Compares the whole tree at once, so a lost, renamed or reordered member anywhere in the
    // payload fails here.
    CHECK(payload->toJson() == expected);
}
