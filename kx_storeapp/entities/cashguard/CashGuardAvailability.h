#pragma once
// Answer of the server's availability request for one device.

#include <string>
#include <string_view>

enum class CashGuardAvailability
{
    available,     // HTTP 200 with the body "true"
    unavailable,   // HTTP 200 with any other body: busy or unusable
    serverOffline, // no answer at all
    unknown,       // an answer with a status other than 200 or 401
    unauthorized,  // HTTP 401: the server refused the user name or the password
};

std::string_view name(CashGuardAvailability value);
// By value name; any other text gives unknown.
CashGuardAvailability cashGuardAvailabilityFromString(std::string_view text);
std::string toString(CashGuardAvailability value);
