#pragma once

#include "kx_json/kx_json_fwd.h"
#include "kxstore_common/config/AppLanguage.h"
#include "kxstore_common/customer_display_payloads/CustomerDisplayState.h"
#include "kxstore_common/request_payloads/UpdateBasketPayload.h"

#include <optional>
#include <string>

// One message to the customer display program. Basket messages carry the order snapshot; settings
// messages (state `unknown`) carry the language and the autostart flag instead.
class CustomerDisplayMessage
{
public:
    explicit CustomerDisplayMessage(CustomerDisplayState state,
                                    std::optional<UpdateBasketPayload> payload = std::nullopt,
                                    std::optional<AppLanguage> appLanguage = std::nullopt,
                                    std::optional<bool> autostart = std::nullopt);

    CustomerDisplayState state() const { return _state; }
    const std::optional<UpdateBasketPayload>& payload() const { return _payload; }
    std::optional<AppLanguage> appLanguage() const { return _appLanguage; }
    std::optional<bool> autostart() const { return _autostart; }

    // Reads what toJson writes. Lenient: an unknown state is `unknown`; a payload that cannot be
    // decoded, a language without both codes as texts, or a flag that is no truth value is absent.
    static CustomerDisplayMessage fromJson(const kx::json::Json& json);
    // All five members, always, in a fixed order; absent values are null.
    kx::json::Json toJson() const;
    // For log lines: state, language and flag, never the payload.
    std::string toString() const;

    bool operator==(const CustomerDisplayMessage&) const = default;

private:
    CustomerDisplayState _state;
    std::optional<UpdateBasketPayload> _payload;
    std::optional<AppLanguage> _appLanguage;
    std::optional<bool> _autostart;
};
