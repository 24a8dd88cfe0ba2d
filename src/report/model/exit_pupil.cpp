// The exit pupil's shading.
#include "report/model/exit_pupil.h"

#include <algorithm>
#include <cmath>

#include "report/model/lit_region.h"

namespace lumepath::report {

namespace {

// Samples the lit part of the objective on a square grid, once for the axis and once for the field
// stop's edge, and records how much light the reflections keep in each cell. Geometry and ray
// directions stay in objective millimetres; only stored lengths are scaled down to the exit pupil.
constexpr int pupilCellsAcross = 48;

}  // namespace

PupilShading pupilShading(const BeamGeometry& beam, PrismKind kind, double index, double heightMm,
                          const FieldDirection& direction, double scale, int cellsAcross) {
    PupilShading shading;
    const LitRegion region = litRegion(beam, heightMm);
    if (isEmpty(region)) {
        return shading;
    }
    const double halfAcross = widestHalfWidth(region);
    const double along = region.highY - region.lowY;
    const double centreAlong = 0.5 * (region.lowY + region.highY);
    // The square takes the longer extent, so cells are equal both ways: a side of 24 mm over 48
    // cells gives 0.5 mm cells, with centres from -11.75 to 11.75. The empty region has returned
    // already, as a zero side would make side / cell below meaningless.
    const double side = std::max(along, 2.0 * halfAcross);
    const double cell = side / cellsAcross;
    shading.cellMm = storedFigure(cell * scale);
    shading.alongMm = storedFigure(along * scale);
    shading.acrossMm = storedFigure(2.0 * halfAcross * scale);
    // The cells lie on the objective's own grid about the region's centre;
    // each is looked up in the region's frame, turned by the direction.
    const GlassDirection centre = inPrismFrame(direction, {0.0, centreAlong, 0.0});
    const int cells = static_cast<int>(std::ceil(side / cell));
    // Rows run from the highest y down, and x rises within a row.
    for (int row = cells - 1; row >= 0; --row) {
        const double y = (row + 0.5) * cell - 0.5 * side;
        for (int column = 0; column < cells; ++column) {
            const double x = (column + 0.5) * cell - 0.5 * side;
            // Undoes the turn made by inPrismFrame, as the region's half width is known only in
            // its own frame.
            const double acrossRegion =
                (centre.x + x) * direction.along - (centre.y + y) * direction.across;
            const double alongRegion =
                (centre.x + x) * direction.across + (centre.y + y) * direction.along;
            if (std::abs(acrossRegion) > halfWidthAt(region, alongRegion)) {
                continue;
            }
            // The ray is built in the region's frame from unscaled millimetres, then turned into
            // the prism's frame.
            const double kept = keptAlongRay(
                kind, index,
                inPrismFrame(direction, directionInGlass(acrossRegion, alongRegion, heightMm,
                                                         beam.focalLengthMm, index)));
            shading.cells.push_back(
                {storedFigure(x * scale), storedFigure(y * scale), storedFigure(kept)});
        }
    }
    return shading;
}

ExitPupilFigures exitPupilFigures(const Design& design, const GlassFigures& glass,
                                  const std::vector<EyepieceFigures>& eyepieces,
                                  double edgeDirectionDeg) {
    ExitPupilFigures figures;
    // Without an eyepiece the scale stays 1 and lengths are those at the objective. Otherwise the
    // first eyepiece alone sets it: at magnification 50, a 100 mm region becomes 2 mm.
    double scale = 1.0;
    if (!eyepieces.empty()) {
        figures.magnification = eyepieces.front().magnification;
        figures.eyepieceFocalLengthMm = eyepieces.front().eyepiece.focalLengthMm;
        scale = figureQuotient(1.0, eyepieces.front().magnification);
    }
    const BeamGeometry beam = beamGeometry(design, glass);
    const PrismKind kind = prismKind(design);
    const double edge = design.fieldStopDiameter / 2.0;
    figures.edgeDirectionDeg = storedFigure(edgeDirectionDeg);
    figures.onAxis =
        pupilShading(beam, kind, glass.index, 0.0, fieldDirection(0.0), scale, pupilCellsAcross);
    figures.edge = pupilShading(beam, kind, glass.index, edge, fieldDirection(edgeDirectionDeg),
                                scale, pupilCellsAcross);
    return figures;
}

}  // namespace lumepath::report
