/*
 * Turns a customer display message into JSON and back, and into a short text for logs. Each
 * optional member is read on its own, so one that is absent or malformed leaves the others intact.
 * toJson writes null for what is absent, and fromJson reads that null as absent again.
 */
#include "kxstore_common/customer_display_payloads/CustomerDisplayMessage.h"

#include "RecordJson.h"

#include <utility>

using kx::json::Json;
namespace detail = kxstore_common::detail;

CustomerDisplayMessage::CustomerDisplayMessage(CustomerDisplayState state, std::optional<UpdateBasketPayload> payload,
                                               std::optional<AppLanguage> appLanguage, std::optional<bool> autostart)
    : _state(state), _payload(std::move(payload)), _appLanguage(appLanguage), _autostart(autostart)
{
}

CustomerDisplayMessage CustomerDisplayMessage::fromJson(const Json& json)
{
    const CustomerDisplayState state = customerDisplayStateFromString(kx::json::stringFromJson(json, "state"));

    std::optional<UpdateBasketPayload> payload;
    // UpdateBasketPayload::fromJson may itself return nothing, so an undecodable payload ends up
    // the same as none.
    if (const Json* member = detail::objectMember(json, "update_basket_payload"))
        payload = UpdateBasketPayload::fromJson(*member);

    std::optional<AppLanguage> language;
    const Json* code = detail::memberOf(json, "app_language_code");
    const Json* country = detail::memberOf(json, "app_language_country");
    // Two texts are enough to give a language: an unknown pair becomes Deutsch through
    // withCodeAndCountry. Only a missing or non-text code leaves the language absent.
    if (code && code->is_string() && country && country->is_string())
        language = AppLanguage::withCodeAndCountry(code->get_ref<const std::string&>(),
                                                   country->get_ref<const std::string&>());

    std::optional<bool> autostart;
    // The type is tested, not the truth: false is kept as a value and stays distinct from an
    // absent flag.
    if (const Json* flag = detail::memberOf(json, "autostart"); flag && flag->is_boolean())
        autostart = flag->get<bool>();

    return CustomerDisplayMessage(state, std::move(payload), language, autostart);
}

Json CustomerDisplayMessage::toJson() const
{
    // The language is split into two codes because Deutsch and Schweizerdeutsch share "de"; the
    // country tells them apart.
    return Json{
        {"state", name(_state)},
        {"update_basket_payload", _payload ? _payload->toJson() : Json(nullptr)},
        {"app_language_code", _appLanguage ? Json(_appLanguage->languageCode()) : Json(nullptr)},
        {"app_language_country", _appLanguage ? Json(_appLanguage->countryCode()) : Json(nullptr)},
        {"autostart", _autostart ? Json(*_autostart) : Json(nullptr)},
    };
}

std::string CustomerDisplayMessage::toString() const
{
    const std::string language = _appLanguage ? _appLanguage->toString() : "null";
    const std::string autostart = _autostart ? (*_autostart ? "true" : "false") : "null";
    // The leading :: is needed: within the class, a plain toString would find the member function,
    // which takes no argument.
    return "CustomerDisplayMessage{state: " + ::toString(_state) + ", _appLanguage: " + language +
           ", _autostart: " + autostart + "}";
}
