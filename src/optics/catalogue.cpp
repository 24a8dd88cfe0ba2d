// Choosing a catalogue row for the design.
#include "optics/catalogue.h"

namespace lumepath {

void applyCatalogueEntry(Design& design) {
    // The range check has to come before the lookup: a prismType of 0 would give index -1, which
    // the cast turns into a huge one.
    if (design.prismType < 1 || design.prismType > catalogueSize) {
        return;
    }
    const CatalogueEntry& entry = prismCatalogue[static_cast<std::size_t>(design.prismType - 1)];
    design.frontAperture = entry.aperture;
    design.rearAperture = entry.aperture;
    design.prismThickness = entry.thickness;
    design.prismName = std::string(entry.name);
}

}  // namespace lumepath
