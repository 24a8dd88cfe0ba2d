// The prism's reflecting faces. Each normal is written in the unfolded
// system: the right-angle prism's face turns z into y; the Porro pair's
// four faces are two such prisms, the second turned a quarter about the
// axis; the Amici's roof faces meet along a ridge in the y-z plane at 60
// degrees to the axial ray, tilted 45 degrees to either side of that plane.
#include "report/model/reflection.h"

#include <algorithm>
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
constexpr int outlineSamples = 200;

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
                    double index) {
    constexpr double roundingMargin = 1e-9;
    const double criticalSquared = 1.0 - 1.0 / (index * index);
    const double totalSquared = criticalSquared * (1.0 - roundingMargin);
    const double leakingSquared = criticalSquared * (1.0 + roundingMargin);
    const GlassDirection near = directionOf(fromX, y, heightMm, focalLengthMm, index);
    const GlassDirection far = directionOf(toX, y, heightMm, focalLengthMm, index);
    FaceCosines least = signedCosinesOf<kind>(near);
    FaceCosines greatest = least;
    for (const double dx : {near.x, far.x}) {
        for (const double dy : {near.y, far.y}) {
            for (const double dz : {near.z, far.z}) {
                const FaceCosines cosines = signedCosinesOf<kind>({dx, dy, dz});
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

template <PrismKind kind>
double keptOver(const LitRegion& region, const BeamGeometry& beam, double index,
                double signedHeightMm) {
    // The faces lie along the plane of the fold or come in pairs mirrored
    // across it, so a ray at -x keeps what the ray at x keeps.
    return symmetricRegionMean(
        region,
        [&](double x, double y) {
            return keptAlongRayOf<kind>(
                index, directionOf(x, y, signedHeightMm, beam.focalLengthMm, index));
        },
        [&](double y, double fromX, double toX) {
            return keptStretch<kind>(y, fromX, toX, signedHeightMm, beam.focalLengthMm, index);
        });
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

double keptOnSide(const BeamGeometry& beam, PrismKind kind, double index, double signedHeightMm) {
    const LitRegion region = litRegion(beam, signedHeightMm);
    if (isEmpty(region)) {
        return 1.0;
    }
    switch (kind) {
        case PrismKind::RightAngle:
            return keptOver<PrismKind::RightAngle>(region, beam, index, signedHeightMm);
        case PrismKind::PorroPair:
            return keptOver<PrismKind::PorroPair>(region, beam, index, signedHeightMm);
        case PrismKind::AmiciRoof:
            return keptOver<PrismKind::AmiciRoof>(region, beam, index, signedHeightMm);
        case PrismKind::Mirror:
            break;
    }
    return 1.0;
}

double keptAt(const BeamGeometry& beam, PrismKind kind, double index, double heightMm) {
    // On the axis both sides are one and the same point.
    const double above = keptOnSide(beam, kind, index, heightMm);
    return heightMm == 0.0 ? above : std::min(above, keptOnSide(beam, kind, index, -heightMm));
}

double smallestMarginDeg(const BeamGeometry& beam, PrismKind kind, double index,
                         double stopRadiusMm) {
    double largestCosine = 0.0;
    for (int step = 0; step <= marginHeights; ++step) {
        const double heightMm = stopRadiusMm * step / marginHeights;
        // The faces are symmetric across the fold, so the mirrored half of
        // each outline meets them at the same angles.
        for (const double height : {heightMm, -heightMm}) {
            forEachOutlinePoint(litRegion(beam, height), outlineSamples, [&](double x, double y) {
                const GlassDirection direction =
                    directionInGlass(x, y, height, beam.focalLengthMm, index);
                const FaceCosines cosines = incidenceCosines(kind, direction);
                for (const double cosine : cosines.all()) {
                    largestCosine = std::max(largestCosine, cosine);
                }
            });
            if (heightMm == 0.0) {
                break;  // on the axis both sides are one point
            }
        }
    }
    return degreesFromRadians(std::acos(std::min(largestCosine, 1.0))) - criticalAngleDeg(index);
}

}  // namespace lumepath::report
