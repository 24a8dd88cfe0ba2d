// The worked example designs that several test files and the redraw
// benchmark start from, written once so that their values cannot drift
// apart between the tests that check the same example.
//
// Design is a plain aggregate, so these (and any test that needs a design of
// its own) are built with designated initializers: every field by name, in
// the record's order.
#pragma once

#include <string>

#include "app/design.h"

namespace lumepath::testing {

// D 60, F 350 with the 1-1/4 in. prism: the 263-byte prism file example.
inline Design fileExamplePrism() {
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

// The bytes of that file, written out by hand rather than by the writer, so
// that a test comparing against them checks the writer too.
inline std::string fileExamplePrismText() {
    return " 60 ,  Objective diameter\r\n"
           " 350 ,  Objective focal length\r\n"
           " 3 ,  1-1/4 in. prism\r\n"
           " 33 ,  Prism front aperture\r\n"
           " 33 ,  Prism rear aperture\r\n"
           " 34.6 ,  Prism thickness along optical axis\r\n"
           " 27 ,  Eyepiece field stop diameter\r\n"
           " 40 ,  Prism rear-to-field stop distance\r\n";
}

// D 80, F 400 with the 1.52 in. diagonal: the 302-byte mirror file example.
inline Design fileExampleMirror() {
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

// D 50, F 400 with the 1-1/4 in. prism (apertures 33, glass path 34.6): the
// hand-worked derived quantities and the text panel built on them.
inline Design opticsExamplePrism() {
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

// The small Porro prism narrowing the cone of an 80 mm f/3.75 objective: the
// worked example of a limited aperture.
inline Design opticsExampleLimited() {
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

// D 80, F 400 with the 2 in. prism (apertures 48, glass path 50.8): the
// worked light-path diagram of a prism.
inline Design diagramExamplePrism() {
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

// D 80, F 400 with the 1.83 in. diagonal (minor axis 46.5): the worked
// light-path diagram of a mirror.
inline Design diagramExampleMirror() {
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

}  // namespace lumepath::testing
