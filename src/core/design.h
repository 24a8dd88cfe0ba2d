// The design record: the nine quantities of one design file, which every
// floor of the program reads and only the reader, the catalogue and the key
// commands change.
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

    bool operator==(const Design&) const = default;
};

// Catalogue rows from this one on are diagonal mirrors.
inline constexpr std::int16_t firstMirrorType = 9;

// The single rule that separates the two kinds of design. It is applied to
// whatever integer prismType holds: 0 and below count as prisms, 16 and above
// as mirrors.
inline bool isMirrorDesign(const Design& design) {
    return design.prismType >= firstMirrorType;
}

}  // namespace lumepath
