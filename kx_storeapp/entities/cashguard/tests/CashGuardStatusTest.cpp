/*
 * Follows a device's state from the wire to the summary. Integer codes become enumerations, these
 * fill a status response, a response together with the server's availability makes an observation,
 * and the observations' statuses are ranked in a service summary. Each stage has its own table of
 * rows, so a failure points to the stage that broke. Unlisted codes decode to unknown, but an
 * observation turns them into a definite status, and the summary gives unknown when it has no
 * devices.
 */
#include "entities/cashguard/CashGuardAvailability.h"
#include "entities/cashguard/CashGuardDeviceExternalStatus.h"
#include "entities/cashguard/CashGuardDeviceStatus.h"
#include "entities/cashguard/CashGuardDeviceStatusData.h"
#include "entities/cashguard/CashGuardDeviceStatusResponse.h"
#include "entities/cashguard/CashGuardDeviceWebStatus.h"
#include "entities/cashguard/CashGuardServiceStatus.h"
#include "kx_json/kx_json.h"

#include <doctest/doctest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using kx::json::Json;
using Ext = CashGuardDeviceExternalStatus;
using Web = CashGuardDeviceWebStatus;
using Avail = CashGuardAvailability;
using Status = CashGuardDeviceStatus;

// The checks compare enumerations through their text forms: doctest would otherwise find the
// enumerations' own toString through argument-dependent lookup and fail to compile.

TEST_CASE("Coded enumerations decode by wire code; every other integer is unknown")
{
    struct WebRow
    {
        std::int64_t code;
        Web value;
    };
    // Covers the listed codes 0 to 4, the neighbours on both sides and the largest 64-bit value.
    const WebRow webRows[] = {
        {0, Web::ok},          {1, Web::wrongId},      {2, Web::inProgress},
        {3, Web::wrongAmount}, {4, Web::notSupported}, {-1, Web::unknown},
        {5, Web::unknown},     {-2, Web::unknown},     {std::numeric_limits<std::int64_t>::max(), Web::unknown}};
    for (const WebRow& row : webRows) {
        CAPTURE(row.code);
        CHECK(toString(cashGuardDeviceWebStatusFromCode(row.code)) == toString(row.value));
    }

    struct ExtRow
    {
        std::int64_t code;
        Ext value;
    };
    // The smallest 64-bit value guards against narrowing: its lower 32 bits are all zero, so a
    // cast to a 32-bit integer before the lookup would turn it into 0 and report deviceFail
    // instead of unknown.
    const ExtRow extRows[] = {{0, Ext::deviceFail},
                              {1, Ext::deviceReady},
                              {2, Ext::paymentOngoing},
                              {3, Ext::paymentSuccess},
                              {4, Ext::paymentFail},
                              {5, Ext::deviceLoggedOut},
                              {-1, Ext::unknown},
                              {6, Ext::unknown},
                              {9, Ext::unknown},
                              {-3, Ext::unknown},
                              {std::numeric_limits<std::int64_t>::min(), Ext::unknown}};
    for (const ExtRow& row : extRows) {
        CAPTURE(row.code);
        CHECK(toString(cashGuardDeviceExternalStatusFromCode(row.code)) == toString(row.value));
    }
    // Encoding gives back the listed code, so unknown travels as -1.
    CHECK(code(Web::notSupported) == 4);
    // The code received is not kept: 9 decodes to unknown and is sent on as -1.
    CHECK(code(Web::unknown) == -1);
    CHECK(code(Ext::deviceLoggedOut) == 5);
    CHECK(code(Ext::unknown) == -1);
}

