#pragma once

#include <QRgb>

// The bar colours of the dashboard's status cards.
namespace StatusColours {
inline constexpr QRgb ready = 0xFF88A80E;
inline constexpr QRgb busy = 0xFFE38900;
inline constexpr QRgb unusable = 0xFFDB1916;
inline constexpr QRgb noInformation = 0xFF6C768A;
} // namespace StatusColours
