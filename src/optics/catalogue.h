// The built-in table of prisms and diagonal mirrors the user steps through.
#pragma once

#include <array>
#include <string_view>

#include "core/design.h"

namespace lumepath {

struct CatalogueEntry {
    std::string_view name;
    float aperture;   // mm; both apertures, or a mirror's minor axis
    float thickness;  // mm of glass along the axis; 0 for every mirror
};

inline constexpr int catalogueSize = 15;

// Row n of the catalogue is prismCatalogue[n - 1]; rows 1-8 are prisms and
// rows 9-15 mirrors, matching isMirrorDesign.
inline constexpr std::array<CatalogueEntry, catalogueSize> prismCatalogue = {{
    {"single bino-20", 20.0f, 22.0f},
    {"single bino-24.5", 24.5f, 27.5f},
    {"1-1/4 in. prism", 33.0f, 34.6f},
    {"2 in. prism", 48.0f, 50.8f},
    {"small Porro-20", 20.0f, 88.0f},
    {"big Porro-24.5", 24.5f, 110.0f},
    {"1-1/4 Amici", 21.0f, 38.2f},
    {"big Amici-34", 34.0f, 60.0f},
    {"1.1 in. mirror", 28.0f, 0.0f},
    {"1.3 in. mirror", 33.0f, 0.0f},
    {"1.52 in. mirror", 38.6f, 0.0f},
    {"1.83 in. mirror", 46.5f, 0.0f},
    {"2.14 in. mirror", 54.4f, 0.0f},
    {"2.6 in. mirror", 66.0f, 0.0f},
    {"3.1 in. mirror", 78.7f, 0.0f},
}};

// Fills the name, apertures and thickness of row design.prismType. A type
// outside 1-15 (possible from a file) leaves the design as it is. No edit
// limit is applied here; the next value edit applies them.
void applyCatalogueEntry(Design& design);

}  // namespace lumepath
