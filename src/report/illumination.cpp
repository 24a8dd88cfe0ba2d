// The illumination across the field. Seen from a point of the field-stop
// plane at height h, a face of radius a at distance z projects into the
// objective's plane as a disc of radius a F / z centred at h (1 - F / z);
// the light that arrives is the part of the objective disc inside both
// projected faces.
#include "report/illumination.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "report/disc_overlap.h"

namespace lumepath::report {

namespace {

constexpr int curveSteps = 20;
constexpr int plotSteps = 200;
// The plot runs a quarter past the field stop's edge, or a tenth past the
// 50 % edge when that lies further out.
constexpr double plotPastStop = 1.25;
constexpr double plotPastHalfLight = 1.1;
constexpr int scanSteps = 2000;
constexpr int bisections = 60;

Disc projectedFace(const BeamGeometry& beam, const FaceAperture& face, double heightMm) {
    const double magnification = figureQuotient(beam.focalLengthMm, face.distanceMm);
    return {heightMm * (1.0 - magnification), face.diameterMm / 2.0 * magnification};
}

// Whether a face leaves the whole objective disc lit: decided from the
// circles themselves rather than from an area near 1, so the edge of the
// fully lit field is exact.
bool holds(const Disc& face, const Disc& objective) {
    return std::abs(face.centre - objective.centre) + objective.radius <= face.radius;
}

double fieldDegrees(double heightMm, double focalLengthMm) {
    return std::atan(figureQuotient(heightMm, focalLengthMm)) * 180.0 / programPi;
}

// Beyond this height one of the faces no longer overlaps the objective at
// all; without such a face (both at or beyond the objective) the scan stops
// at a few objective diameters.
double darkHeight(const BeamGeometry& beam) {
    double height = 4.0 * (beam.objectiveDiameterMm + beam.focalLengthMm);
    for (const FaceAperture& face : {beam.front, beam.rear}) {
        if (face.distanceMm < beam.focalLengthMm) {
            height = std::min(height, (face.diameterMm * beam.focalLengthMm +
                                       face.distanceMm * beam.objectiveDiameterMm) /
                                          (2.0 * (beam.focalLengthMm - face.distanceMm)));
        }
    }
    return height;
}

}  // namespace

BeamGeometry beamGeometry(const Design& design, const GlassFigures& glass) {
    return {design.objectiveDiameter,
            design.objectiveFocalLength,
            {design.frontAperture, glass.reducedFrontDistance},
            {design.rearAperture, design.stopDistance},
            isMirrorDesign(design)};
}

std::string_view limitingFaceName(LimitingFace face) {
    switch (face) {
        case LimitingFace::None:
            return "none";
        case LimitingFace::Front:
            return "front";
        case LimitingFace::Rear:
            return "rear";
        case LimitingFace::BothFaces:
            return "front+rear";
        case LimitingFace::Diagonal:
            return "diagonal";
    }
    return "none";
}

IlluminationPoint illuminationAt(const BeamGeometry& beam, double heightMm) {
    const Disc objective{0.0, beam.objectiveDiameterMm / 2.0};
    const Disc front = projectedFace(beam, beam.front, heightMm);
    const Disc rear = projectedFace(beam, beam.rear, heightMm);
    const bool frontCuts = !holds(front, objective);
    const bool rearCuts = !holds(rear, objective);
    double fraction = 1.0;
    if (frontCuts || rearCuts) {
        const double objectiveArea = std::numbers::pi * objective.radius * objective.radius;
        const std::array<Disc, 3> discs{objective, front, rear};
        fraction = std::clamp(figureQuotient(commonArea(discs), objectiveArea), 0.0, 1.0);
    }

    IlluminationPoint point;
    point.heightMm = storedFigure(heightMm);
    point.fieldDeg = storedFigure(fieldDegrees(heightMm, beam.focalLengthMm));
    point.fraction = storedFigure(fraction);
    if (fraction > 0.0) {
        point.magnitudesLost = storedFigure(2.5 * std::log10(1.0 / fraction));
    }
    point.limitedBy = !frontCuts && !rearCuts ? LimitingFace::None
                      : beam.mirror           ? LimitingFace::Diagonal
                      : frontCuts && rearCuts ? LimitingFace::BothFaces
                      : rearCuts              ? LimitingFace::Rear
                                              : LimitingFace::Front;
    return point;
}

LitField litField(const BeamGeometry& beam, double level) {
    const auto lit = [&](double heightMm) {
        const IlluminationPoint point = illuminationAt(beam, heightMm);
        return level >= 1.0 ? point.limitedBy == LimitingFace::None : point.fraction >= level;
    };
    LitField field;
    if (!lit(0.0)) {
        return field;
    }
    const double reach = darkHeight(beam);
    double inside = 0.0;
    double outside = reach;
    for (int step = 1; step <= scanSteps; ++step) {
        const double height = reach * step / scanSteps;
        if (!lit(height)) {
            outside = height;
            break;
        }
        inside = height;
    }
    for (int i = 0; i < bisections && outside > inside; ++i) {
        const double middle = 0.5 * (inside + outside);
        (lit(middle) ? inside : outside) = middle;
    }
    field.diameterMm = storedFigure(2.0 * inside);
    field.diameterDeg = storedFigure(2.0 * fieldDegrees(inside, beam.focalLengthMm));
    return field;
}

IlluminationFigures illuminationFigures(const Design& design, const GlassFigures& glass) {
    const BeamGeometry beam = beamGeometry(design, glass);
    const double stopRadius = design.fieldStopDiameter / 2.0;
    IlluminationFigures figures;
    for (int step = 0; step <= curveSteps; ++step) {
        figures.curve.push_back(illuminationAt(beam, stopRadius * step / curveSteps));
    }
    figures.full = litField(beam, 1.0);
    figures.threeQuarters = litField(beam, 0.75);
    figures.half = litField(beam, 0.5);
    figures.plotReachMm = storedFigure(
        std::max(plotPastStop * stopRadius, plotPastHalfLight * figures.half.diameterMm / 2.0));
    for (int step = 0; step <= plotSteps; ++step) {
        figures.plotCurve.push_back(
            illuminationAt(beam, static_cast<double>(figures.plotReachMm) * step / plotSteps));
    }
    figures.stopEdge = figures.curve.back();
    figures.stopWiderThanFullField = figures.stopEdge.limitedBy != LimitingFace::None;
    return figures;
}

}  // namespace lumepath::report
