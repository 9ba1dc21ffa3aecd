/*
 * Converts a snapshot of card outputs to and from JSON and to a short log text.
 */
#include "entities/transaction/CardOutputs.h"

#include "kx_json/kx_json.h"

CardOutputs CardOutputs::fromJson(const kx::json::Json& json)
{
    CardOutputs outputs;
    // The fallback -1 matches the field initialisers, so an empty object decodes equal to a
    // default CardOutputs.
    outputs.ergebnis = kx::json::intFromJson(json, "ergebnis", -1);
    outputs.belegNr = kx::json::intFromJson(json, "belegNr", -1);
    outputs.betrag = kx::json::intFromJson(json, "betrag", -1);
    outputs.digest = kx::json::stringFromJson(json, "digest");
    return outputs;
}

kx::json::Json CardOutputs::toJson() const
{
    kx::json::Json json = kx::json::Json::object();
    json["ergebnis"] = ergebnis;
    json["belegNr"] = belegNr;
    json["betrag"] = betrag;
    json["digest"] = digest;
    return json;
}

std::string CardOutputs::toString() const
{
    // Twelve characters are enough to tell digests apart in a log; a shorter or empty digest is
    // printed whole.
    return "Ergebnis " + std::to_string(ergebnis) + ", BelegNr " + std::to_string(belegNr) + ", Betrag " +
           std::to_string(betrag) + ", other outputs " + digest.substr(0, 12);
}
