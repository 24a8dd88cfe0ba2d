// The page's "High-contrast colours": the program's palette with every
// colour but the background lifted towards white until it stands out from
// the black background at least 4.5 : 1 (WCAG's contrast ratio), each
// keeping its hue. The program's own palette and picture are untouched.
#pragma once

#include <array>

#include "display/screen.h"

namespace lumepath {

// The contrast the lifted colours reach against entry 0, the background.
inline constexpr double leastContrast = 4.5;

// levels with every entry but 0 lifted as far as it needs; entry 0 as it is.
std::array<PaletteLevels, paletteSize> highContrastLevels(
    const std::array<PaletteLevels, paletteSize>& levels);

}  // namespace lumepath
