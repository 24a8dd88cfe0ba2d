// The prism's reflecting faces. Each normal is written in the unfolded
// system: the right-angle prism's face turns z into y; the Porro pair's
// four faces are two such prisms, the second turned a quarter about the
// axis; the Amici's roof faces meet along a ridge in the y-z plane at 60
// degrees to the axial ray, tilted 45 degrees to either side of that plane.
#include "report/model/reflection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "report/model/lit_region.h"

namespace lumepath::report {

namespace {

constexpr int lastRightAngleRow = 4;
constexpr int lastPorroRow = 6;
constexpr int lastAmiciRow = 8;

// Heights across the field searched for the smallest margin, and points
// along each lit region's outline.
constexpr int marginHeights = 20;
constexpr double marginDirectionStepDeg = 10.0;
constexpr int outlineSamples = 60;
constexpr int marginRefinements = 40;

}  // namespace

PrismKind prismKindOfRow(int row) {
    if (row <= lastRightAngleRow) {
        return PrismKind::RightAngle;
    }
    if (row <= lastPorroRow) {
        return PrismKind::PorroPair;
    }
    if (row <= lastAmiciRow) {
        return PrismKind::AmiciRoof;
    }
    return PrismKind::Mirror;
}

PrismKind prismKind(const Design& design) {
    return isMirrorDesign(design) ? PrismKind::Mirror : prismKindOfRow(design.prismType);
}

std::string_view prismKindKey(PrismKind kind) {
    switch (kind) {
        case PrismKind::RightAngle:
            return "right-angle";
        case PrismKind::PorroPair:
            return "porro-pair";
        case PrismKind::AmiciRoof:
            return "amici-roof";
        case PrismKind::Mirror:
            return "mirror";
    }
    return "mirror";
}

std::string_view prismKindName(PrismKind kind) {
    switch (kind) {
        case PrismKind::RightAngle:
            return "right-angle prism";
        case PrismKind::PorroPair:
            return "Porro pair";
        case PrismKind::AmiciRoof:
            return "Amici roof prism";
        case PrismKind::Mirror:
            return "diagonal mirror";
    }
    return "diagonal mirror";
}

int reflectionCount(PrismKind kind) {
    switch (kind) {
        case PrismKind::RightAngle:
            return 1;
        case PrismKind::PorroPair:
            return 4;
        case PrismKind::AmiciRoof:
            return 2;
        case PrismKind::Mirror:
            return 1;
    }
    return 1;
}

double axialIncidenceDeg(PrismKind kind) {
    return kind == PrismKind::AmiciRoof ? 60.0 : 45.0;
}

namespace {

// The ray and face figures below are worked out at every node of the
// quadratures, so they are kept in this file and, per kind of prism, free of
// any choice that the kind already settles.
GlassDirection directionOf(double objectiveX, double objectiveY, double heightMm,
                           double focalLengthMm, double index) {
    const double airX = -objectiveX;
    const double airY = heightMm - objectiveY;
    // The part that does not change across the lit region's width is summed
    // first, so that a line of the quadrature works it out once.
    const double length = std::sqrt(airX * airX + (airY * airY + focalLengthMm * focalLengthMm));
    const double x = airX / length / index;
    const double y = airY / length / index;
    return {x, y, std::sqrt(1.0 - x * x - y * y)};
}

// Each face's cosine of incidence is the magnitude of a linear function of
// the ray's direction; these are the functions, signed.
template <PrismKind kind>
FaceCosines signedCosinesOf(const GlassDirection& d) {
    constexpr double rootHalf = std::numbers::sqrt2 / 2.0;
    if constexpr (kind == PrismKind::RightAngle) {
        return {{(d.z - d.y) * rootHalf}, 1};
    } else if constexpr (kind == PrismKind::PorroPair) {
        return {{(d.z + d.y) * rootHalf, (d.z - d.y) * rootHalf, (d.z + d.x) * rootHalf,
                 (d.z - d.x) * rootHalf},
                4};
    } else if constexpr (kind == PrismKind::AmiciRoof) {
        return {{d.x * rootHalf + d.y / 2.0 - d.z / 2.0, -d.x * rootHalf + d.y / 2.0 - d.z / 2.0},
                2};
    } else {
        return {};
    }
}

template <PrismKind kind>
FaceCosines cosinesOf(const GlassDirection& d) {
    FaceCosines cosines = signedCosinesOf<kind>(d);
    for (std::size_t face = 0; face < cosines.count; ++face) {
        cosines.values[face] = std::abs(cosines.values[face]);
    }
    return cosines;
}

double reflectanceOf(double index, double cosIncidence) {
    const double sinSquared = 1.0 - cosIncidence * cosIncidence;
    const double transmittedSquared = 1.0 - index * index * sinSquared;
    if (transmittedSquared <= 0.0) {
        return 1.0;
    }
    const double cosTransmitted = std::sqrt(transmittedSquared);
    const double perpendicular =
        (index * cosIncidence - cosTransmitted) / (index * cosIncidence + cosTransmitted);
    const double parallel =
        (cosIncidence - index * cosTransmitted) / (cosIncidence + index * cosTransmitted);
    return 0.5 * (perpendicular * perpendicular + parallel * parallel);
}

template <PrismKind kind>
double keptAlongRayOf(double index, const GlassDirection& direction) {
    double kept = 1.0;
    const FaceCosines cosines = cosinesOf<kind>(direction);
    for (std::size_t face = 0; face < cosines.count; ++face) {
        kept *= reflectanceOf(index, cosines.values[face]);
    }
    return kept;
}

// What the share kept does along the rays from the objective points (x, y),
// fromX <= |x| <= toX. Along such a stretch each component of the ray's
// direction in the glass changes monotonically (the tilt across grows with
// |x|, the one along the line and the axial part shrink), so the
// directions at its two ends bound a box that holds all of them; each
// face's signed cosine is a linear function of the direction, whose least
// and greatest values over the box are at its corners. A face beyond the
// critical angle at every corner reflects totally all along; one on the
// same side of it at every corner, short of it, reflects by Fresnel's
// smooth law all along. Only a stretch with a face that crosses the
// critical angle bends sharply. The corners are held a little away from
// the critical angle, well beyond the rounding of the directions in
// between.
template <PrismKind kind>
Stretch keptStretch(double y, double fromX, double toX, double heightMm, double focalLengthMm,
                    double index, const FieldDirection& frame) {
    constexpr double roundingMargin = 1e-9;
    const double criticalSquared = 1.0 - 1.0 / (index * index);
    const double totalSquared = criticalSquared * (1.0 - roundingMargin);
    const double leakingSquared = criticalSquared * (1.0 + roundingMargin);
    const GlassDirection near = directionOf(fromX, y, heightMm, focalLengthMm, index);
    const GlassDirection far = directionOf(toX, y, heightMm, focalLengthMm, index);
    FaceCosines least = signedCosinesOf<kind>(inPrismFrame(frame, near));
    FaceCosines greatest = least;
    for (const double dx : {near.x, far.x}) {
        for (const double dy : {near.y, far.y}) {
            for (const double dz : {near.z, far.z}) {
                const FaceCosines cosines =
                    signedCosinesOf<kind>(inPrismFrame(frame, {dx, dy, dz}));
                for (std::size_t face = 0; face < cosines.count; ++face) {
                    least.values[face] = std::min(least.values[face], cosines.values[face]);
                    greatest.values[face] = std::max(greatest.values[face], cosines.values[face]);
                }
            }
        }
    }
    bool allTotal = true;
    for (std::size_t face = 0; face < least.count; ++face) {
        const double low = least.values[face];
        const double high = greatest.values[face];
        if (std::max(low * low, high * high) <= totalSquared) {
            continue;
        }
        allTotal = false;
        const bool leaksAllAlong = (low > 0.0 && low * low > leakingSquared) ||
                                   (high < 0.0 && high * high > leakingSquared);
        if (!leaksAllAlong) {
            return Stretch::Bends;
        }
    }
    return allTotal ? Stretch::One : Stretch::Smooth;
}

Stretch worseStretch(Stretch first, Stretch second) {
    if (first == Stretch::Bends || second == Stretch::Bends) {
        return Stretch::Bends;
    }
    return first == Stretch::One && second == Stretch::One ? Stretch::One : Stretch::Smooth;
}

// Whether a ray at -x across the region keeps what the ray at x keeps: the
// faces lie along the plane of the first fold or come in pairs mirrored
// across it, and the Porro pair's also across the plane of the second and
// across the diagonal planes between them, which swap its two prisms.
bool mirroredAcross(PrismKind kind, const FieldDirection& direction) {
    if (direction.across == 0.0) {
        return true;
    }
    return kind == PrismKind::PorroPair &&
           (direction.along == 0.0 || std::abs(direction.along) == std::abs(direction.across));
}

template <PrismKind kind>
double keptOver(const LitRegion& region, const BeamGeometry& beam, double index, double heightMm,
                const FieldDirection& frame, const QuadratureRule& rule) {
    const auto keptFrom = [&](double x, double y) {
        return keptAlongRayOf<kind>(
            index, inPrismFrame(frame, directionOf(x, y, heightMm, beam.focalLengthMm, index)));
    };
    const auto stretchFrom = [&](double y, double fromX, double toX) {
        return keptStretch<kind>(y, fromX, toX, heightMm, beam.focalLengthMm, index, frame);
    };
    if (mirroredAcross(kind, frame)) {
        return symmetricRegionMean(region, keptFrom, stretchFrom, rule);
    }
    // Elsewhere the mean of the two sides is the value that is the same at
    // -x as at x, and its stretch the worse of theirs.
    return symmetricRegionMean(
        region, [&](double x, double y) { return 0.5 * (keptFrom(x, y) + keptFrom(-x, y)); },
        [&](double y, double fromX, double toX) {
            return worseStretch(stretchFrom(y, fromX, toX), stretchFrom(y, -fromX, -toX));
        },
        rule);
}

// The directions round the field a search must look at: the others repeat
// them mirrored across the first fold's plane, and for the Porro pair also
// across the second's and the diagonal between them.
double directionsSpanDeg(PrismKind kind) {
    return kind == PrismKind::PorroPair ? 45.0 : 180.0;
}

constexpr double coarseDirectionStepDeg = 15.0;
// The share changes slowly near its least, so a few golden-section steps
// put the direction within a degree, where the share is settled far below
// its printed digits.
constexpr int directionRefinements = 6;

// Incidence cosines of every face for the outline point of the region at
// (x, y) in its own frame, the largest of them.
double largestCosineAt(const BeamGeometry& beam, PrismKind kind, double index, double heightMm,
                       const FieldDirection& frame, double x, double y) {
    double largest = 0.0;
    const GlassDirection direction =
        inPrismFrame(frame, directionOf(x, y, heightMm, beam.focalLengthMm, index));
    // Held, so that the cosines outlive the loop over them.
    const FaceCosines cosines = incidenceCosines(kind, direction);
    for (const double cosine : cosines.all()) {
        largest = std::max(largest, cosine);
    }
    return largest;
}

}  // namespace

GlassDirection directionInGlass(double objectiveX, double objectiveY, double heightMm,
                                double focalLengthMm, double index) {
    return directionOf(objectiveX, objectiveY, heightMm, focalLengthMm, index);
}

FaceCosines incidenceCosines(PrismKind kind, const GlassDirection& d) {
    switch (kind) {
        case PrismKind::RightAngle:
            return cosinesOf<PrismKind::RightAngle>(d);
        case PrismKind::PorroPair:
            return cosinesOf<PrismKind::PorroPair>(d);
        case PrismKind::AmiciRoof:
            return cosinesOf<PrismKind::AmiciRoof>(d);
        case PrismKind::Mirror:
            break;
    }
    return {};
}

double criticalAngleDeg(double index) {
    return degreesFromRadians(std::asin(1.0 / index));
}

double faceReflectance(double index, double cosIncidence) {
    return reflectanceOf(index, cosIncidence);
}

double keptAlongRay(PrismKind kind, double index, const GlassDirection& direction) {
    switch (kind) {
        case PrismKind::RightAngle:
            return keptAlongRayOf<PrismKind::RightAngle>(index, direction);
        case PrismKind::PorroPair:
            return keptAlongRayOf<PrismKind::PorroPair>(index, direction);
        case PrismKind::AmiciRoof:
            return keptAlongRayOf<PrismKind::AmiciRoof>(index, direction);
        case PrismKind::Mirror:
            break;
    }
    return 1.0;
}

FieldDirection fieldDirection(double degrees) {
    // The quarter turns exactly, so that the faces' symmetries hold there.
    const double turns = degrees / 90.0;
    if (turns == std::round(turns)) {
        constexpr std::array<std::array<double, 2>, 4> quarter{
            {{1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}, {0.0, -1.0}}};
        const auto index = static_cast<std::size_t>(((static_cast<long long>(turns) % 4) + 4) % 4);
        return {degrees, quarter[index][0], quarter[index][1]};
    }
    // The odd eighth turns with parts exactly equal, so that the Porro
    // pair's diagonal symmetry holds there too.
    const double eighths = degrees / 45.0;
    if (eighths == std::round(eighths)) {
        constexpr double half = std::numbers::sqrt2 / 2.0;
        const long long eighth = ((static_cast<long long>(eighths) % 8) + 8) % 8;
        return {degrees, eighth == 1 || eighth == 7 ? half : -half,
                eighth == 1 || eighth == 3 ? half : -half};
    }
    const double radians = degrees * std::numbers::pi / 180.0;
    return {degrees, std::cos(radians), std::sin(radians)};
}

GlassDirection inPrismFrame(const FieldDirection& direction, const GlassDirection& inRegion) {
    return {inRegion.y * direction.across + inRegion.x * direction.along,
            inRegion.y * direction.along - inRegion.x * direction.across, inRegion.z};
}

double keptInDirection(const BeamGeometry& beam, PrismKind kind, double index, double heightMm,
                       const FieldDirection& direction) {
    return keptInDirectionBy(beam, kind, index, heightMm, direction, figureRule);
}

double keptInDirectionBy(const BeamGeometry& beam, PrismKind kind, double index, double heightMm,
                         const FieldDirection& direction, const QuadratureRule& rule) {
    const LitRegion region = litRegion(beam, heightMm);
    if (isEmpty(region)) {
        return 1.0;
    }
    switch (kind) {
        case PrismKind::RightAngle:
            return keptOver<PrismKind::RightAngle>(region, beam, index, heightMm, direction, rule);
        case PrismKind::PorroPair:
            return keptOver<PrismKind::PorroPair>(region, beam, index, heightMm, direction, rule);
        case PrismKind::AmiciRoof:
            return keptOver<PrismKind::AmiciRoof>(region, beam, index, heightMm, direction, rule);
        case PrismKind::Mirror:
            break;
    }
    return 1.0;
}

double keptOnSide(const BeamGeometry& beam, PrismKind kind, double index, double signedHeightMm) {
    return keptInDirection(beam, kind, index, std::abs(signedHeightMm),
                           fieldDirection(signedHeightMm < 0.0 ? 180.0 : 0.0));
}

namespace {

// Where round the circle of radius heightMm the share kept is least, by the
// search's cheaper rule.
double leastDirectionDeg(const BeamGeometry& beam, PrismKind kind, double index, double heightMm) {
    const auto keptThere = [&](double degrees) {
        return keptInDirectionBy(beam, kind, index, heightMm, fieldDirection(degrees), searchRule);
    };
    WorstDirection worst{keptThere(0.0), 0.0};
    // Compared as the report stores them, so that directions that keep the
    // same do not take turns by rounding: the first found stays. A
    // refinement moves the direction only for a share clearly below the
    // coarse walk's, so that a bottom at a symmetry (180 degrees for a prism
    // folding one way) is reported there, not a quadrature's rounding away.
    double needed = 0.0;
    const auto consider = [&](double degrees) {
        const double kept = keptThere(degrees);
        if (storedFigure(kept) < storedFigure(worst.kept - needed)) {
            worst = {kept, degrees};
        }
        return kept;
    };
    const double span = directionsSpanDeg(kind);
    const int steps = static_cast<int>(std::lround(span / coarseDirectionStepDeg));
    for (int step = 1; step <= steps; ++step) {
        consider(span * step / steps);
    }
    needed = 1e-5;
    const double stepDeg = span / steps;
    // At either end of the span the share is mirrored (the faces' symmetry),
    // so a least there is a bottom unless the share dips just inside it,
    // which one look half a step in settles.
    if (worst.degrees == 0.0 || worst.degrees == span) {
        const double atEnd = worst.degrees;
        consider(atEnd == 0.0 ? 0.5 * stepDeg : span - 0.5 * stepDeg);
        if (worst.degrees == atEnd) {
            return atEnd;
        }
    }
    // The share changes smoothly with the direction, so a golden-section
    // search between the coarse neighbours of the least finds its bottom.
    double low = std::max(0.0, worst.degrees - stepDeg);
    double high = std::min(span, worst.degrees + stepDeg);
    const double golden = (std::sqrt(5.0) - 1.0) / 2.0;
    double left = high - golden * (high - low);
    double right = low + golden * (high - low);
    double leftKept = consider(left);
    double rightKept = consider(right);
    for (int refinement = 0; refinement < directionRefinements; ++refinement) {
        if (leftKept <= rightKept) {
            high = right;
            right = left;
            rightKept = leftKept;
            left = high - golden * (high - low);
            leftKept = consider(left);
        } else {
            low = left;
            left = right;
            leftKept = rightKept;
            right = low + golden * (high - low);
            rightKept = consider(right);
        }
    }
    return worst.degrees;
}

}  // namespace

WorstDirection worstDirection(const BeamGeometry& beam, PrismKind kind, double index,
                              double heightMm) {
    // On the axis, and for a mirror, every direction is the same.
    const double degrees = heightMm == 0.0 || kind == PrismKind::Mirror
                               ? 0.0
                               : leastDirectionDeg(beam, kind, index, heightMm);
    return {keptInDirection(beam, kind, index, heightMm, fieldDirection(degrees)), degrees};
}

double keptAt(const BeamGeometry& beam, PrismKind kind, double index, double heightMm) {
    return worstDirection(beam, kind, index, heightMm).kept;
}

double smallestMarginDeg(const BeamGeometry& beam, PrismKind kind, double index,
                         double signedStopRadiusMm) {
    // Every direction is searched, so a stop given as less than nothing
    // reaches as far on the other side.
    const double stopRadiusMm = std::abs(signedStopRadiusMm);
    // The point of the search: a height, a direction, a place along the
    // region's outline (0 to 1 from its near end to its far end) and the
    // side of the line it lies on.
    struct Probe {
        double heightMm;
        double degrees;
        double along;
        double side;
    };
    // Mirrored across the first fold's plane the faces meet the rays alike,
    // the Porro pair's also across the second's.
    const double span = kind == PrismKind::PorroPair ? 90.0 : 180.0;
    const auto cosineOn = [&](const LitRegion& region, const Probe& probe) {
        const double y = region.lowY + (region.highY - region.lowY) * probe.along;
        return largestCosineAt(beam, kind, index, probe.heightMm, fieldDirection(probe.degrees),
                               probe.side * halfWidthAt(region, y), y);
    };
    const auto largestCosine = [&](const Probe& probe) {
        const LitRegion region = litRegion(beam, probe.heightMm);
        return isEmpty(region) ? -1.0 : cosineOn(region, probe);
    };
    Probe best{0.0, 0.0, 0.0, 1.0};
    double largest = -1.0;
    const int directions = static_cast<int>(std::lround(span / marginDirectionStepDeg));
    for (int step = 0; step <= marginHeights; ++step) {
        const double heightMm = stopRadiusMm * step / marginHeights;
        const LitRegion region = litRegion(beam, heightMm);
        if (isEmpty(region)) {
            continue;
        }
        for (int turn = 0; turn <= (heightMm == 0.0 ? 0 : directions); ++turn) {
            for (const double side : {1.0, -1.0}) {
                for (int sample = 0; sample <= outlineSamples; ++sample) {
                    const Probe probe{heightMm, span * turn / directions,
                                      static_cast<double>(sample) / outlineSamples, side};
                    const double cosine = cosineOn(region, probe);
                    if (cosine > largest) {
                        largest = cosine;
                        best = probe;
                    }
                }
            }
        }
    }
    // From the best of the grid, a pattern search in height, direction and
    // place along the outline, each step halved once no move improves.
    double heightStep = stopRadiusMm / marginHeights;
    double directionStep = span / directions;
    double alongStep = 1.0 / outlineSamples;
    for (int round = 0; round < marginRefinements; ++round) {
        bool moved = false;
        for (const Probe& delta :
             {Probe{heightStep, 0.0, 0.0, 0.0}, Probe{-heightStep, 0.0, 0.0, 0.0},
              Probe{0.0, directionStep, 0.0, 0.0}, Probe{0.0, -directionStep, 0.0, 0.0},
              Probe{0.0, 0.0, alongStep, 0.0}, Probe{0.0, 0.0, -alongStep, 0.0}}) {
            const Probe probe{std::clamp(best.heightMm + delta.heightMm, 0.0, stopRadiusMm),
                              std::clamp(best.degrees + delta.degrees, 0.0, span),
                              std::clamp(best.along + delta.along, 0.0, 1.0), best.side};
            const double cosine = largestCosine(probe);
            if (cosine > largest) {
                largest = cosine;
                best = probe;
                moved = true;
            }
        }
        if (!moved) {
            heightStep /= 2.0;
            directionStep /= 2.0;
            alongStep /= 2.0;
        }
    }
    return degreesFromRadians(std::acos(std::clamp(largest, 0.0, 1.0))) - criticalAngleDeg(index);
}

}  // namespace lumepath::report
