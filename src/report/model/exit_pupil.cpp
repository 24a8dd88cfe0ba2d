// The exit pupil's shading.
#include "report/model/exit_pupil.h"

#include <algorithm>
#include <cmath>

#include "report/model/lit_region.h"

namespace lumepath::report {

namespace {

// Maps how much light the prism keeps across the exit pupil, once for the axis and once for the
// field stop's edge. The lit part of the objective is cut into square cells, the ray through each
// cell's centre is followed into the glass, and the positions are shrunk by the magnification only
// when a cell is stored. The edge is taken on the side that keeps less light.
constexpr int pupilCellsAcross = 48;

}  // namespace

PupilShading pupilShading(const BeamGeometry& beam, PrismKind kind, double index,
                          double signedHeightMm, double scale, int cellsAcross) {
    PupilShading shading;
    const LitRegion region = litRegion(beam, signedHeightMm);
    // Nothing lit gives no cells and leaves the sizes at their defaults; it also keeps a zero cell
    // size out of the divisions below.
    if (isEmpty(region)) {
        return shading;
    }
    const double halfAcross = widestHalfWidth(region);
    const double along = region.highY - region.lowY;
    const double centreY = 0.5 * (region.lowY + region.highY);
    // Flips the stored axis for a negative height, so that positive positions point toward the
    // field point on either side.
    const double towardPoint = signedHeightMm < 0.0 ? -1.0 : 1.0;
    // The longer dimension gets the full count of cells. A region 60 mm along and 96 mm across, at
    // 48 cells, has 2 mm cells in 30 rows and 48 columns.
    const double cell = std::max(along, 2.0 * halfAcross) / cellsAcross;
    shading.cellMm = storedFigure(cell * scale);
    shading.alongMm = storedFigure(along * scale);
    shading.acrossMm = storedFigure(2.0 * halfAcross * scale);
    const int rows = static_cast<int>(std::ceil(along / cell));
    const int columns = static_cast<int>(std::ceil(2.0 * halfAcross / cell));
    for (int row = 0; row < rows; ++row) {
        const double y = region.lowY + (row + 0.5) * cell;
        const double halfWidth = halfWidthAt(region, y);
        for (int column = 0; column < columns; ++column) {
            const double x = -halfAcross + (column + 0.5) * cell;
            // Cells whose centre falls outside the lit outline are dropped, so the list is not a
            // full grid and each cell carries its own position.
            if (std::abs(x) > halfWidth) {
                continue;
            }
            // The ray needs the true place on the objective, so x and y go in unscaled and y is
            // not yet centred.
            const double kept = keptAlongRay(
                kind, index, directionInGlass(x, y, signedHeightMm, beam.focalLengthMm, index));
            shading.cells.push_back({storedFigure(x * scale),
                                     storedFigure(towardPoint * (y - centreY) * scale),
                                     storedFigure(kept)});
        }
    }
    return shading;
}

ExitPupilFigures exitPupilFigures(const Design& design, const GlassFigures& glass,
                                  const std::vector<EyepieceFigures>& eyepieces) {
    ExitPupilFigures figures;
    // Without an eyepiece the shading keeps the size it has at the objective. Otherwise the first
    // eyepiece alone sets the scale: at magnification 20, 100 mm becomes 5 mm.
    double scale = 1.0;
    if (!eyepieces.empty()) {
        figures.magnification = eyepieces.front().magnification;
        figures.eyepieceFocalLengthMm = eyepieces.front().eyepiece.focalLengthMm;
        scale = figureQuotient(1.0, eyepieces.front().magnification);
    }
    const BeamGeometry beam = beamGeometry(design, glass);
    const PrismKind kind = prismKind(design);
    const double edge = design.fieldStopDiameter / 2.0;
    // Compared as the report stores them: a prism whose two sides keep the
    // same (the Porro pair folds both ways alike) shows the +h side, not the
    // one that rounding happens to favour.
    const double worseSide = storedFigure(keptOnSide(beam, kind, glass.index, -edge)) <
                                     storedFigure(keptOnSide(beam, kind, glass.index, edge))
                                 ? -edge
                                 : edge;
    figures.onAxis = pupilShading(beam, kind, glass.index, 0.0, scale, pupilCellsAcross);
    figures.edge = pupilShading(beam, kind, glass.index, worseSide, scale, pupilCellsAcross);
    return figures;
}

}  // namespace lumepath::report
