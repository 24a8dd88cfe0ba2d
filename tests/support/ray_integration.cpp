/*
 * Works out by direct ray summing how much of the objective lights a field point and what share of
 * that light the prism's reflecting faces keep. rayBeamOf turns a design into apertures, index and
 * face normals; rayLight projects the apertures onto the objective as seen from the field point,
 * sums rays over their common area and weights each by fresnel at every face. Lengths are in
 * millimetres, and z runs along the optical axis.
 */
#include "support/ray_integration.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumepath::testing {

namespace {

// Reflectance inside glass against air for unpolarised light, the mean of the s and p parts. At
// index 1.5168 and 45 degrees the sine outside would be 1.0725, so the reflection is total;
// returning early also keeps the next root real.
double fresnel(double index, double cosIncidence) {
    const double sinTransmitted =
        index * std::sqrt(std::max(0.0, 1.0 - cosIncidence * cosIncidence));
    if (sinTransmitted >= 1.0) {
        return 1.0;
    }
    const double cosTransmitted = std::sqrt(1.0 - sinTransmitted * sinTransmitted);
    const double s =
        (index * cosIncidence - cosTransmitted) / (index * cosIncidence + cosTransmitted);
    const double p =
        (index * cosTransmitted - cosIncidence) / (index * cosTransmitted + cosIncidence);
    return (s * s + p * p) / 2.0;
}

struct Circle {
    double x;
    double y;
    double r;
};

}  // namespace

RayLight rayLight(const RayBeam& beam, double heightMm, double directionDeg, int rows) {
    const double angle = directionDeg * std::numbers::pi / 180.0;
    const double px = heightMm * std::sin(angle);
    const double py = heightMm * std::cos(angle);
    const double f = beam.focalLengthMm;
    const double radius = beam.objectiveDiameterMm / 2.0;
    std::vector<Circle> circles{{0.0, 0.0, radius}};
    for (const ApertureAt& aperture : beam.apertures) {
        // Similar triangles from the field point: with f 400, an aperture of 20 mm at 100 mm has
        // scale 4, so a point 10 mm off axis sees radius 40 centred at -30. fromStopMm must not be
        // zero.
        const double scale = f / aperture.fromStopMm;
        circles.push_back(
            {px * (1.0 - scale), py * (1.0 - scale), aperture.diameterMm / 2.0 * scale});
    }
    double area = 0.0;
    double kept = 0.0;
    const double rowHeight = 2.0 * radius / rows;
    for (int row = 0; row < rows; ++row) {
        const double y = -radius + (row + 0.5) * rowHeight;
        double left = -radius;
        double right = radius;
        for (const Circle& circle : circles) {
            const double dy = y - circle.y;
            // The row misses this circle, so the empty interval makes the check below skip it.
            if (dy * dy >= circle.r * circle.r) {
                right = left;
                break;
            }
            const double half = std::sqrt(circle.r * circle.r - dy * dy);
            left = std::max(left, circle.x - half);
            right = std::min(right, circle.x + half);
        }
        if (right <= left) {
            continue;
        }
        // Every chord gets the same number of nodes, so short chords have finer steps and each ray
        // must be weighted by its own cell area.
        const double step = (right - left) / rows;
        for (int node = 0; node < rows; ++node) {
            const double x = left + (node + 0.5) * step;
            const double ax = px - x;
            const double ay = py - y;
            const double length = std::sqrt(ax * ax + ay * ay + f * f);
            // Snell's law at an entrance face square to the axis: the transverse parts shrink by
            // the index, and gz restores unit length.
            const double gx = ax / length / beam.index;
            const double gy = ay / length / beam.index;
            const double gz = std::sqrt(1.0 - gx * gx - gy * gy);
            double share = 1.0;
            for (const std::array<double, 3>& normal : beam.faceNormals) {
                share *=
                    fresnel(beam.index, std::abs(gx * normal[0] + gy * normal[1] + gz * normal[2]));
            }
            area += step * rowHeight;
            kept += share * step * rowHeight;
        }
    }
    RayLight light;
    light.lit = area / (std::numbers::pi * radius * radius);
    // With nothing lit, kept stays at its default instead of dividing by zero.
    if (area > 0.0) {
        light.kept = kept / area;
    }
    return light;
}

std::vector<std::array<double, 3>> rightAngleFaces() {
    const double h = std::sqrt(0.5);
    return {{0.0, -h, h}};
}

std::vector<std::array<double, 3>> porroFaces() {
    const double h = std::sqrt(0.5);
    return {{0.0, h, h}, {0.0, -h, h}, {h, 0.0, h}, {-h, 0.0, h}};
}

std::vector<std::array<double, 3>> amiciFaces() {
    // The ridge in the y-z plane 60 degrees from the axis; each face's normal
    // is perpendicular to it and tilted 45 degrees out of that plane.
    const double h = std::sqrt(0.5);
    return {{h, 0.5, -0.5}, {-h, 0.5, -0.5}};
}

RayBeam rayBeamOf(const Design& design, double index, double pathFraction) {
    std::vector<std::array<double, 3>> faces;
    // Types above 8 get no faces, so their rays keep a share of 1.
    if (design.prismType <= 4) {
        faces = rightAngleFaces();
    } else if (design.prismType <= 6) {
        faces = porroFaces();
    } else if (design.prismType <= 8) {
        faces = amiciFaces();
    }
    // A pathFraction of 1 - 1/n leaves T/n, the air-equivalent glass path.
    const double frontFromStop = design.stopDistance + design.prismThickness * (1.0 - pathFraction);
    return {design.objectiveDiameter,
            design.objectiveFocalLength,
            {{design.frontAperture, frontFromStop}, {design.rearAperture, design.stopDistance}},
            index,
            faces};
}

}  // namespace lumepath::testing
