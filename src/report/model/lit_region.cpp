// The lit region and its quadrature.
#include "report/model/lit_region.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lumepath::report {

namespace {

// Inverts y = centre + radius * sin(angle), so a disc centred at 2 with radius 10 gives 30
// degrees, in radians, at y = 7. The clamp keeps rounding at the rim from handing asin a ratio
// past 1, which would yield NaN.
double angleOf(const Disc& disc, double y) {
    return std::asin(std::clamp((y - disc.centre) / disc.radius, -1.0, 1.0));
}

}  // namespace

// The discs' centres all lie on the y axis, so intersecting their y spans bounds the region:
// -50..50 with -80..40 leaves -50..40. Disjoint discs leave lowY above highY, which isEmpty
// detects.
LitRegion litRegion(const BeamGeometry& beam, double heightMm) {
    LitRegion region{beamDiscs(beam, heightMm)};
    region.lowY = region.discs.front().centre - region.discs.front().radius;
    region.highY = region.discs.front().centre + region.discs.front().radius;
    for (const Disc& disc : region.discs) {
        region.lowY = std::max(region.lowY, disc.centre - disc.radius);
        region.highY = std::min(region.highY, disc.centre + disc.radius);
    }
    return region;
}

// Discs that merely touch count as empty, and so does a NaN bound, because the comparison is
// negated.
bool isEmpty(const LitRegion& region) {
    return !(region.lowY < region.highY);
}

double halfWidthAt(const LitRegion& region, double y) {
    if (y < region.lowY || y > region.highY) {
        return 0.0;
    }
    double shortest = halfChord(region.discs.front(), y);
    for (const Disc& disc : region.discs) {
        shortest = std::min(shortest, halfChord(disc, y));
    }
    return shortest;
}

double widestHalfWidth(const LitRegion& region) {
    if (isEmpty(region)) {
        return 0.0;
    }
    // The half width is the least of the discs' half chords, each highest at
    // its disc's centre, so the widest lies at a centre or where two chords
    // cross.
    std::vector<double> candidates = chordBreaks(region.discs, region.lowY, region.highY);
    for (const Disc& disc : region.discs) {
        // A centre outside the region would score zero, so it is moved to the nearest end.
        candidates.push_back(std::clamp(disc.centre, region.lowY, region.highY));
    }
    double widest = 0.0;
    for (const double y : candidates) {
        widest = std::max(widest, halfWidthAt(region, y));
    }
    return widest;
}

// The pieces point into region.discs, so the region must outlive them unchanged.
std::vector<RegionPiece> regionPieces(const LitRegion& region) {
    std::vector<RegionPiece> pieces;
    const std::vector<double> bounds = chordBreaks(region.discs, region.lowY, region.highY);
    for (std::size_t piece = 0; piece + 1 < bounds.size(); ++piece) {
        if (bounds[piece + 1] <= bounds[piece]) {
            continue;
        }
        // Two chords can tie at a bound, so the midpoint decides which disc is narrowest.
        const Disc& disc = narrowestDisc(region.discs, 0.5 * (bounds[piece] + bounds[piece + 1]));
        pieces.push_back({&disc, angleOf(disc, bounds[piece]), angleOf(disc, bounds[piece + 1])});
    }
    return pieces;
}

}  // namespace lumepath::report
