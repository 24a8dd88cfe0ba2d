// What the prism's reflections do to the design's light: the kind of prism,
// how near its rays come to leaking out, and the share of the arriving
// light kept across the field, for the chosen glass and beside it for the
// two glasses a builder chooses between.
#pragma once

#include <optional>
#include <vector>

#include "report/model/glass.h"
#include "report/model/illumination.h"
#include "report/model/reflection.h"
#include "report/model/transmission.h"

namespace lumepath::report {

// Fractions 0 to 1 of the arriving light that the reflections keep, and of
// the objective's light delivered (the illumination in that glass times the
// share kept times what the surfaces and the glass let through).
// "At the edge" is the least round the stop's circular edge, in the
// direction edgeDirectionDeg (0 along the first fold, 90 across it).
struct KeptLight {
    float onAxis = 1.0f;
    float atStopEdge = 1.0f;
    float edgeDirectionDeg = 0.0f;
    float deliveredOnAxis = 1.0f;
    float deliveredAtStopEdge = 1.0f;
};

struct ReflectionFigures {
    PrismKind kind = PrismKind::Mirror;
    int reflections = 1;
    // None for a mirror, which reflects by its coating, not totally.
    std::optional<float> axialIncidenceDeg;
    std::optional<float> criticalAngleDeg;
    std::optional<float> marginDeg;
    bool total = true;  // every lit ray reflected totally
    // Per point of the illumination curve, from the axis out in the
    // direction where the stop's edge keeps least: the share kept, and the
    // objective's light delivered (the illumination times the share kept).
    std::vector<float> kept;
    std::vector<float> delivered;
    KeptLight chosenGlass;
    // None for a mirror, or where the design cannot be computed in them.
    std::optional<KeptLight> bk7;
    std::optional<KeptLight> bak4;
};

// The angles come from glass, so that its reflection and margin and these
// are one and the same figure.
// The light delivered also counts what the surfaces, the glass and a
// mirror's coating take (transmission), in each glass its own.
ReflectionFigures reflectionFigures(const Design& design, const GlassFigures& glass,
                                    const IlluminationFigures& illumination,
                                    const TransmissionChoice& transmission = {});

}  // namespace lumepath::report
