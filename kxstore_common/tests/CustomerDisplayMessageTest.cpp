/*
 * Checks the message sent to the customer display: the names of its states, its JSON form, its
 * text form and its decoding. Two helpers turn the shared sample texts into payloads that the
 * cases put into messages. Encoding is compared as exact text, so member order and the nulls for
 * absent members are part of what is fixed here. Decoding never rejects a message in these cases;
 * it drops the parts it cannot use.
 */
#include "kxstore_common/customer_display_payloads/CustomerDisplayMessage.h"

#include "SamplePayloads.h"
#include "kx_json/kx_json.h"

#include <doctest/doctest.h>

#include <string>

using kx::json::Json;

namespace {

// value() throws when the sample does not decode, so a broken sample fails the test instead of
// passing on an empty payload.
UpdateBasketPayload skeleton()
{
    return UpdateBasketPayload::fromJson(Json::parse(samples::skeletonPayload)).value();
}

UpdateBasketPayload full()
{
    return UpdateBasketPayload::fromJson(Json::parse(samples::fullPayload)).value();
}

} // namespace

TEST_CASE("display states are named by their value names")
{
    struct Row
    {
        CustomerDisplayState state;
        const char* name;
    };
    const Row rows[] = {
        {CustomerDisplayState::displayStoreImages, "displayStoreImages"},
        {CustomerDisplayState::displayOrderInfo, "displayOrderInfo"},
        {CustomerDisplayState::displayPaymentInfo, "displayPaymentInfo"},
        {CustomerDisplayState::startPayment, "startPayment"},
        {CustomerDisplayState::unknown, "unknown"},
    };
    for (const Row& row : rows) {
        CAPTURE(row.name);
        CHECK(name(row.state) == row.name);
        // The std::string is needed on one side of the plus, as two character pointers cannot be
        // added.
        CHECK(toString(row.state) == std::string("CustomerDisplayState.") + row.name);
        // Compared by name: doctest would print a state through its toString, which gives no doctest::String.
        CHECK(name(customerDisplayStateFromString(row.name)) == row.name);
    }
    // A wrong capital, an action name, an empty text and a trailing space must each give unknown;
    // nothing is trimmed or matched loosely.
    for (const char* text : {"DisplayOrderInfo", "updateBasket", "", "displayOrderInfo "}) {
        CAPTURE(text);
        CHECK(name(customerDisplayStateFromString(text)) == "unknown");
    }
}

TEST_CASE("a message writes all five members, absent ones as null")
{
    struct Row
    {
        const char* label;
        CustomerDisplayMessage message;
        std::string expected;
    };
    // The last row builds its expectation around skeletonPayloadEncoded, since the payload goes
    // out with all its defaults filled in, not as the short text it was read from.
    const Row rows[] = {
        {"settings, Swiss German, autostart on",
         CustomerDisplayMessage(CustomerDisplayState::unknown, std::nullopt, AppLanguage::Schweizerdeutsch, true),
         R"({"state":"unknown","update_basket_payload":null,"app_language_code":"de","app_language_country":"CH","autostart":true})"},
        {"settings, Spanish, autostart off",
         CustomerDisplayMessage(CustomerDisplayState::unknown, std::nullopt, AppLanguage::Espanol, false),
         R"({"state":"unknown","update_basket_payload":null,"app_language_code":"es","app_language_country":"ES","autostart":false})"},
        {"state alone", CustomerDisplayMessage(CustomerDisplayState::displayStoreImages),
         R"({"state":"displayStoreImages","update_basket_payload":null,"app_language_code":null,"app_language_country":null,"autostart":null})"},
        {"basket update", CustomerDisplayMessage(CustomerDisplayState::displayOrderInfo, skeleton()),
         std::string(R"({"state":"displayOrderInfo","update_basket_payload":)") + samples::skeletonPayloadEncoded +
             R"(,"app_language_code":null,"app_language_country":null,"autostart":null})"},
    };
    for (const Row& row : rows) {
        CAPTURE(row.label);
        // dump without arguments gives compact text, so the expected texts must hold no blanks
        // between members.
        CHECK(row.message.toJson().dump() == row.expected);
        // The way back has to turn each null into an absent member again, not into a default
        // language or a false flag.
        CHECK(CustomerDisplayMessage::fromJson(Json::parse(row.expected)) == row.message);
    }
}

