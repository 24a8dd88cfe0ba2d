// What the surfaces and the glass take from the light, beside what the
// reflections keep: the air-glass surfaces the light crosses (each keeps
// 1 - R), the glass path's absorption, and a diagonal's coating. Counting
// them lets a prism and a mirror be compared fairly.
#pragma once

#include <optional>
#include <string>

#include "report/model/glass.h"
#include "report/model/program_adapter.h"
#include "report/model/reflection.h"

namespace lumepath::report {

enum class MirrorCoating { Aluminium, Enhanced, Dielectric, Given };

struct TransmissionChoice {
    // --coating: the residual reflectance of each air-glass surface in per
    // cent; none for uncoated glass (Fresnel's at normal incidence).
    std::optional<float> surfaceReflectancePercent;
    // --transmittance: the glass's internal transmittance per 10 mm in per
    // cent, in place of the glass's own; none to use the glass's.
    std::optional<float> transmittancePer10mmPercent;
    MirrorCoating mirror = MirrorCoating::Aluminium;
    float mirrorReflectancePercent = 0.0f;  // MirrorCoating::Given only
};

// Typical published figures at 550 nm (the README says where from).
inline constexpr float aluminiumReflectancePercent = 88.0f;
inline constexpr float enhancedReflectancePercent = 95.0f;
inline constexpr float dielectricReflectancePercent = 99.0f;
// SCHOTT's data sheets give N-BK7 and N-BAK4 alike an internal transmittance
// of 0.996 over 25 mm at 546 nm, their line nearest 550: 0.996^(10 / 25) per
// 10 mm.
inline constexpr float bk7TransmittancePer10mmPercent = 99.84f;
inline constexpr float bak4TransmittancePer10mmPercent = 99.84f;

struct TransmissionFigures {
    std::string coating;  // "uncoated" or "1.5 %"
    float surfaceReflectancePercent = 0.0f;
    int surfaces = 0;
    float surfacesPercent = 100.0f;  // what the surfaces together keep
    // None for a glass without published data and no --transmittance.
    std::optional<float> internalTransmittancePer10mmPercent;
    float glassPathMm = 0.0f;
    float absorptionPercent = 100.0f;               // what the glass path lets through
    std::optional<float> mirrorReflectancePercent;  // a diagonal's only
    std::string mirrorCoating;  // "aluminium", ..., "97.00 %"; a diagonal's only
    float transmitted = 1.0f;   // 0 to 1: surfaces, glass and mirror together
};

// Air-glass surfaces the light crosses: a right-angle prism and an Amici 2,
// a Porro pair 4 (two prisms), a mirror none.
int airGlassSurfaces(PrismKind kind);

TransmissionFigures transmissionFigures(const Design& design, const GlassFigures& glass,
                                        const TransmissionChoice& choice);

// "4 uncoated BK7 surfaces 84.2 %, 88 mm of BK7 99.x %": the assumptions in
// one line.
std::string transmissionSummary(const TransmissionFigures& figures, const GlassFigures& glass);

}  // namespace lumepath::report
