// The lit region of the objective for one field point: the objective disc
// and the two faces projected into its plane, all centred on the line
// through the axis and the point. Quantities that vary across the region
// (the light the prism's reflections keep) are averaged over it here.
#pragma once

#include <array>
#include <cmath>
#include <vector>

#include "report/model/disc_overlap.h"
#include "report/model/illumination.h"

namespace lumepath::report {

// The objective plane's coordinates: y along the field point's direction
// (the discs' common line), x across it, both in mm from the axis.
struct LitRegion {
    std::vector<Disc> discs;  // objective, front face, rear face, apertures
    double lowY = 0.0;        // the region's extent along y; empty when lowY >= highY
    double highY = 0.0;
};

LitRegion litRegion(const BeamGeometry& beam, double heightMm);

bool isEmpty(const LitRegion& region);

// Half the region's width across the line at y: the narrowest disc's half
// chord there, 0 outside the region.
double halfWidthAt(const LitRegion& region, double y);

// Half the region's widest width across the line.
double widestHalfWidth(const LitRegion& region);

// Eight-point Gauss-Legendre nodes and weights on [-1, 1].
inline constexpr std::array<double, 8> gaussNodes{
    -0.9602898564975363, -0.7966664774136267, -0.5255324099163290, -0.1834346424956498,
    0.1834346424956498,  0.5255324099163290,  0.7966664774136267,  0.9602898564975363};
inline constexpr std::array<double, 8> gaussWeights{
    0.1012285362903763, 0.2223810344533745, 0.3137066458778873, 0.3626837833783620,
    0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763};

// The reflectances bend sharply where a ray crosses the critical angle, so
// the region's length is cut into `panels` panels, the eight-point rule
// applied in each, and a stretch of a line where the share bends is halved
// until each part is One or Smooth (or the halving reaches bendDepth), so
// that the rule's nodes never straddle the bend by more than 2^-bendDepth of
// the line. The figures' rule holds a share to a hundredth of a percentage
// point of a converged integration; the search's, some five times cheaper,
// only compares directions, whose order it keeps.
struct QuadratureRule {
    int panels;
    int bendDepth;
};
inline constexpr QuadratureRule figureRule{40, 6};
inline constexpr QuadratureRule searchRule{12, 3};

// Integrates over t in [from, to] in `panels` panels of the eight-point
// rule. A panel over which isOne(panel's start, panel's end) holds takes
// the integrand as 1 at its nodes without asking it, adding the very terms
// it would have added had it asked.
template <typename Integrand, typename IsOne>
double panelled(double from, double to, int panels, const Integrand& integrand,
                const IsOne& isOne) {
    double sum = 0.0;
    const double width = (to - from) / panels;
    for (int panel = 0; panel < panels; ++panel) {
        const double middle = from + (panel + 0.5) * width;
        const bool one = isOne(middle - 0.5 * width, middle + 0.5 * width);
        for (std::size_t k = 0; k < gaussNodes.size(); ++k) {
            sum += gaussWeights[k] * 0.5 * width *
                   (one ? 1.0 : integrand(middle + 0.5 * width * gaussNodes[k]));
        }
    }
    return sum;
}

template <typename Integrand>
double panelled(double from, double to, int panels, const Integrand& integrand) {
    return panelled(from, to, panels, integrand, [](double, double) { return false; });
}

// The stretches of y between the abscissas where the narrowest disc
// changes, each with the disc whose chord is the region's width there.
struct RegionPiece {
    const Disc* disc;
    double fromAngle;  // y = c + r sin(t) of that disc, t from here ...
    double toAngle;    // ... to here
};
std::vector<RegionPiece> regionPieces(const LitRegion& region);

// What a value does along a stretch of a line across the region: it is 1
// all along (costs no evaluation), it is smooth there (one panel of the
// eight-point rule integrates it to well below the figures' precision), or
// it may bend sharply somewhere inside (it gets the line's panels).
enum class Stretch { One, Smooth, Bends };

template <typename Integrand, typename StretchOf>
double adaptiveAcross(double from, double to, int depth, const Integrand& integrand,
                      const StretchOf& stretchOf) {
    const Stretch stretch = depth == 0 ? Stretch::Smooth : stretchOf(from, to);
    if (stretch == Stretch::One) {
        return panelled(from, to, 1, [](double) { return 1.0; });
    }
    if (stretch == Stretch::Smooth) {
        return panelled(from, to, 1, integrand);
    }
    const double middle = 0.5 * (from + to);
    return adaptiveAcross(from, middle, depth - 1, integrand, stretchOf) +
           adaptiveAcross(middle, to, depth - 1, integrand, stretchOf);
}

// The mean of value(x, y) over the region, for a value that is the same at
// -x as at x, by Gauss-Legendre quadrature: each line across the region is
// integrated on its half from the axis line out, which halves the work.
// Between the abscissas where the narrowest disc changes, y runs as
// c + r sin(t) of that disc, so the area element r^2 cos^2(t) dt stays
// smooth up to the region's ends. stretchOf(y, fromX, toX) says what the
// value does along a stretch of a line (0 <= fromX <= toX); a stretch that
// is One gives the very same sums as evaluating it would. Returns 0 for an
// empty region.
template <typename Value, typename StretchOf>
double symmetricRegionMean(const LitRegion& region, const Value& value, const StretchOf& stretchOf,
                           const QuadratureRule& rule = figureRule) {
    const int halfPanels = rule.panels / 2;
    if (isEmpty(region)) {
        return 0.0;
    }
    // The area by the very same sums, so that a constant has a mean of
    // exactly itself: a prism that keeps all the light keeps 100 %.
    const double acrossOne = panelled(0.0, 1.0, halfPanels, [](double) { return 1.0; });
    double area = 0.0;
    double total = 0.0;
    for (const RegionPiece& piece : regionPieces(region)) {
        const Disc& disc = *piece.disc;
        // With y = c + r sin(t) and x = w u, w = r cos(t) the half width:
        // dx dy = r^2 cos^2(t) du dt. The area and the total take their
        // nodes in one walk, each summed in its own order.
        const double width = (piece.toAngle - piece.fromAngle) / rule.panels;
        double pieceArea = 0.0;
        double pieceTotal = 0.0;
        for (int panel = 0; panel < rule.panels; ++panel) {
            const double middle = piece.fromAngle + (panel + 0.5) * width;
            for (std::size_t k = 0; k < gaussNodes.size(); ++k) {
                const double angle = middle + 0.5 * width * gaussNodes[k];
                const double y = disc.centre + disc.radius * std::sin(angle);
                const double halfWidth = disc.radius * std::cos(angle);
                const double weight = gaussWeights[k] * 0.5 * width;
                pieceArea += weight * (halfWidth * halfWidth * acrossOne);
                const auto along = [&](double u) { return value(halfWidth * u, y); };
                double across = acrossOne;
                switch (stretchOf(y, 0.0, halfWidth)) {
                    case Stretch::One:
                        break;
                    case Stretch::Smooth:
                        across = panelled(0.0, 1.0, 1, along);
                        break;
                    case Stretch::Bends:
                        across = adaptiveAcross(
                            0.0, 1.0, rule.bendDepth, along, [&](double fromU, double toU) {
                                return stretchOf(y, halfWidth * fromU, halfWidth * toU);
                            });
                        break;
                }
                pieceTotal += weight * (halfWidth * halfWidth * across);
            }
        }
        area += pieceArea;
        total += pieceTotal;
    }
    return area > 0.0 ? total / area : 0.0;
}

// The half of the region's outline at x >= 0 (the other half is its mirror
// image across the line), samples evenly spread along y: where the
// extremes of a quantity that has none inside the region lie.
template <typename Visit>
void forEachOutlinePoint(const LitRegion& region, int samples, const Visit& visit) {
    if (isEmpty(region)) {
        return;
    }
    for (int step = 0; step <= samples; ++step) {
        const double y = region.lowY + (region.highY - region.lowY) * step / samples;
        visit(halfWidthAt(region, y), y);
    }
}

}  // namespace lumepath::report
