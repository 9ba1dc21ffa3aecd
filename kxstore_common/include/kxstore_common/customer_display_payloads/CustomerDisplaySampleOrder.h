#pragma once

#include <functional>
#include <string>

// A sample order for checking a customer display without a POS: eleven basket lines of a pizzeria
// (menus, toppings, deposits, a box), a voucher, loyalty points and the store's pictures.

// A new identifier for every sample picture; the display shows other pictures for every new one.
using SamplePictureSeed = std::function<std::string()>;

// The JSON text the POS posts to the basket route: {"payload": <basket update with "payments": []>,
// "action": "updateBasket"}. With withPublicFiles the order carries one document, the receipt
// ("ticket"); without, none. Each of the store's three pictures asks newSeed for its identifier.
std::string customerDisplayJsonPayload(bool withPublicFiles, const SamplePictureSeed& newSeed);