TEST_CASE("the text form names state, language and flag, never the payload")
{
    CHECK(CustomerDisplayMessage(CustomerDisplayState::unknown, std::nullopt, AppLanguage::Schweizerdeutsch, true)
              .toString() ==
          "CustomerDisplayMessage{state: CustomerDisplayState.unknown, _appLanguage: AppLanguage.Schweizerdeutsch, "
          "_autostart: true}");
    CHECK(
        CustomerDisplayMessage(CustomerDisplayState::unknown, std::nullopt, AppLanguage::Francais, false).toString() ==
        "CustomerDisplayMessage{state: CustomerDisplayState.unknown, _appLanguage: AppLanguage.Francais, "
        "_autostart: false}");
    // The message carries the full payload here, yet the text does not mention it, while the
    // absent language and flag are spelled out as null.
    CHECK(CustomerDisplayMessage(CustomerDisplayState::displayPaymentInfo, full()).toString() ==
          "CustomerDisplayMessage{state: CustomerDisplayState.displayPaymentInfo, _appLanguage: null, "
          "_autostart: null}");
}

TEST_CASE("a message decodes leniently")
{
    struct Row
    {
        const char* text;
        CustomerDisplayMessage expected;
    };
    // Each row damages one part and keeps the rest. A payload whose basket lacks its loyalty data
    // is dropped, but startPayment stays. The pair "en" and "US" is complete but unknown, so it
    // becomes Deutsch, whereas a null country leaves the language absent. An autostart of 1 is no
    // boolean and reads as absent, not as true.
    const Row rows[] = {
        {R"({"state":"bogus","autostart":true})",
         CustomerDisplayMessage(CustomerDisplayState::unknown, std::nullopt, std::nullopt, true)},
        {R"({"state":"startPayment","update_basket_payload":{"basket":{}}})",
         CustomerDisplayMessage(CustomerDisplayState::startPayment)},
        {R"({"state":"unknown","app_language_code":"en","app_language_country":"US","autostart":1})",
         CustomerDisplayMessage(CustomerDisplayState::unknown, std::nullopt, AppLanguage::Deutsch)},
        {R"({"state":"unknown","app_language_code":"en","app_language_country":null})",
         CustomerDisplayMessage(CustomerDisplayState::unknown)},
        {R"({"state":"displayOrderInfo","update_basket_payload":"{}","app_language_code":"nl",)"
         R"("app_language_country":"NL"})",
         CustomerDisplayMessage(CustomerDisplayState::displayOrderInfo, std::nullopt, AppLanguage::Nederlands)},
        {"[]", CustomerDisplayMessage(CustomerDisplayState::unknown)},
    };
    for (const Row& row : rows) {
        CAPTURE(row.text);
        const CustomerDisplayMessage decoded = CustomerDisplayMessage::fromJson(Json::parse(row.text));
        CHECK(decoded == row.expected);
        // Comparing the encoded texts as well shows a difference in the form that the display
        // receives.
        CHECK(decoded.toJson().dump() == row.expected.toJson().dump());
    }

    // The flag is false on purpose: the encoding keeps false and null apart, so a round trip must
    // not turn one into the other.
    const CustomerDisplayMessage withFull(CustomerDisplayState::displayPaymentInfo, full(), AppLanguage::Czech, false);
    const CustomerDisplayMessage decoded = CustomerDisplayMessage::fromJson(withFull.toJson());
    CHECK(decoded == withFull);
    CHECK(decoded.payload() == full());
    CHECK(decoded.appLanguage() == AppLanguage::Czech);
    CHECK(decoded.autostart() == false);
}