TEST_CASE("Enumeration names, text forms and decoding by name")
{
    struct Row
    {
        std::string text;
        std::string expected;
    };
    // toString() puts the type's name before the member, while displayName() gives the member
    // alone with a capital first letter.
    const Row rows[] = {
        {toString(Avail::serverOffline), "CashGuardAvailability.serverOffline"},
        {toString(Web::wrongAmount), "CashGuardDeviceWebStatus.wrongAmount"},
        {toString(Ext::paymentOngoing), "CashGuardDeviceExternalStatus.paymentOngoing"},
        {toString(Status::deviceLoggedOut), "CashGuardDeviceStatus.deviceLoggedOut"},
        {displayName(Ext::paymentOngoing), "PaymentOngoing"},
        {displayName(Ext::deviceFail), "DeviceFail"},
        {displayName(Ext::unknown), "Unknown"},
    };
    for (const Row& row : rows)
        CHECK(row.text == row.expected);

    // These loops check that name() and the decoding by name undo each other for the listed
    // values, so a value added to one side only would come back as unknown.
    for (Avail value : {Avail::available, Avail::unavailable, Avail::serverOffline, Avail::unknown})
        CHECK(toString(cashGuardAvailabilityFromString(name(value))) == toString(value));
    for (Web value : {Web::ok, Web::wrongId, Web::inProgress, Web::wrongAmount, Web::notSupported, Web::unknown})
        CHECK(toString(cashGuardDeviceWebStatusFromString(name(value))) == toString(value));
    for (Ext value : {Ext::deviceFail, Ext::deviceReady, Ext::paymentOngoing, Ext::paymentSuccess, Ext::paymentFail,
                      Ext::deviceLoggedOut, Ext::unknown})
        CHECK(toString(cashGuardDeviceExternalStatusFromString(name(value))) == toString(value));
    // The cast ties rank() to the order in which the enumerators are declared: the numbers 0 to 7
    // must be valid values whose rank is the number itself. Moving an enumerator changes which
    // status wins in a summary.
    for (int r = 0; r <= 7; ++r) {
        const auto value = static_cast<Status>(r);
        CHECK(rank(value) == r);
        CHECK(toString(cashGuardDeviceStatusFromString(name(value))) == toString(value));
    }
    // Decoding by name wants the exact spelling: a capital letter, a code written as text or the
    // display name all end in unknown.
    CHECK(toString(cashGuardAvailabilityFromString("Available")) == toString(Avail::unknown));
    CHECK(toString(cashGuardDeviceWebStatusFromString("4")) == toString(Web::unknown));
    CHECK(toString(cashGuardDeviceExternalStatusFromString("PaymentOngoing")) == toString(Ext::unknown));
    CHECK(toString(cashGuardDeviceStatusFromString("")) == toString(Status::unknown));
}

TEST_CASE("The status answer decodes leniently")
{
    struct Row
    {
        const char* json;
        Web webStatus;
        Ext externalStatus;
        std::int64_t changeDispensed;
        std::int64_t insertedAmount;
        std::int64_t errorCode;
        const char* tID;
    };
    // A missing member and an unlisted code are different things. Without externalStatus the code
    // is taken as 0, which is deviceFail; with 9 it is unknown. Text holding an integer is
    // accepted, so " 2 " gives paymentOngoing. 2.0, true and null are no integers and count as
    // missing, and so does the name "ok", since the wire carries codes and not names.
    const Row rows[] = {
        {R"({"webStatus":0,"externalStatus":3,"changeDispensed":250,"insertedAmount":2000,"errorCode":0,"tID":"t-1"})",
         Web::ok, Ext::paymentSuccess, 250, 2000, 0, "t-1"},
        {R"({})", Web::ok, Ext::deviceFail, 0, 0, 0, ""},
        {R"({"webStatus":1})", Web::wrongId, Ext::deviceFail, 0, 0, 0, ""},
        {R"({"externalStatus":9})", Web::ok, Ext::unknown, 0, 0, 0, ""},
        {R"({"externalStatus":-3})", Web::ok, Ext::unknown, 0, 0, 0, ""},
        {R"({"webStatus":4,"externalStatus":1})", Web::notSupported, Ext::deviceReady, 0, 0, 0, ""},
        {R"({"webStatus":"2","externalStatus":" 2 ","insertedAmount":"1500"})", Web::inProgress, Ext::paymentOngoing, 0,
         1500, 0, ""},
        {R"({"webStatus":-1,"externalStatus":-1,"errorCode":-7})", Web::unknown, Ext::unknown, 0, 0, -7, ""},
        {R"({"externalStatus":2.0,"insertedAmount":12.5,"changeDispensed":true,"tID":17})", Web::ok, Ext::deviceFail, 0,
         0, 0, ""},
        {R"({"externalStatus":null,"webStatus":"ok","tID":null})", Web::ok, Ext::deviceFail, 0, 0, 0, ""},
        {R"([{"externalStatus":1}])", Web::ok, Ext::deviceFail, 0, 0, 0, ""},
    };
    for (const Row& row : rows) {
        CAPTURE(row.json);
        const auto response = CashGuardDeviceStatusResponse::fromJson(Json::parse(row.json));
        CHECK(toString(response.webStatus) == toString(row.webStatus));
        CHECK(toString(response.externalStatus) == toString(row.externalStatus));
        CHECK(response.changeDispensed == row.changeDispensed);
        CHECK(response.insertedAmount == row.insertedAmount);
        CHECK(response.errorCode == row.errorCode);
        CHECK(response.tID == row.tID);
        // Holds for lossy rows too: 9 becomes unknown, is written as -1 and reads as unknown
        // again.
        CHECK(CashGuardDeviceStatusResponse::fromJson(response.toJson()) == response);
    }
}

