// The light at a field point worked out apart from the report: the objective
// and every aperture in the beam projected into the objective's plane, and
// the lit region integrated row by row (each row's lit stretch from the
// discs' chords, the midpoint rule along it), with the ray through every
// node traced into the glass and met at the faces by its own vectors and
// Fresnel's law written here.
#pragma once

#include <array>
#include <vector>

#include "core/design.h"

namespace lumepath::testing {

struct ApertureAt {
    double diameterMm;
    double fromStopMm;  // air-equivalent distance from the field stop
};

struct RayBeam {
    double objectiveDiameterMm;
    double focalLengthMm;
    std::vector<ApertureAt> apertures;
    double index;
    std::vector<std::array<double, 3>> faceNormals;  // unit; none for a mirror
};

struct RayLight {
    double lit = 0.0;   // share of the objective's area lit
    double kept = 1.0;  // mean share the faces keep over the lit area
};

// The field point at heightMm from the axis, directionDeg round it from the
// first fold (+y) towards +x; rows: the rows (and the nodes along each) used.
RayLight rayLight(const RayBeam& beam, double heightMm, double directionDeg, int rows);

// The unit normals of each kind's reflecting faces, unfolded: the
// right-angle prism, the Porro pair, the Amici roof.
std::vector<std::array<double, 3>> rightAngleFaces();
std::vector<std::array<double, 3>> porroFaces();
std::vector<std::array<double, 3>> amiciFaces();

// A design's beam: its faces at their air-equivalent distances (the glass
// path T counting as T (1 - pathFraction)), the faces of its catalogue
// row's kind (1-4 right-angle, 5-6 Porro, 7-8 Amici, else none).
RayBeam rayBeamOf(const Design& design, double index, double pathFraction);

}  // namespace lumepath::testing
