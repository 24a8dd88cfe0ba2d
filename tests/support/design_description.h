// A design as one line of text for test failures.
#pragma once

#include <cstdio>
#include <string>

#include "core/design.h"

namespace lumepath::testing {

// Every field, floats to the last bit (9 digits tell any two floats apart,
// and -0 shows its sign), so a mismatch shows which field differs.
inline std::string describeDesign(const Design& design) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "diameter=%.9g focal=%.9g type=%d front=%.9g rear=%.9g thickness=%.9g "
                  "fieldStop=%.9g stopDistance=%.9g name=[",
                  design.objectiveDiameter, design.objectiveFocalLength, design.prismType,
                  design.frontAperture, design.rearAperture, design.prismThickness,
                  design.fieldStopDiameter, design.stopDistance);
    return text + design.prismName + "]";
}

}  // namespace lumepath::testing
