/*
 * Reads and writes a single number as an object, so 2.5 becomes {"value": 2.5}.
 */
#include "kxstore_common/entities/DoubleValue.h"

#include "RecordJson.h"

using kx::json::Json;

DoubleValue DoubleValue::fromJson(const Json& json)
{
    return DoubleValue{.value = kxstore_common::detail::numberFromJson(json, "value")};
}

Json DoubleValue::toJson() const
{
    return Json{{"value", value}};
}
