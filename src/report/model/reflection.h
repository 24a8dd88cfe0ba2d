// The reflections inside the prism: which faces each kind of prism has, at
// what angle a ray meets them, and how much of its light each keeps.
//
// The system is unfolded, z along the axis towards the stop and the first
// fold in the y-z plane. A ray enters the glass through a face normal to
// the axis; inside it runs along d, and a reflecting face of unit normal m
// meets it at the incidence whose cosine is |d . m|.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "report/model/illumination.h"
#include "report/model/program_adapter.h"

namespace lumepath::report {

enum class PrismKind { RightAngle, PorroPair, AmiciRoof, Mirror };

// From the design's catalogue row: 1-4 right-angle prisms, 5-6 Porro pairs,
// 7-8 Amici roofs; 0 and below count as right-angle, 9 and above as mirrors.
PrismKind prismKind(const Design& design);
PrismKind prismKindOfRow(int row);

std::string_view prismKindKey(PrismKind kind);   // "right-angle", "porro-pair", ...
std::string_view prismKindName(PrismKind kind);  // "right-angle prism", "Porro pair", ...

int reflectionCount(PrismKind kind);

// The incidence of the axial ray on every reflecting face: 45 degrees, or
// 60 on the Amici's roof.
double axialIncidenceDeg(PrismKind kind);

struct GlassDirection {
    double x;
    double y;
    double z;
};

// The direction inside glass of index n of the ray from objective point
// (x, y) to the field point at heightMm, F from the objective.
GlassDirection directionInGlass(double objectiveX, double objectiveY, double heightMm,
                                double focalLengthMm, double index);

// The cosines of the ray's incidence on each reflecting face, in the order
// the light meets them; none for a mirror. Held in place, since the
// quadratures ask for them at every node.
struct FaceCosines {
    std::array<double, 4> values{};
    std::size_t count = 0;
    std::span<const double> all() const { return {values.data(), count}; }
};
FaceCosines incidenceCosines(PrismKind kind, const GlassDirection& direction);

double criticalAngleDeg(double index);

// The part of the light a glass-to-air face reflects: all of it beyond the
// critical angle, otherwise Fresnel's unpolarised (Rs + Rp) / 2.
double faceReflectance(double index, double cosIncidence);

// The product of the reflectances along one ray; 1 for a mirror, whose
// coating the transmission counts instead.
double keptAlongRay(PrismKind kind, double index, const GlassDirection& direction);

// A direction round the axis in the field-stop plane: 0 degrees along the
// first fold (+y), 90 towards +x. along and across are its cosine and sine,
// exact at the quarter turns, where the faces' symmetries are used.
struct FieldDirection {
    double degrees = 0.0;
    double along = 1.0;
    double across = 0.0;
};
FieldDirection fieldDirection(double degrees);

// The lit region's own frame (x across the field point's direction, y
// along it) turned into the prism's.
GlassDirection inPrismFrame(const FieldDirection& direction, const GlassDirection& inRegion);

// What the reflections keep of the light arriving at the field point
// heightMm from the axis in `direction`: the mean of keptAlongRay over its
// lit region; 1 where the point is dark.
double keptInDirection(const BeamGeometry& beam, PrismKind kind, double index, double heightMm,
                       const FieldDirection& direction);

// The same by a quadrature rule of the caller's choice.
struct QuadratureRule;
double keptInDirectionBy(const BeamGeometry& beam, PrismKind kind, double index, double heightMm,
                         const FieldDirection& direction, const QuadratureRule& rule);

// The same along the first fold, signedHeightMm < 0 on the side opposite
// +y (180 degrees).
double keptOnSide(const BeamGeometry& beam, PrismKind kind, double index, double signedHeightMm);

// The least share kept round the circle of radius heightMm, and the
// direction where it is least (the first found of equals, 0 on the axis).
struct WorstDirection {
    double kept = 1.0;
    double degrees = 0.0;
};
WorstDirection worstDirection(const BeamGeometry& beam, PrismKind kind, double index,
                              double heightMm);

// Its share alone.
double keptAt(const BeamGeometry& beam, PrismKind kind, double index, double heightMm);

// The smallest incidence minus the critical angle, in degrees, over the
// lit rays to every point of the field within stopRadiusMm of the axis, in
// every direction. Every face incidence is least on the lit region's
// outline, where it is looked for.
double smallestMarginDeg(const BeamGeometry& beam, PrismKind kind, double index,
                         double stopRadiusMm);

}  // namespace lumepath::report
