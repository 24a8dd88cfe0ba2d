/*
 * Walks a square grid of cells over the objective for the field height and for its mirror. Cells
 * whose centres fall inside the objective and both projected apertures are counted, and the
 * reflection share of the rays through them is averaged. The lower of the two averages is the one
 * returned.
 */
#include "support/grid_count.h"

#include <algorithm>

namespace lumepath::testing {

GridCount gridCount(const Design& design, double index, report::PrismKind kind, double heightMm,
                    int cells) {
    const double focal = design.objectiveFocalLength;
    const double radius = design.objectiveDiameter / 2.0;
    const double frontZ = design.stopDistance + design.prismThickness / index;
    const double rearZ = design.stopDistance;
    GridCount worst;
    for (const double height : {heightMm, -heightMm}) {
        const double frontCentre = height * (1.0 - focal / frontZ);
        const double frontRadius = design.frontAperture / 2.0 * focal / frontZ;
        const double rearCentre = height * (1.0 - focal / rearZ);
        const double rearRadius = design.rearAperture / 2.0 * focal / rearZ;
        double sum = 0.0;
        long count = 0;
        long objectiveCells = 0;
        // With radius 10 and 4 cells, a cell is 5 wide and centres lie at -7.5, -2.5, 2.5 and 7.5;
        // the corners (56.25 + 56.25 > 100) drop out, leaving 12 objective cells.
        const double cell = 2.0 * radius / cells;
        for (int row = 0; row < cells; ++row) {
            const double y = -radius + (row + 0.5) * cell;
            for (int column = 0; column < cells; ++column) {
                const double x = -radius + (column + 0.5) * cell;
                if (x * x + y * y > radius * radius) {
                    continue;
                }
                ++objectiveCells;
                if (x * x + (y - frontCentre) * (y - frontCentre) > frontRadius * frontRadius ||
                    x * x + (y - rearCentre) * (y - rearCentre) > rearRadius * rearRadius) {
                    continue;
                }
                sum += report::keptAlongRay(kind, index,
                                            report::directionInGlass(x, y, height, focal, index));
                ++count;
            }
        }
        // With no lit cell there is no mean to take, so kept stays as it was, 1.0 at first.
        if (count > 0) {
            worst.kept = std::min(worst.kept, sum / count);
        }
        worst.lit = static_cast<double>(count) / objectiveCells;
    }
    return worst;
}

}  // namespace lumepath::testing
