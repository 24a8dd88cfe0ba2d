// The sixteen palette entries by the names of the colours they start with,
// so that drawing code says which colour it means rather than which index.
#pragma once

#include <cstdint>

namespace lumepath::palette {

inline constexpr int black = 0;
inline constexpr int blue = 1;
inline constexpr int green = 2;
inline constexpr int cyan = 3;
inline constexpr int red = 4;
inline constexpr int magenta = 5;
inline constexpr int brown = 6;
inline constexpr int lightGrey = 7;
inline constexpr int grey = 8;  // dark grey until start-up sets it to greyLevels
inline constexpr int lightBlue = 9;
inline constexpr int lightGreen = 10;
inline constexpr int lightCyan = 11;
inline constexpr int lightRed = 12;
inline constexpr int lightMagenta = 13;
inline constexpr int yellow = 14;
inline constexpr int white = 15;

// Start-up makes entry 8 a lighter grey (levels 35, 35, 35 of 63) for the
// header and the diagram's guide lines; as a colour value 65536*blue +
// 256*green + red.
inline constexpr std::int32_t greyLevels = 65536 * 35 + 256 * 35 + 35;

}  // namespace lumepath::palette
