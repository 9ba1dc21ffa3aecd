/*
 * Checks the two ways a CashGuardDevice is compared. operator== and hash() go by the id alone, so
 * a renamed device stays the same device in a set, while dataHashCode() takes in id, name and cId
 * and shows whether an edit changed something. The JSON cases fix the member order and show that
 * decoding accepts incomplete input, which valid() then judges.
 */
#include "entities/cashguard/CashGuardDevice.h"
#include "kx_json/kx_json.h"

#include <doctest/doctest.h>

#include <string>
#include <unordered_set>

using kx::json::Json;

TEST_CASE("A device encodes id, name and cId in that order")
{
    const CashGuardDevice device("8c1f4e2a-9d3b-11ee-8c90-0242ac120002", "Kasse \"Süd\"", "CG-01");
    CHECK(device.toJson().dump() ==
          R"({"id":"8c1f4e2a-9d3b-11ee-8c90-0242ac120002","name":"Kasse \"Süd\"","cId":"CG-01"})");
    CHECK(device.toString() ==
          "CashGuardDevice{id: 8c1f4e2a-9d3b-11ee-8c90-0242ac120002, name: Kasse \"Süd\", cId: CG-01}");
    // Members without a value are still written, so the encoded form has the same three members
    // for every device.
    CHECK(CashGuardDevice().toJson().dump() == R"({"id":"","name":"","cId":""})");

    const CashGuardDevice copy = CashGuardDevice::fromJson(Json::parse(device.toJson().dump()));
    CHECK(copy.id == device.id);
    CHECK(copy.name == device.name);
    CHECK(copy.cId == device.cId);
}

TEST_CASE("Decoding is lenient and valid needs name and cId")
{
    struct Row
    {
        const char* json;
        const char* id;
        const char* name;
        const char* cId;
        bool valid;
    };
    // Numbers are not turned into text: "cId":7 is dropped and the device is invalid, while
    // "cId":"7" is fine. Member names must match in case. A missing id does not make a device
    // invalid, as the third row shows.
    const Row rows[] = {
        {R"({"id":"a","name":"Kasse","cId":"7"})", "a", "Kasse", "7", true},
        {R"({"name":"Kasse"})", "", "Kasse", "", false},
        {R"({"name":"Kasse","cId":"7"})", "", "Kasse", "7", true},
        {R"({"id":"a","cId":"7"})", "a", "", "7", false},
        {R"({"id":1,"name":"Kasse","cId":7})", "", "Kasse", "", false},
        {R"({"id":null,"name":null,"cId":null})", "", "", "", false},
        {R"({"ID":"a","Name":"Kasse","cID":"7"})", "", "", "", false},
        {R"([{"id":"a","name":"Kasse","cId":"7"}])", "", "", "", false},
        {R"(42)", "", "", "", false},
    };
    for (const Row& row : rows) {
        CAPTURE(row.json);
        const CashGuardDevice device = CashGuardDevice::fromJson(Json::parse(row.json));
        CHECK(device.id == row.id);
        CHECK(device.name == row.name);
        CHECK(device.cId == row.cId);
        CHECK(device.valid() == row.valid);
    }
}

TEST_CASE("Devices are the same device when their ids match")
{
    const CashGuardDevice device("a", "Kasse 1", "7");
    const CashGuardDevice renamed("a", "Kasse 2", "8");
    // Shares name and cId with device, so only the id can make the two differ.
    const CashGuardDevice other("b", "Kasse 1", "7");
    CHECK(device == renamed);
    CHECK(device.hash() == renamed.hash());
    CHECK_FALSE(device == other);
    CHECK(std::unordered_set<CashGuardDevice>{device, renamed, other}.size() == 2);
}

TEST_CASE("dataHashCode changes with every edit and returns when the edit is undone")
{
    const CashGuardDevice original("a", "1", "1");
    // The last row swaps id and name, which a hash that ignores the order of the fields would
    // miss.
    const CashGuardDevice edits[] = {
        {"b", "1", "1"},
        {"a", "2", "1"},
        {"a", "1", "2"},
        // Both equal fields edited to a new common text: an exclusive or of the field hashes would miss this.
        {"a", "2", "2"},
        {"1", "a", "1"},
    };
    for (const CashGuardDevice& edited : edits) {
        CAPTURE(edited.toString());
        CHECK(edited.dataHashCode() != original.dataHashCode());
    }
    CHECK(CashGuardDevice("a", "Kasse", "7").dataHashCode() != CashGuardDevice("a", "7", "Kasse").dataHashCode());

    CashGuardDevice copy = CashGuardDevice::fromJson(original.toJson());
    // The hash is taken before the first edit and compared later. hash() could not serve here,
    // because it depends on the id and would stay the same after a new name.
    const std::size_t atOpening = copy.dataHashCode();
    copy.name = "Kasse";
    CHECK(copy.dataHashCode() != atOpening);
    // Going back to the old text must give the old hash, so the value may depend on the present
    // fields only and not on how often they were changed.
    copy.name = "1";
    CHECK(copy.dataHashCode() == atOpening);
}
