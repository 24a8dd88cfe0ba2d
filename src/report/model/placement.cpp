// The placement limits.
#include "report/model/placement.h"

#include "numbers/fixed_text.h"

namespace lumepath::report {

std::string placementFault(const Design& design, const GlassFigures& glass) {
    if (!isMirrorDesign(design)) {
        // Only a negative distance is a fault: 0 leaves the prism just touching and passes. The
        // sign is flipped for the message, so -1.5 is told as 1.5 past.
        if (glass.objectiveDistance < 0.0f) {
            return "the prism reaches " + millimetres(-glass.objectiveDistance, 2) +
                   " past the objective";
        }
        return "";
    }
    // Rounded to a float once, and both tests below are strict, so a 25 mm minor axis allows a
    // distance of exactly 12.5.
    const double halfAxis = storedFigure(design.frontAperture / 2.0);
    const std::string halfAxisText = millimetres(halfAxis, 2);
    if (design.stopDistance < halfAxis) {
        return "the diagonal is " + millimetres(design.stopDistance, 2) +
               " from the field stop, less than half its minor axis (" + halfAxisText + ")";
    }
    if (glass.objectiveDistance < halfAxis) {
        return "the diagonal is " + millimetres(glass.objectiveDistance, 2) +
               " from the objective, less than half its minor axis (" + halfAxisText + ")";
    }
    return "";
}

}  // namespace lumepath::report
