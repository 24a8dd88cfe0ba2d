// The illumination across the field. Seen from a point of the field-stop
// plane at height h, a face of radius a at distance z projects into the
// objective's plane as a disc of radius a F / z centred at h (1 - F / z);
// the light that arrives is the part of the objective disc inside both
// projected faces.
#include "report/model/illumination.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

#include "report/model/disc_overlap.h"

namespace lumepath::report {

namespace {

constexpr int curveSteps = 20;
// The light falls off smoothly once a face cuts the beam, so a coarse scan
// finds the step where a level is first missed and the bisection inside it
// the edge to the last bit of a double.
constexpr int scanSteps = 100;
constexpr int bisections = 60;

// Whether a face leaves the whole objective disc lit: decided from the
// circles themselves rather than from an area near 1, so the edge of the
// fully lit field is exact.
bool holds(const Disc& face, const Disc& objective) {
    return std::abs(face.centre - objective.centre) + objective.radius <= face.radius;
}

double fieldDegrees(double heightMm, double focalLengthMm) {
    return degreesFromRadians(std::atan(figureQuotient(heightMm, focalLengthMm)));
}

// The light alone, without the angles and magnitudes of a whole point: what
// the scans for the lit fields need at each of their heights.
struct Light {
    double fraction;
    bool frontCuts;
    bool rearCuts;
    std::vector<int> aperturesCutting;
    bool cut() const { return frontCuts || rearCuts || !aperturesCutting.empty(); }
};

Light lightAt(const BeamGeometry& beam, double heightMm) {
    const std::vector<Disc> discs = beamDiscs(beam, heightMm);
    const Disc& objective = discs.front();
    Light light{1.0, !holds(discs[1], objective), !holds(discs[2], objective), {}};
    for (std::size_t aperture = 3; aperture < discs.size(); ++aperture) {
        if (!holds(discs[aperture], objective)) {
            light.aperturesCutting.push_back(static_cast<int>(aperture - 2));
        }
    }
    if (light.cut()) {
        const double objectiveArea = std::numbers::pi * objective.radius * objective.radius;
        light.fraction = std::clamp(figureQuotient(commonArea(discs), objectiveArea), 0.0, 1.0);
    }
    return light;
}

// Whether a height gets at least `level` of the light. Full light is judged
// from the circles, any other level from the fraction as a point stores it.
bool isLit(const Light& light, double level) {
    return level >= 1.0 ? !light.cut() : storedFigure(light.fraction) >= level;
}

// Beyond this height one of the faces no longer overlaps the objective at
// all; without such a face (both at or beyond the objective) the scan stops
// at a few objective diameters.
double darkHeight(const BeamGeometry& beam) {
    double height = 4.0 * (beam.objectiveDiameterMm + beam.focalLengthMm);
    std::vector<FaceAperture> faces{beam.front, beam.rear};
    faces.insert(faces.end(), beam.apertures.begin(), beam.apertures.end());
    for (const FaceAperture& face : faces) {
        if (face.distanceMm < beam.focalLengthMm) {
            height = std::min(height, (face.diameterMm * beam.focalLengthMm +
                                       face.distanceMm * beam.objectiveDiameterMm) /
                                          (2.0 * (beam.focalLengthMm - face.distanceMm)));
        }
    }
    return height;
}

}  // namespace

Disc projectedFace(const BeamGeometry& beam, const FaceAperture& face, double heightMm) {
    const double magnification = figureQuotient(beam.focalLengthMm, face.distanceMm);
    return {heightMm * (1.0 - magnification), face.diameterMm / 2.0 * magnification};
}

BeamGeometry beamGeometry(const Design& design, const GlassFigures& glass) {
    BeamGeometry beam{design.objectiveDiameter,
                      design.objectiveFocalLength,
                      {design.frontAperture, glass.reducedFrontDistance},
                      {design.rearAperture, design.stopDistance},
                      isMirrorDesign(design),
                      {}};
    for (const PlacedAperture& aperture : glass.apertures) {
        beam.apertures.push_back({aperture.diameterMm, aperture.fromStopMm});
    }
    return beam;
}

std::vector<Disc> beamDiscs(const BeamGeometry& beam, double heightMm) {
    std::vector<Disc> discs{Disc{0.0, beam.objectiveDiameterMm / 2.0},
                            projectedFace(beam, beam.front, heightMm),
                            projectedFace(beam, beam.rear, heightMm)};
    for (const FaceAperture& aperture : beam.apertures) {
        discs.push_back(projectedFace(beam, aperture, heightMm));
    }
    return discs;
}

bool isCut(const IlluminationPoint& point) {
    return point.limitedBy != LimitingFace::None || !point.aperturesCutting.empty();
}

std::string limitedByText(const IlluminationPoint& point) {
    std::string text =
        point.limitedBy == LimitingFace::None ? "" : std::string(limitingFaceName(point.limitedBy));
    for (const int aperture : point.aperturesCutting) {
        text += (text.empty() ? "aperture " : "+aperture ") + std::to_string(aperture);
    }
    return text.empty() ? "none" : text;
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
    const Light light = lightAt(beam, heightMm);
    IlluminationPoint point;
    point.heightMm = storedFigure(heightMm);
    point.fieldDeg = storedFigure(fieldDegrees(heightMm, beam.focalLengthMm));
    point.fraction = storedFigure(light.fraction);
    if (light.fraction > 0.0) {
        point.magnitudesLost = storedFigure(2.5 * std::log10(1.0 / light.fraction));
    }
    point.aperturesCutting = light.aperturesCutting;
    point.limitedBy = !light.frontCuts && !light.rearCuts ? LimitingFace::None
                      : beam.mirror                       ? LimitingFace::Diagonal
                      : light.frontCuts && light.rearCuts ? LimitingFace::BothFaces
                      : light.rearCuts                    ? LimitingFace::Rear
                                                          : LimitingFace::Front;
    return point;
}

std::vector<LitField> litFields(const BeamGeometry& beam, std::span<const double> levels) {
    std::vector<LitField> fields(levels.size());
    const Light centre = lightAt(beam, 0.0);
    const double reach = darkHeight(beam);
    // A height lit at one level is lit at every lower one, so each level's
    // scan takes up where the level above it left off: the whole field is
    // walked once however many levels there are.
    int step = 1;
    for (std::size_t index = 0; index < levels.size(); ++index) {
        const double level = levels[index];
        if (!isLit(centre, level)) {
            continue;
        }
        double inside = reach * (step - 1) / scanSteps;
        double outside = reach;
        for (; step <= scanSteps; ++step) {
            const double height = reach * step / scanSteps;
            if (!isLit(lightAt(beam, height), level)) {
                outside = height;
                break;
            }
            inside = height;
        }
        for (int i = 0; i < bisections && outside > inside; ++i) {
            const double middle = 0.5 * (inside + outside);
            (isLit(lightAt(beam, middle), level) ? inside : outside) = middle;
        }
        fields[index].reached = true;
        fields[index].diameterMm = storedFigure(2.0 * inside);
        fields[index].diameterDeg = storedFigure(2.0 * fieldDegrees(inside, beam.focalLengthMm));
    }
    return fields;
}

LitField litField(const BeamGeometry& beam, double level) {
    return litFields(beam, std::array{level}).front();
}

IlluminationFigures illuminationFigures(const Design& design, const GlassFigures& glass) {
    const BeamGeometry beam = beamGeometry(design, glass);
    const double stopRadius = design.fieldStopDiameter / 2.0;
    IlluminationFigures figures;
    for (int step = 0; step <= curveSteps; ++step) {
        figures.curve.push_back(illuminationAt(beam, stopRadius * step / curveSteps));
    }
    const std::vector<LitField> fields = litFields(beam, std::array{1.0, 0.75, 0.5});
    figures.full = fields[0];
    figures.threeQuarters = fields[1];
    figures.half = fields[2];
    figures.stopEdge = figures.curve.back();
    figures.stopWiderThanFullField = isCut(figures.stopEdge);
    return figures;
}

}  // namespace lumepath::report
