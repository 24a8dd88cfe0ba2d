// The prism glass: its index, how far it moves the focus, where that puts
// the objective and what aperture is left, and whether the light still
// reflects totally inside it.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "report/model/program_adapter.h"

namespace lumepath::report {

// The main program counts a glass path T as lengthening the path to the
// focus by glassPathFraction T; the other choices put (n - 1) / n in its
// place.
enum class GlassKind { ProgramRule, Bk7, Bak4, GivenIndex };

// A round aperture a builder puts in the beam (a drawtube's end, a baffle, a
// cell): its clear diameter and its distance behind the objective along the
// light path, in real mm as a builder measures them.
struct ApertureChoice {
    float diameterMm = 0.0f;
    float fromObjectiveMm = 0.0f;
};

struct GlassChoice {
    GlassKind kind = GlassKind::ProgramRule;
    float givenIndex = 0.0f;  // GivenIndex only
};

// An aperture as the beam sees it: also its air-equivalent distance from the
// field stop.
struct PlacedAperture {
    float diameterMm = 0.0f;
    float fromObjectiveMm = 0.0f;
    float fromStopMm = 0.0f;
};

enum class Reflection { Total, PartlyLost, NoGlass };

struct GlassFigures {
    GlassKind kind = GlassKind::ProgramRule;
    std::string name;  // "program rule", "BK7", "BaK4", "index 1.6000"
    float index = 0.0f;
    float pathFraction = 0.0f;  // (n - 1) / n; exactly glassPathFraction for the program rule
    float focusShiftMm = 0.0f;  // pathFraction * T

    // The main screen's formulas with pathFraction in place of its own.
    float focusPathLength = 0.0f;
    float objectiveDistance = 0.0f;
    float reducedFrontDistance = 0.0f;  // air-equivalent, field stop to front face
    float effectiveAperture = 0.0f;
    bool apertureLimited = false;
    // The objective lit on axis with every face counted: the main screen's
    // eff (effectiveAperture when the front face limits), or less where the
    // rear face narrows the cone.
    float apertureInUse = 0.0f;
    // The whole record in this glass, the axial view's, for the page's diagram.
    DerivedQuantities derived;
    std::vector<PlacedAperture> apertures;  // in the order given

    // Whether every lit ray of the field reflects totally at every face of
    // the prism, and by how much the closest comes to the critical angle.
    Reflection reflection = Reflection::NoGlass;
    float criticalAngleDeg = 0.0f;
    float reflectionMarginDeg = 0.0f;  // smallest incidence minus the critical angle
};

inline constexpr float bk7Index = 1.5168f;
inline constexpr float bak4Index = 1.5688f;

// The apertures are placed with the glass, since where one stands
// air-equivalent from the stop depends on the glass it may sit behind.
// Raises ReportFailure, naming --aperture, for an aperture at or before the
// objective, inside the prism's glass, or at or beyond the field stop.
GlassFigures glassFigures(const Design& design, const GlassChoice& choice,
                          std::span<const ApertureChoice> apertures = {});

// The same without the reflection and its margin, which search the rays of
// the whole field: for figures that need only where the glass puts the
// faces and its index.
GlassFigures glassOptics(const Design& design, const GlassChoice& choice,
                         std::span<const ApertureChoice> apertures = {});

// The apertures as they were asked for, from the figures that placed them.
std::vector<ApertureChoice> apertureChoices(const GlassFigures& glass);

}  // namespace lumepath::report
