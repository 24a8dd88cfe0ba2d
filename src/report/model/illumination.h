// How much of the objective's light reaches each height of the field-stop
// plane, and the diameters of the fully, 75 % and 50 % lit fields.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "report/model/disc_overlap.h"
#include "report/model/glass.h"
#include "report/model/program_adapter.h"

namespace lumepath::report {

// A face seen from the field-stop plane: its clear diameter and its
// air-equivalent distance from the stop.
struct FaceAperture {
    double diameterMm;
    double distanceMm;
};

// The beam as the illumination sees it: the objective at its focal length
// from the stop, the front and rear faces in between, and the apertures put
// in the beam.
struct BeamGeometry {
    double objectiveDiameterMm;
    double focalLengthMm;
    FaceAperture front;
    FaceAperture rear;
    bool mirror;  // the two faces are one diagonal
    std::vector<FaceAperture> apertures;
};

// The objective and every face and aperture seen from the point at heightMm,
// projected into the objective's plane: the objective first, then the front
// and the rear face, then the apertures in order.
std::vector<Disc> beamDiscs(const BeamGeometry& beam, double heightMm);

BeamGeometry beamGeometry(const Design& design, const GlassFigures& glass);

// A face as the point at heightMm sees it, projected into the objective's
// plane.
Disc projectedFace(const BeamGeometry& beam, const FaceAperture& face, double heightMm);

enum class LimitingFace { None, Front, Rear, BothFaces, Diagonal };
std::string_view limitingFaceName(LimitingFace face);

struct IlluminationPoint {
    float heightMm = 0.0f;
    float fieldDeg = 0.0f;                        // angle off the axis seen from the objective
    float fraction = 0.0f;                        // 0 to 1 of the objective's light
    std::optional<float> magnitudesLost;          // 2.5 log10(1 / fraction); none when dark
    LimitingFace limitedBy = LimitingFace::None;  // of the prism's faces
    std::vector<int> aperturesCutting;            // 1 for the first --aperture, ...
};

// Whether anything cuts the beam to the point.
bool isCut(const IlluminationPoint& point);

// "front", "front+rear", "rear+aperture 1", "aperture 2", "none".
std::string limitedByText(const IlluminationPoint& point);

// The fraction of the objective disc that both faces let through to the
// point at heightMm.
IlluminationPoint illuminationAt(const BeamGeometry& beam, double heightMm);

// A level that even the centre of the field does not get has no lit field:
// reached is false and the diameters stay 0, which the report writes as none.
struct LitField {
    bool reached = false;
    float diameterMm = 0.0f;
    float diameterDeg = 0.0f;
};

struct IlluminationFigures {
    std::vector<IlluminationPoint> curve;  // centre to field-stop edge in 5 % steps
    LitField full;
    LitField threeQuarters;
    LitField half;
    IlluminationPoint stopEdge;
    bool stopWiderThanFullField = false;
};

IlluminationFigures illuminationFigures(const Design& design, const GlassFigures& glass);

// The field diameter inside which at least `level` (0 to 1) of the light
// arrives, found by a scan outwards and a bisection at the first crossing.
LitField litField(const BeamGeometry& beam, double level);

// The same for several levels, highest first, in one scan outwards.
std::vector<LitField> litFields(const BeamGeometry& beam, std::span<const double> levels);

}  // namespace lumepath::report
