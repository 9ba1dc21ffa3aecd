/*
 * Provides a test record whose identity is just an id and a generation, written to JSON with a
 * large fixed remainder. Reading takes back only those two values, which is enough to rebuild the
 * same JSON, since everything else is constant or made from the id.
 */
#pragma once

#include "kx_json/kx_json.h"

#include <string>

// A record of about the size of a stored transaction, for the storage tests and the soak writer.
struct StorageTestItem
{
    std::string id;
    std::int64_t generation = 0;

    kx::json::Json toJson() const
    {
        // The id also appears in the two nested "pos-" members, so "id-0" gives "pos-id-0". The id
        // is stored as "transactionId" at the top level; the nested members of that name are
        // unrelated numbers.
        return {
            {"transactionId", id},
            {"generation", generation},
            {"timeCreated", "2025-03-14T09:05:07.250"},
            {"startRequest",
             {{"id", "pos-" + id},
              {"terminalId", "T1"},
              {"price", 1250},
              {"type", "payment"},
              {"cashPoint", 1},
              {"transactionId", 0}}},
            {"terminal",
             {{"terminalId", "T1"}, {"name", "Counter"}, {"host", "192.0.2.10"}, {"port", 20007}, {"password", ""}}},
            {"cashGuardDevice", nullptr},
            {"finalStatusResponse",
             {{"id", "pos-" + id},
              {"status", "success"},
              {"transactionId", 4711},
              {"message", ""},
              {"kasseDruck", false},
              {"canPrint", true},
              {"drucktext", ""},
              {"drucktext2", ""},
              {"haendlerbeleg", ""}}}};
    }

    static StorageTestItem fromJson(const kx::json::Json& object)
    {
        return {kx::json::stringFromJson(object, "transactionId"), kx::json::intFromJson(object, "generation")};
    }
};
