// The sample designs' values.
#include "tools/sample_designs.h"

namespace lumepath::samples {

// Supplies fixed optical designs, lengths in millimetres, for callers to use as starting points.
// Each call builds a new value and no state is shared, so changing one result leaves the others
// alone. The file text belongs to the first design, and the two have to be edited together.
Design smallPrismRefractor() {
    return {.objectiveDiameter = 60.0f,
            .objectiveFocalLength = 350.0f,
            .prismType = 3,
            .prismName = "1-1/4 in. prism",
            .frontAperture = 33.0f,
            .rearAperture = 33.0f,
            .prismThickness = 34.6f,
            .fieldStopDiameter = 27.0f,
            .stopDistance = 40.0f};
}

// Nine fields make eight lines, because prismType and prismName share the third. Each line, the
// last included, ends in CR LF.
std::string smallPrismRefractorFileText() {
    return " 60 ,  Objective diameter\r\n"
           " 350 ,  Objective focal length\r\n"
           " 3 ,  1-1/4 in. prism\r\n"
           " 33 ,  Prism front aperture\r\n"
           " 33 ,  Prism rear aperture\r\n"
           " 34.6 ,  Prism thickness along optical axis\r\n"
           " 27 ,  Eyepiece field stop diameter\r\n"
           " 40 ,  Prism rear-to-field stop distance\r\n";
}

Design diagonalRefractor() {
    return {.objectiveDiameter = 80.0f,
            .objectiveFocalLength = 400.0f,
            .prismType = 11,
            .prismName = "1.52 in. mirror",
            .frontAperture = 38.6f,
            .rearAperture = 38.6f,
            .prismThickness = 0.0f,
            .fieldStopDiameter = 20.5f,
            .stopDistance = 62.25f};
}

// At 400 / 50 = f/8 the axial cone is only (30 + 34.6) / 8, about 8 mm, wide at the prism front
// even if the glass is counted as air, far inside 33.
Design f8PrismRefractor() {
    return {.objectiveDiameter = 50.0f,
            .objectiveFocalLength = 400.0f,
            .prismType = 3,
            .prismName = "1-1/4 in. prism",
            .frontAperture = 33.0f,
            .rearAperture = 33.0f,
            .prismThickness = 34.6f,
            .fieldStopDiameter = 20.0f,
            .stopDistance = 30.0f};
}

// The axial cone at f/3.75 is 30 / 3.75 = 8 mm wide at the rear face, well within 20, so it is the
// front face, 88 mm of glass further up, that cuts it.
Design vignettingPorroRefractor() {
    return {.objectiveDiameter = 80.0f,
            .objectiveFocalLength = 300.0f,
            .prismType = 5,
            .prismName = "small Porro-20",
            .frontAperture = 20.0f,
            .rearAperture = 20.0f,
            .prismThickness = 88.0f,
            .fieldStopDiameter = 20.0f,
            .stopDistance = 30.0f};
}

Design twoInchPrismRefractor() {
    return {.objectiveDiameter = 80.0f,
            .objectiveFocalLength = 400.0f,
            .prismType = 4,
            .prismName = "2 in. prism",
            .frontAperture = 48.0f,
            .rearAperture = 48.0f,
            .prismThickness = 50.8f,
            .fieldStopDiameter = 20.0f,
            .stopDistance = 50.0f};
}

// The stop distance sets the cone here: 100 / 5 = 20 mm wide on axis at the mirror.
Design largeDiagonalRefractor() {
    return {.objectiveDiameter = 80.0f,
            .objectiveFocalLength = 400.0f,
            .prismType = 12,
            .prismName = "1.83 in. mirror",
            .frontAperture = 46.5f,
            .rearAperture = 46.5f,
            .prismThickness = 0.0f,
            .fieldStopDiameter = 20.0f,
            .stopDistance = 100.0f};
}

}  // namespace lumepath::samples
