#pragma once
// Payload texts shared by the record tests.

namespace samples {

// Only the objects a payload cannot do without.
inline constexpr const char* skeletonPayload =
    R"({"basket":{"loyaltySystem":{"points":{}}},"order":{"amount":{"includes":{"shipping":{},"tip":{},)"
    R"("donation":{},"paymentFee":{}}}},"store":{}})";

// What the skeleton encodes to: every member, with its default.
inline constexpr const char* skeletonPayloadEncoded =
    R"({"basket":{"models":[],"vouchers":[],"quantity":0,"amount":0.0,)"
    R"("loyaltySystem":{"points":{"articles":0,"basketValue":0,"overall":0}},"boxes":[]},)"
    R"("order":{"amount":{"value":0.0,"includes":{"shipping":{"value":0.0},"tip":{"value":0.0},)"
    R"("donation":{"value":0.0},"paymentFee":{"value":0.0}}},"currency":"","currencyCode":"","comment":"",)"
    R"("minOrderAmount":0,"changeAmount":0.0,"publicFileUrls":[]},"store":{"name":"","images":[]},)"
    R"("paymentQrCodeUrl":""})";

// Every record with every member set, as the encoder writes it: decoding and encoding it again must
// give exactly this text.
inline constexpr const char* fullPayload =
    R"({"basket":{"models":[)"
    R"({"quantity":2,"id":126,"singleAmount":4.99,"amount":9.98,"deposit":0.5,)"
    R"("article":{"name":"Wasser","amount":4.99,"quantity":1,"deposit":0.25,"comment":"still","doCut":1,)"
    R"("toppings":[{"name":"Zitrone","quantity":1,"amount":0.2}],"removeables":[{"name":"Eis","quantity":2,"amount":0.0}]},)"
    R"("comment":"kalt","box_id":981,)"
    R"("menuSlots":[{"name":"Becher","amount":0.1,"quantity":1,"deposit":0.0,"comment":"","doCut":0,"toppings":[],"removeables":[]}]},)"
    R"({"quantity":1,"id":7,"singleAmount":1.5,"amount":1.5,"deposit":0.0,)"
    R"("article":{"name":"Brezel","amount":1.5,"quantity":1,"deposit":0.0,"comment":"","doCut":0,"toppings":[],"removeables":[]},)"
    R"("comment":"","box_id":null,"menuSlots":null}],)"
    R"("vouchers":[{"name":"Rabatt 10 €","amount":-10.0,"quantity":1}],"quantity":3,"amount":34.13,)"
    R"("loyaltySystem":{"points":{"articles":900,"basketValue":34,"overall":934}},"boxes":[{"id":981,"name":"Box 1"}]},)"
    R"("order":{"amount":{"value":34.13,"includes":{"shipping":{"value":1.0},"tip":{"value":2.5},)"
    R"("donation":{"value":0.0},"paymentFee":{"value":0.3}}},"currency":"EUR","currencyCode":"€",)"
    R"("comment":"Bitte klingeln","minOrderAmount":16,"changeAmount":2.41,)"
    R"("publicFileUrls":[{"type":"ticket","url":"https://files.example.com/receipt.pdf"}]},)"
    R"("store":{"name":"Pizzeria Sonnenschein","images":["https://img.example.com/1.png","https://img.example.com/2.png"]},)"
    R"("paymentQrCodeUrl":"https://pay.example.com/checkout/1"})";

} // namespace samples
