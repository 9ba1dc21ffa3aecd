#pragma once

#include <string>
#include <string_view>

// What the customer display is to show. The JSON form is the value's name.
enum class CustomerDisplayState
{
    displayStoreImages, // idle screen with the store's pictures: a new order begins
    displayOrderInfo,   // the basket changed, or a payment was cancelled
    displayPaymentInfo, // the order is finished: receipt and documents
    startPayment,       // the payment begins
    unknown,            // settings message: language and autostart only, no payload
};

std::string_view name(CustomerDisplayState state);
// The value of that name; any other text is `unknown`.
CustomerDisplayState customerDisplayStateFromString(std::string_view text);
// "CustomerDisplayState." followed by the name.
std::string toString(CustomerDisplayState state);
