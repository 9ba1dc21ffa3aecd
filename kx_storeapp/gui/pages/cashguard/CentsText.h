#pragma once

#include <QString>

#include <cstdint>

// An amount in cents as the cash pages show it: the units, the language's decimal mark and two decimals,
// without sign ("21,73" in German, "21.73" in English).
QString centsText(std::int64_t cents, const QString& localeName);
