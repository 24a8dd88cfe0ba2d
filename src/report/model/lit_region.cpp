// The lit region and its quadrature.
#include "report/model/lit_region.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lumepath::report {

namespace {

// Eight-point Gauss-Legendre nodes and weights on [-1, 1].
constexpr std::array<double, 8> gaussNodes{
    -0.9602898564975363, -0.7966664774136267, -0.5255324099163290, -0.1834346424956498,
    0.1834346424956498,  0.5255324099163290,  0.7966664774136267,  0.9602898564975363};
constexpr std::array<double, 8> gaussWeights{
    0.1012285362903763, 0.2223810344533745, 0.3137066458778873, 0.3626837833783620,
    0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763};

// The reflectances bend sharply where a ray crosses the critical angle, so
// each direction is cut into panels and the rule applied in each of them.
constexpr int panels = 12;

// Integrates over t in [from, to] in panels of the eight-point rule.
template <typename Integrand>
double panelled(double from, double to, Integrand integrand) {
    double sum = 0.0;
    const double width = (to - from) / panels;
    for (int panel = 0; panel < panels; ++panel) {
        const double middle = from + (panel + 0.5) * width;
        for (std::size_t k = 0; k < gaussNodes.size(); ++k) {
            sum += gaussWeights[k] * 0.5 * width * integrand(middle + 0.5 * width * gaussNodes[k]);
        }
    }
    return sum;
}

double angleOf(const Disc& disc, double y) {
    return std::asin(std::clamp((y - disc.centre) / disc.radius, -1.0, 1.0));
}

}  // namespace

LitRegion litRegion(const BeamGeometry& beam, double heightMm) {
    LitRegion region{{Disc{0.0, beam.objectiveDiameterMm / 2.0},
                      projectedFace(beam, beam.front, heightMm),
                      projectedFace(beam, beam.rear, heightMm)}};
    region.lowY = region.discs.front().centre - region.discs.front().radius;
    region.highY = region.discs.front().centre + region.discs.front().radius;
    for (const Disc& disc : region.discs) {
        region.lowY = std::max(region.lowY, disc.centre - disc.radius);
        region.highY = std::min(region.highY, disc.centre + disc.radius);
    }
    return region;
}

bool isEmpty(const LitRegion& region) {
    return !(region.lowY < region.highY);
}

double halfWidthAt(const LitRegion& region, double y) {
    if (y < region.lowY || y > region.highY) {
        return 0.0;
    }
    return halfChord(narrowestDisc(region.discs, y), y);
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
        candidates.push_back(std::clamp(disc.centre, region.lowY, region.highY));
    }
    double widest = 0.0;
    for (const double y : candidates) {
        widest = std::max(widest, halfWidthAt(region, y));
    }
    return widest;
}

double regionMean(const LitRegion& region, const std::function<double(double, double)>& value) {
    if (isEmpty(region)) {
        return 0.0;
    }
    double area = 0.0;
    double total = 0.0;
    const std::vector<double> bounds = chordBreaks(region.discs, region.lowY, region.highY);
    for (std::size_t piece = 0; piece + 1 < bounds.size(); ++piece) {
        if (bounds[piece + 1] <= bounds[piece]) {
            continue;
        }
        const Disc& disc = narrowestDisc(region.discs, 0.5 * (bounds[piece] + bounds[piece + 1]));
        // With y = c + r sin(t) and x = w u, w = r cos(t) the half width:
        // dx dy = r^2 cos^2(t) du dt.
        const auto jacobian = [&disc](double angle) {
            const double halfWidth = disc.radius * std::cos(angle);
            return halfWidth * halfWidth;
        };
        const double from = angleOf(disc, bounds[piece]);
        const double to = angleOf(disc, bounds[piece + 1]);
        // The area by the very same sums, so that a constant has a mean of
        // exactly itself: a prism that keeps all the light keeps 100 %.
        area += panelled(from, to, [&](double angle) {
            return jacobian(angle) * panelled(-1.0, 1.0, [](double) { return 1.0; });
        });
        total += panelled(from, to, [&](double angle) {
            const double y = disc.centre + disc.radius * std::sin(angle);
            const double halfWidth = disc.radius * std::cos(angle);
            return jacobian(angle) *
                   panelled(-1.0, 1.0, [&](double u) { return value(halfWidth * u, y); });
        });
    }
    return area > 0.0 ? total / area : 0.0;
}

void forEachOutlinePoint(const LitRegion& region, int samples,
                         const std::function<void(double, double)>& visit) {
    if (isEmpty(region)) {
        return;
    }
    for (int step = 0; step <= samples; ++step) {
        const double y = region.lowY + (region.highY - region.lowY) * step / samples;
        const double halfWidth = halfWidthAt(region, y);
        visit(-halfWidth, y);
        visit(halfWidth, y);
    }
}

}  // namespace lumepath::report
