// The one design record the whole program works on, the view state kept
// beside it, and the outcome a key command hands back to the main cycle.
#pragma once

#include <cstdint>
#include <string>

namespace lumepath {

// All lengths in millimetres. Every number starts at 0 and prismName empty;
// nothing shows those values, since the main screen is first drawn after a
// design file has been read in full.
struct Design {
    float objectiveDiameter = 0.0f;
    float objectiveFocalLength = 0.0f;
    std::int16_t prismType = 0;  // row of the catalogue; a file may hold any integer
    std::string prismName;
    float frontAperture = 0.0f;   // mirror: the diagonal's minor axis
    float rearAperture = 0.0f;    // mirror: the minor axis again
    float prismThickness = 0.0f;  // mirror: 0
    float fieldStopDiameter = 0.0f;
    float stopDistance = 0.0f;  // prism: rear face to stop; mirror: diagonal centre to stop
};

// The single rule that separates the two kinds of design. It is applied to
// whatever integer prismType holds: 0 and below count as prisms, 16 and above
// as mirrors.
inline bool isMirrorDesign(const Design& design) {
    return design.prismType >= 9;
}

inline constexpr std::int16_t firstMirrorType = 9;

// Which of the two views of the light path the diagram shows.
inline constexpr std::int16_t axialView = 1;
inline constexpr std::int16_t fieldEdgeView = -1;

struct ViewState {
    std::int16_t selectedRow =
        1;  // 1 prism choice, 2 diameter, 3 focal length, 4 field stop, 5 stop distance
    std::int16_t markerLeft = 3;         // pixels
    std::int16_t markerTop = 14;         // pixels
    std::int16_t raysShown = axialView;  // +1 or -1, never 0
    std::string currentFileName;
};

enum class KeyOutcome { RedrawAll, KeepPolling, SelectFile, EndProgram };

// The program's own pi, one unit in the last place above the float nearest
// to the true value. The results on screen depend on it, so it is not the
// library's constant.
inline constexpr float programPi = 3.141593f;

// Palette entry 8 becomes this light grey (levels 35, 35, 35) at start-up.
inline constexpr std::int32_t panelGrey = 65536 * 35 + 256 * 35 + 35;

}  // namespace lumepath
