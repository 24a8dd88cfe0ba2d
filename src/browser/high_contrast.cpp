// Contrast as WCAG works it out: the relative luminance of the 8-bit sRGB
// channels the canvas shows, compared as (L1 + 0.05) / (L2 + 0.05).
#include "browser/high_contrast.h"

#include <algorithm>
#include <cmath>

namespace lumepath {
namespace {

double linearChannel(int level6) {
    const double channel = levelTo8Bit(static_cast<std::uint8_t>(level6)) / 255.0;
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const PaletteLevels& levels) {
    return 0.2126 * linearChannel(levels.red) + 0.7152 * linearChannel(levels.green) +
           0.0722 * linearChannel(levels.blue);
}

double contrast(const PaletteLevels& first, const PaletteLevels& second) {
    const double one = luminance(first);
    const double other = luminance(second);
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

// level moved step 64ths of the way to the top level.
std::uint8_t towardsWhite(std::uint8_t level, int step) {
    return static_cast<std::uint8_t>(level + (maxPaletteLevel - level) * step / 64);
}

}  // namespace

std::array<PaletteLevels, paletteSize> highContrastLevels(
    const std::array<PaletteLevels, paletteSize>& levels) {
    std::array<PaletteLevels, paletteSize> lifted = levels;
    const PaletteLevels& background = levels[0];
    for (std::size_t index = 1; index < lifted.size(); ++index) {
        const PaletteLevels& entry = levels[index];
        for (int step = 0; step <= 64; ++step) {
            lifted[index] = {towardsWhite(entry.red, step), towardsWhite(entry.green, step),
                             towardsWhite(entry.blue, step)};
            if (contrast(lifted[index], background) >= leastContrast) {
                break;
            }
        }
    }
    return lifted;
}

}  // namespace lumepath
