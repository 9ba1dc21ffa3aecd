#pragma once

#include <QRgb>

// The colours of the window's light theme that carry meaning, as ARGB values.
namespace ThemeColors {
// Buttons, switches that are on, the focus underline.
inline constexpr QRgb accent = 0xFF2DA7EF;
// Selection and focus highlight: the accent at 0x60 opacity.
inline constexpr QRgb highlight = 0x602DA7EF;
// Page background; also the off track of a switch.
inline constexpr QRgb lightGrey = 0xFFD5DFE6;
// All text, the bottom bar and the drawer's dimming.
inline constexpr QRgb greyBlue = 0xFF6C768A;
inline constexpr QRgb textDisabled = 0x776C768A;
inline constexpr QRgb card = 0xFFFFFFFF;
// Behind the open drawer: the grey-blue at 0xA0 opacity.
inline constexpr QRgb dimming = 0xA06C768A;
// Text on coloured buttons, the bottom bar and snack bars.
inline constexpr QRgb onColour = 0xFFFFFFFF;
// Buttons that go ahead: save, apply, proceed, test.
inline constexpr QRgb green = 0xFF88A80E;
// Destructive buttons (delete).
inline constexpr QRgb danger = 0xFFDB1916;
// Snack bars stand out from the light page in a dark grey.
inline constexpr QRgb snackBar = 0xFF323232;
// Outline of text input fields.
inline constexpr QRgb outline = 0xFF000000;
// A tab's text under the mouse: darker than the text.
inline constexpr QRgb hoveredTab = 0xFF3F4758;
// The quiet scroll bar of the tables: its track and its handle.
inline constexpr QRgb scrollTrack = 0xFFF0F3F6;
inline constexpr QRgb scrollHandle = 0xFFB5BFCB;
} // namespace ThemeColors