TEST_CASE("The status answer encodes in the server's own form and shows its external status")
{
    const CashGuardDeviceStatusResponse response(Web::inProgress, Ext::paymentOngoing, 0, 1250, 0, "Bestellung-ä1");
    CHECK(
        response.toJson().dump() ==
        R"({"webStatus":2,"externalStatus":2,"changeDispensed":0,"insertedAmount":1250,"errorCode":0,"tID":"Bestellung-ä1"})");
    // Negative amounts and the code -1 are written as they stand; encoding neither limits nor
    // checks them.
    CHECK(CashGuardDeviceStatusResponse(Web::unknown, Ext::unknown, -1, -2, 3, "").toJson().dump() ==
          R"({"webStatus":-1,"externalStatus":-1,"changeDispensed":-1,"insertedAmount":-2,"errorCode":3,"tID":""})");
    // Only the external status is shown, so two answers with different amounts can have the same
    // text. This is why the loop below captures the JSON instead.
    CHECK(response.toString() == "PaymentOngoing");

    // Most rows change one field. The third one moves 1250 from insertedAmount to changeDispensed,
    // which a comparison mixing up the two amounts would let through.
    const CashGuardDeviceStatusResponse differing[] = {
        {Web::ok, Ext::paymentOngoing, 0, 1250, 0, "Bestellung-ä1"},
        {Web::inProgress, Ext::paymentSuccess, 0, 1250, 0, "Bestellung-ä1"},
        {Web::inProgress, Ext::paymentOngoing, 1250, 0, 0, "Bestellung-ä1"},
        {Web::inProgress, Ext::paymentOngoing, 0, 1251, 0, "Bestellung-ä1"},
        {Web::inProgress, Ext::paymentOngoing, 0, 1250, 1, "Bestellung-ä1"},
        {Web::inProgress, Ext::paymentOngoing, 0, 1250, 0, "Bestellung-ä2"},
    };
    for (const auto& other : differing) {
        CAPTURE(other.toJson().dump());
        CHECK_FALSE(other == response);
    }
    const auto copy = CashGuardDeviceStatusResponse::fromJson(response.toJson());
    CHECK(copy == response);
    CHECK(copy.hash() == response.hash());
}

TEST_CASE("An observation's status follows the server first, then the device")
{
    struct Row
    {
        Avail availability;
        std::optional<Ext> external;
        Status status;
        bool serverIsOffline;
        bool deviceIsOnline;
    };
    // The server comes first: with availability unknown or serverOffline the status is
    // serverOffline, even if an answer says deviceReady. Otherwise the answer decides, and
    // available and unavailable make no difference. No answer counts as deviceFail and offline. An
    // answer with an unknown external status also gives deviceFail, yet the device is online,
    // because it did report something.
    const Row rows[] = {
        {Avail::available, Ext::deviceReady, Status::deviceReady, false, true},
        {Avail::unavailable, Ext::deviceReady, Status::deviceReady, false, true},
        {Avail::available, Ext::paymentOngoing, Status::paymentOngoing, false, true},
        {Avail::unavailable, Ext::paymentSuccess, Status::paymentSuccess, false, true},
        {Avail::available, Ext::paymentFail, Status::paymentFail, false, true},
        {Avail::available, Ext::deviceLoggedOut, Status::deviceLoggedOut, false, true},
        {Avail::available, Ext::deviceFail, Status::deviceFail, false, false},
        {Avail::available, Ext::unknown, Status::deviceFail, false, true},
        {Avail::available, std::nullopt, Status::deviceFail, false, false},
        {Avail::unavailable, std::nullopt, Status::deviceFail, false, false},
        {Avail::unknown, Ext::deviceReady, Status::serverOffline, true, false},
        {Avail::unknown, std::nullopt, Status::serverOffline, true, false},
        {Avail::serverOffline, Ext::paymentOngoing, Status::serverOffline, true, false},
        {Avail::serverOffline, std::nullopt, Status::serverOffline, true, false},
    };
    for (const Row& row : rows) {
        CAPTURE(toString(row.availability));
        CAPTURE(row.external ? toString(*row.external) : std::string("no response"));
        // Starts without an answer and gets one only if the row has an external status, so
        // std::nullopt in the table means no answer and not an unknown one.
        CashGuardDeviceStatusData data{CashGuardDevice("a", "Kasse", "7"), row.availability, std::nullopt};
        if (row.external)
            data.response = CashGuardDeviceStatusResponse(Web::ok, *row.external, 0, 0, 0, "");
        CHECK(toString(data.status()) == toString(row.status));
        // Guards the table as well: a row that expected unknown by mistake would pass the check
        // above but fail here.
        CHECK(toString(data.status()) != toString(Status::unknown));
        CHECK(data.serverIsOffline() == row.serverIsOffline);
        CHECK(data.deviceIsOnline() == row.deviceIsOnline);
        // Online and offline must be exact opposites, also when the server cannot be reached.
        CHECK(data.deviceIsOffline() == !row.deviceIsOnline);
        // Gives the bare name, without the type in front that toString() of the enumeration adds.
        CHECK(data.toString() == name(row.status));
    }
}

