#pragma once

#include "kx_json/kx_json_fwd.h"

// An amount in an object of its own, the form in which the POS sends the parts of an order total.
struct DoubleValue
{
    double value = 0.0;

    static DoubleValue fromJson(const kx::json::Json& json);
    kx::json::Json toJson() const;

    bool operator==(const DoubleValue&) const = default;
};
