// Closed-form areas of discs on one line.
#include "report/model/disc_overlap.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace lumepath::report {

namespace {

// The area under the upper half of a disc from its left end to abscissa x,
// relative to its centre: the integral of sqrt(r^2 - u^2). Near the ends
// asin(u / r) would lose half the digits to the rounding of u / r; atan2 of
// the two legs, with r^2 - u^2 taken as (r - u)(r + u), keeps them.
double halfChordIntegral(const Disc& disc, double abscissa) {
    const double radius = disc.radius;
    const double offset = std::clamp(abscissa - disc.centre, -radius, radius);
    const double leg = std::sqrt((radius - offset) * (radius + offset));
    return 0.5 * (offset * leg + radius * radius * std::atan2(offset, leg));
}

}  // namespace

double halfChord(const Disc& disc, double abscissa) {
    const double offset = abscissa - disc.centre;
    return std::sqrt(std::max(0.0, (disc.radius - offset) * (disc.radius + offset)));
}

const Disc& narrowestDisc(std::span<const Disc> discs, double abscissa) {
    const Disc* narrowest = &discs.front();
    double shortest = halfChord(*narrowest, abscissa);
    for (const Disc& disc : discs) {
        const double chord = halfChord(disc, abscissa);
        if (chord < shortest) {
            narrowest = &disc;
            shortest = chord;
        }
    }
    return *narrowest;
}

std::vector<double> chordBreaks(std::span<const Disc> discs, double left, double right) {
    // Where two chords are equal: r1^2 - (x - c1)^2 = r2^2 - (x - c2)^2 is
    // linear in x. Concentric discs never swap order.
    std::vector<double> breaks{left, right};
    for (std::size_t i = 0; i < discs.size(); ++i) {
        for (std::size_t j = i + 1; j < discs.size(); ++j) {
            const double c1 = discs[i].centre;
            const double c2 = discs[j].centre;
            if (c1 == c2) {
                continue;
            }
            const double r1 = discs[i].radius;
            const double r2 = discs[j].radius;
            const double crossing = (r1 * r1 - r2 * r2 + c2 * c2 - c1 * c1) / (2.0 * (c2 - c1));
            if (crossing > left && crossing < right) {
                breaks.push_back(crossing);
            }
        }
    }
    std::sort(breaks.begin(), breaks.end());
    return breaks;
}

double lensArea(const Disc& first, const Disc& second) {
    const double distance = std::abs(first.centre - second.centre);
    const double r1 = first.radius;
    const double r2 = second.radius;
    if (distance >= r1 + r2) {
        return 0.0;
    }
    if (distance <= std::abs(r1 - r2)) {
        const double smaller = std::min(r1, r2);
        return std::numbers::pi * smaller * smaller;
    }
    const double angle1 = std::acos(
        std::clamp((distance * distance + r1 * r1 - r2 * r2) / (2.0 * distance * r1), -1.0, 1.0));
    const double angle2 = std::acos(
        std::clamp((distance * distance + r2 * r2 - r1 * r1) / (2.0 * distance * r2), -1.0, 1.0));
    const double kite = std::sqrt(std::max(0.0, (-distance + r1 + r2) * (distance + r1 - r2) *
                                                    (distance - r1 + r2) * (distance + r1 + r2)));
    return r1 * r1 * angle1 + r2 * r2 * angle2 - 0.5 * kite;
}

double commonArea(std::span<const Disc> discs) {
    if (discs.empty()) {
        return 0.0;
    }
    double left = discs.front().centre - discs.front().radius;
    double right = discs.front().centre + discs.front().radius;
    for (const Disc& disc : discs) {
        if (disc.radius <= 0.0) {
            return 0.0;
        }
        left = std::max(left, disc.centre - disc.radius);
        right = std::min(right, disc.centre + disc.radius);
    }
    if (left >= right) {
        return 0.0;
    }

    const std::vector<double> breaks = chordBreaks(discs, left, right);

    double area = 0.0;
    for (std::size_t k = 0; k + 1 < breaks.size(); ++k) {
        const double from = breaks[k];
        const double to = breaks[k + 1];
        if (to <= from) {
            continue;
        }
        const double middle = 0.5 * (from + to);
        const Disc& narrowest = narrowestDisc(discs, middle);
        area += 2.0 * (halfChordIntegral(narrowest, to) - halfChordIntegral(narrowest, from));
    }
    return area;
}

}  // namespace lumepath::report
