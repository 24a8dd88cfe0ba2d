// Gathers the figures of one design.
#include "report/model/design_report.h"

namespace lumepath::report {

// Fills one report in dependency order: the glass figures come before illumination, eyepieces,
// transmission, reflection and exit pupil, which all take them, and the exit pupil also waits for
// the eyepieces and the edge direction found by the reflection step. A ReportFailure from a step
// passes to the caller, so no partly filled report is returned.
DesignReport buildDesignReport(const std::string& file, const Design& design,
                               const ReportRequest& request) {
    DesignReport report;
    report.file = file;
    report.design = design;
    report.screen = screenFigures(design);
    report.glass = glassFigures(design, request.glass, request.apertures);
    report.illumination = illuminationFigures(design, report.glass);
    for (const EyepieceChoice& eyepiece : request.eyepieces) {
        report.eyepieces.push_back(eyepieceFigures(design, report.screen, report.glass, eyepiece));
    }
    report.transmission = transmissionFigures(design, report.glass, request.transmission);
    report.reflection =
        reflectionFigures(design, report.glass, report.illumination, request.transmission);
    report.exitPupil = exitPupilFigures(design, report.glass, report.eyepieces,
                                        report.reflection.chosenGlass.edgeDirectionDeg);
    if (request.fitPercent) {
        report.fit = prismFit(design, request.glass, *request.fitPercent, request.apertures);
    }
    // Takes the requested glass, not report.glass, because each catalogue row has its own glass
    // figures computed.
    if (request.catalogue == CatalogueChoice::Survey) {
        report.catalogue =
            catalogueSurvey(design, request.glass, request.apertures, request.transmission);
    }
    return report;
}

}  // namespace lumepath::report
