// The designs that several test files and the redraw benchmark start from,
// written once so that their values cannot drift apart between tests that
// check the same design.
//
// Design is a plain aggregate, so these (and any test that needs a design of
// its own) are built with designated initializers: every field by name, in
// the record's order.
#pragma once

#include <string>

#include "core/design.h"

namespace lumepath::testing {

// A 60 mm f/5.8 objective with the 1-1/4 in. prism and a 27 mm field stop.
inline Design smallPrismRefractor() {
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

// Its design file byte for byte, written out by hand rather than by the
// writer, so that a test comparing against them checks the writer too.
inline std::string smallPrismRefractorFileText() {
    return " 60 ,  Objective diameter\r\n"
           " 350 ,  Objective focal length\r\n"
           " 3 ,  1-1/4 in. prism\r\n"
           " 33 ,  Prism front aperture\r\n"
           " 33 ,  Prism rear aperture\r\n"
           " 34.6 ,  Prism thickness along optical axis\r\n"
           " 27 ,  Eyepiece field stop diameter\r\n"
           " 40 ,  Prism rear-to-field stop distance\r\n";
}

// An 80 mm f/5 objective with the 1.52 in. diagonal.
inline Design diagonalRefractor() {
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

// A 50 mm f/8 objective with the 1-1/4 in. prism (apertures 33, glass path
// 34.6); nothing limits its cone.
inline Design f8PrismRefractor() {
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

// The small Porro prism narrowing the cone of an 80 mm f/3.75 objective, so
// the effective aperture is less than the objective's.
inline Design vignettingPorroRefractor() {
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

// An 80 mm f/5 objective with the 2 in. prism (apertures 48, glass path 50.8).
inline Design twoInchPrismRefractor() {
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

// An 80 mm f/5 objective with the 1.83 in. diagonal (minor axis 46.5) far from
// the field stop.
inline Design largeDiagonalRefractor() {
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

// The small prism refractor with one change, for a file or a case that
// differs from it in a few items.
template <typename Change>
Design smallPrismRefractorWith(Change change) {
    Design design = smallPrismRefractor();
    change(design);
    return design;
}

}  // namespace lumepath::testing