TEST_CASE("Observations compare devices by id, availability and response")
{
    const CashGuardDeviceStatusResponse ready(Web::ok, Ext::deviceReady, 0, 0, 0, "");
    const CashGuardDeviceStatusData base{CashGuardDevice("a", "Kasse", "7"), Avail::available, ready};

    // Name and cId differ but the id is the same, so the observation must be equal, and then the
    // hash has to be equal too.
    const CashGuardDeviceStatusData renamed{CashGuardDevice("a", "Kasse neu", "8"), Avail::available, ready};
    CHECK(renamed == base);
    CHECK(renamed.hash() == base.hash());

    // Being unequal does not need another status: the second and the last row still come out as
    // deviceReady like base, but differ in the availability and in the inserted amount.
    const CashGuardDeviceStatusData differing[] = {
        {CashGuardDevice("b", "Kasse", "7"), Avail::available, ready},
        {CashGuardDevice("a", "Kasse", "7"), Avail::unavailable, ready},
        {CashGuardDevice("a", "Kasse", "7"), Avail::available, std::nullopt},
        {CashGuardDevice("a", "Kasse", "7"), Avail::available,
         CashGuardDeviceStatusResponse(Web::ok, Ext::deviceReady, 0, 100, 0, "")},
    };
    for (const auto& other : differing) {
        CAPTURE(other.toString());
        CHECK_FALSE(other == base);
    }
    // Two absent answers count as equal, so only the id and the availability are left to compare.
    const CashGuardDeviceStatusData offline{CashGuardDevice("a", "", ""), Avail::serverOffline, std::nullopt};
    CHECK(offline == CashGuardDeviceStatusData{CashGuardDevice("a", "x", "y"), Avail::serverOffline, std::nullopt});
}

TEST_CASE("The service summary reports the highest-ranked status present")
{
    struct Row
    {
        std::vector<Status> statuses;
        Status highest;
    };
    // The first two filled rows hold the same statuses in opposite order, so the result may not
    // depend on the order of the map. One ready device outranks a serverOffline entry, and
    // paymentFail outranks the other payment states, so a failed payment is not hidden by a
    // running one.
    const Row rows[] = {
        {{}, Status::unknown},
        {{Status::deviceReady, Status::serverOffline}, Status::deviceReady},
        {{Status::serverOffline, Status::deviceReady}, Status::deviceReady},
        {{Status::serverOffline, Status::deviceFail, Status::deviceLoggedOut}, Status::deviceLoggedOut},
        {{Status::paymentFail, Status::paymentSuccess, Status::paymentOngoing, Status::deviceReady},
         Status::paymentFail},
        {{Status::paymentOngoing, Status::paymentSuccess}, Status::paymentSuccess},
        {{Status::serverOffline, Status::serverOffline}, Status::serverOffline},
    };
    for (const Row& row : rows) {
        CashGuardServiceStatus summary{static_cast<std::int64_t>(row.statuses.size()), {}};
        // The index makes each key unique; without it, equal statuses such as the two
        // serverOffline entries would not become separate devices.
        for (std::size_t i = 0; i < row.statuses.size(); ++i)
            summary.deviceStatus["device-" + std::to_string(i)] = row.statuses[i];
        CAPTURE(summary.toString());
        CHECK(toString(summary.highestStatus()) == toString(row.highest));
    }
}

TEST_CASE("Summaries compare by device count and highest status, not by their maps")
{
    const CashGuardServiceStatus a{2, {{"x", Status::deviceReady}, {"y", Status::serverOffline}}};
    // Gives 2 devices but lists only one: the count is a field of its own and is not taken from
    // the size of the map. With deviceReady as the highest status it therefore equals the summary
    // above.
    const CashGuardServiceStatus b{2, {{"z", Status::deviceReady}}};
    const CashGuardServiceStatus moreDevices{3, {{"x", Status::deviceReady}}};
    // Same count as the first summary, but paymentOngoing ranks above deviceReady, so the highest
    // status differs.
    const CashGuardServiceStatus paying{2, {{"x", Status::deviceReady}, {"y", Status::paymentOngoing}}};
    CHECK(a == b);
    CHECK(a.hash() == b.hash());
    CHECK_FALSE(a == moreDevices);
    CHECK_FALSE(a == paying);
    CHECK(a.toString() == "CashGuardServiceStatus{numDevices: 2, highestStatus: CashGuardDeviceStatus.deviceReady}");
    CHECK(CashGuardServiceStatus{}.toString() ==
          "CashGuardServiceStatus{numDevices: 0, highestStatus: CashGuardDeviceStatus.unknown}");
}
