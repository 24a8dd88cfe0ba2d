// The surfaces', the glass's and the mirror's share.
#include "report/model/transmission.h"

#include <cmath>

#include "numbers/fixed_text.h"

namespace lumepath::report {

namespace {

// The percentage per 10 mm that transmissionFigures raises to the path's length. An empty result
// means that absorption is left out of the product, not that the glass is opaque.
std::optional<float> glassTransmittance(const GlassFigures& glass,
                                        const TransmissionChoice& choice) {
    // A given figure wins for every kind of glass, so it also supplies one where the switch below
    // has none.
    if (choice.transmittancePer10mmPercent) {
        return choice.transmittancePer10mmPercent;
    }
    switch (glass.kind) {
        case GlassKind::Bk7:
            return bk7TransmittancePer10mmPercent;
        case GlassKind::Bak4:
            return bak4TransmittancePer10mmPercent;
        case GlassKind::ProgramRule:
        case GlassKind::GivenIndex:
            break;
    }
    return std::nullopt;
}

std::string mirrorCoatingName(const TransmissionChoice& choice) {
    switch (choice.mirror) {
        case MirrorCoating::Aluminium:
            return "aluminium";
        case MirrorCoating::Enhanced:
            return "enhanced aluminium";
        case MirrorCoating::Dielectric:
            return "dielectric";
        case MirrorCoating::Given:
            break;
    }
    return fixedText(choice.mirrorReflectancePercent, 2) + " %";
}

// Given is the one kind whose figure comes from the choice itself, so it breaks out of the switch
// to the return below it. mirrorCoatingName goes the same way and words 97 as "97.00 %".
float mirrorReflectance(const TransmissionChoice& choice) {
    switch (choice.mirror) {
        case MirrorCoating::Aluminium:
            return aluminiumReflectancePercent;
        case MirrorCoating::Enhanced:
            return enhancedReflectancePercent;
        case MirrorCoating::Dielectric:
            return dielectricReflectancePercent;
        case MirrorCoating::Given:
            break;
    }
    return choice.mirrorReflectancePercent;
}

}  // namespace

int airGlassSurfaces(PrismKind kind) {
    switch (kind) {
        case PrismKind::RightAngle:
        case PrismKind::AmiciRoof:
            return 2;
        case PrismKind::PorroPair:
            return 4;
        case PrismKind::Mirror:
            break;
    }
    return 0;
}

TransmissionFigures transmissionFigures(const Design& design, const GlassFigures& glass,
                                        const TransmissionChoice& choice) {
    TransmissionFigures figures;
    const PrismKind kind = prismKind(design);
    // A mirror returns early: the surface count stays 0 and surfacesPercent and absorptionPercent
    // keep their 100, so the coating alone reduces the light, 88 % giving about 0.88 transmitted.
    // A chosen surface reflectance is still named in the figures but takes nothing away.
    if (kind == PrismKind::Mirror) {
        figures.coating = choice.surfaceReflectancePercent
                              ? fixedText(*choice.surfaceReflectancePercent, 2) + " %"
                              : "uncoated";
        figures.mirrorReflectancePercent = mirrorReflectance(choice);
        figures.mirrorCoating = mirrorCoatingName(choice);
        figures.transmitted = storedFigure(*figures.mirrorReflectancePercent / 100.0);
        return figures;
    }
    double reflectance = 0.0;
    if (choice.surfaceReflectancePercent) {
        figures.coating = fixedText(*choice.surfaceReflectancePercent, 2) + " %";
        reflectance = *choice.surfaceReflectancePercent / 100.0;
    } else {
        figures.coating = "uncoated";
        const double n = glass.index;
        // Fresnel's reflectance at normal incidence from air: an index of 1.5 gives 0.25 / 6.25 =
        // 0.04, so 4 % is lost at each surface.
        reflectance = (n - 1.0) * (n - 1.0) / ((n + 1.0) * (n + 1.0));
    }
    figures.surfaceReflectancePercent = storedFigure(100.0 * reflectance);
    figures.surfaces = airGlassSurfaces(kind);
    // Every surface passes 1 - R of what reaches it, so the shares multiply: four surfaces at R =
    // 0.04 keep 0.96^4 = 0.849. The surface count must be set before this line.
    const double surfaces = std::pow(1.0 - reflectance, figures.surfaces);
    figures.surfacesPercent = storedFigure(100.0 * surfaces);
    figures.glassPathMm = design.prismThickness;
    figures.internalTransmittancePer10mmPercent = glassTransmittance(glass, choice);
    // Stays 1 when the glass has no figure, so that transmitted then counts the surfaces alone.
    double absorption = 1.0;
    if (figures.internalTransmittancePer10mmPercent) {
        // The percentage holds for 10 mm, so the exponent is the path in steps of 10 mm: 99.84 %
        // over 50 mm gives 0.9984^5 = 0.992.
        absorption = std::pow(*figures.internalTransmittancePer10mmPercent / 100.0,
                              static_cast<double>(design.prismThickness) / 10.0);
    }
    figures.absorptionPercent = storedFigure(100.0 * absorption);
    figures.transmitted = storedFigure(surfaces * absorption);
    return figures;
}

std::string transmissionSummary(const TransmissionFigures& figures, const GlassFigures& glass) {
    // Only the mirror branch of transmissionFigures sets this figure, so its presence tells a
    // diagonal from a prism.
    if (figures.mirrorReflectancePercent) {
        return "the mirror's coating (" + figures.mirrorCoating + ") reflects " +
               fixedText(*figures.mirrorReflectancePercent, 1) + " %";
    }
    const std::string glassName = glass.kind == GlassKind::ProgramRule ? "glass" : glass.name;
    std::string line = std::to_string(figures.surfaces) + " " +
                       (figures.coating == "uncoated" ? "uncoated" : figures.coating + " coated") +
                       " " + glassName + " surfaces " + fixedText(figures.surfacesPercent, 1) +
                       " %, " + millimetres(figures.glassPathMm, 0) + " of " + glassName;
    if (figures.internalTransmittancePer10mmPercent) {
        line += " " + fixedText(figures.absorptionPercent, 1) + " %";
    } else {
        // absorptionPercent is 100 here too; the words keep that from reading as a glass that
        // takes nothing.
        line += " not counted (no transmittance given)";
    }
    return line;
}

}  // namespace lumepath::report
