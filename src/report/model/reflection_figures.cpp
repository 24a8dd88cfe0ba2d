// The reflection figures of a design.
#include "report/model/reflection_figures.h"

#include "report/model/report_failure.h"

namespace lumepath::report {

namespace {

// Runs the whole chain again for one comparison glass: its optics, transmission and beam, then the
// share kept on the axis and at the worst direction round the stop's edge. The prism and apertures
// come from the caller, so the results differ from the chosen glass's by the glass alone.
std::optional<KeptLight> keptLight(const Design& design, GlassKind kind, PrismKind prism,
                                   std::span<const ApertureChoice> apertures,
                                   const TransmissionChoice& transmission) {
    try {
        const GlassFigures glass = glassOptics(design, {kind, 0.0f}, apertures);
        const double transmitted = transmissionFigures(design, glass, transmission).transmitted;
        const BeamGeometry beam = beamGeometry(design, glass);
        // Heights are measured from the axis, so the stop's diameter is halved.
        const double edgeMm = design.fieldStopDiameter / 2.0;
        const double onAxis = keptAt(beam, prism, glass.index, 0.0);
        const WorstDirection edge = worstDirection(beam, prism, glass.index, edgeMm);
        return KeptLight{
            storedFigure(onAxis), storedFigure(edge.kept), storedFigure(edge.degrees),
            storedFigure(onAxis * illuminationAt(beam, 0.0).fraction * transmitted),
            storedFigure(edge.kept * illuminationAt(beam, edgeMm).fraction * transmitted)};
    } catch (const ReportFailure&) {
        // A ReportFailure from any step above empties this glass's entry alone; the rest of the
        // report still stands. Other exceptions pass through.
        return std::nullopt;
    }
}

}  // namespace

ReflectionFigures reflectionFigures(const Design& design, const GlassFigures& glass,
                                    const IlluminationFigures& illumination,
                                    const TransmissionChoice& transmission) {
    const double transmitted = transmissionFigures(design, glass, transmission).transmitted;
    ReflectionFigures figures;
    figures.kind = prismKind(design);
    figures.reflections = reflectionCount(figures.kind);
    if (figures.kind == PrismKind::Mirror) {
        // The coating's loss is already in transmitted, so a share below 1 here would count it
        // twice. A point with fraction 0.8 and transmitted 0.9 delivers 0.72.
        figures.kept.assign(illumination.curve.size(), 1.0f);
        for (const IlluminationPoint& point : illumination.curve) {
            figures.delivered.push_back(storedFigure(point.fraction * transmitted));
        }
        return figures;
    }
    figures.axialIncidenceDeg = storedFigure(axialIncidenceDeg(figures.kind));
    figures.criticalAngleDeg = glass.criticalAngleDeg;
    figures.marginDeg = glass.reflectionMarginDeg;
    figures.total = glass.reflection == Reflection::Total;

    const BeamGeometry beam = beamGeometry(design, glass);
    // The worst direction is sought once, at the stop's edge, and then held for the whole curve.
    // Points further in therefore show the share along that one radius, not the least round their
    // own circle.
    const WorstDirection edge =
        worstDirection(beam, figures.kind, glass.index, illumination.stopEdge.heightMm);
    const FieldDirection along = fieldDirection(edge.degrees);
    for (const IlluminationPoint& point : illumination.curve) {
        const double kept = keptInDirection(beam, figures.kind, glass.index, point.heightMm, along);
        figures.kept.push_back(storedFigure(kept));
        figures.delivered.push_back(storedFigure(kept * point.fraction * transmitted));
    }
    // The curve must hold at least one point, and must run from the axis to the stop's edge, since
    // its ends become the two summary figures. The values follow KeptLight's field order.
    figures.chosenGlass = {figures.kept.front(), figures.kept.back(), storedFigure(edge.degrees),
                           figures.delivered.front(), figures.delivered.back()};
    // The chosen glass, when it is one of the two, has just been worked out.
    const std::vector<ApertureChoice> apertures = apertureChoices(glass);
    figures.bk7 = glass.kind == GlassKind::Bk7
                      ? figures.chosenGlass
                      : keptLight(design, GlassKind::Bk7, figures.kind, apertures, transmission);
    figures.bak4 = glass.kind == GlassKind::Bak4
                       ? figures.chosenGlass
                       : keptLight(design, GlassKind::Bak4, figures.kind, apertures, transmission);
    return figures;
}

}  // namespace lumepath::report
