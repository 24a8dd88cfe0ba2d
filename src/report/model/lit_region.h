// The lit region of the objective for one field point: the objective disc
// and the two faces projected into its plane, all centred on the line
// through the axis and the point. Quantities that vary across the region
// (the light the prism's reflections keep) are averaged over it here.
#pragma once

#include <array>
#include <functional>

#include "report/model/disc_overlap.h"
#include "report/model/illumination.h"

namespace lumepath::report {

// The objective plane's coordinates: y along the field point's direction
// (the discs' common line), x across it, both in mm from the axis.
struct LitRegion {
    std::array<Disc, 3> discs;  // objective, front face, rear face
    double lowY = 0.0;          // the region's extent along y; empty when lowY >= highY
    double highY = 0.0;
};

LitRegion litRegion(const BeamGeometry& beam, double heightMm);

bool isEmpty(const LitRegion& region);

// Half the region's width across the line at y: the narrowest disc's half
// chord there, 0 outside the region.
double halfWidthAt(const LitRegion& region, double y);

// Half the region's widest width across the line.
double widestHalfWidth(const LitRegion& region);

// The mean of value(x, y) over the region, by Gauss-Legendre quadrature.
// Between the abscissas where the narrowest disc changes, y runs as
// c + r sin(t) of that disc, so the area element r^2 cos^2(t) dt stays
// smooth up to the region's ends. Returns 0 for an empty region.
double regionMean(const LitRegion& region, const std::function<double(double, double)>& value);

// The region's outline, samples evenly spread along y on both sides of the
// line: where the extremes of a quantity that has none inside the region
// lie.
void forEachOutlinePoint(const LitRegion& region, int samples,
                         const std::function<void(double, double)>& visit);

}  // namespace lumepath::report
