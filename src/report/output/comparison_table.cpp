/*
 * Turns design reports into a table of text, one row per figure, with a column of labels followed
 * by one column per design. The rows are first laid down with their labels alone; then each report
 * in turn appends one cell to every row, so all rows stay equally long and the designs keep the
 * order they came in.
 */
#include "report/output/comparison_table.h"

#include "core/utf8.h"
#include "report/output/figure_text.h"

namespace lumepath::report {

std::vector<std::vector<std::string>> comparisonRows(const std::vector<DesignReport>& reports) {
    // The first label is empty because its row is the heading: addTable reads the file names from
    // it, at place + 1.
    const char* const labels[] = {"",
                                  "prism / mirror",
                                  "objective",
                                  "focal length",
                                  "to obj.",
                                  "eff",
                                  "f/",
                                  "FOV",
                                  "field stop",
                                  "100 % field",
                                  "75 % field",
                                  "50 % field",
                                  "edge light",
                                  "reflection",
                                  "delivered at edge"};
    std::vector<std::vector<std::string>> rows;
    for (const char* label : labels) {
        rows.push_back({label});
    }
    for (const DesignReport& report : reports) {
        const DerivedQuantities& derived = report.screen.derived;
        const IlluminationFigures& light = report.illumination;
        // A cell's position alone decides its row, so the order must follow labels. A mirror's
        // last cell is the final entry of delivered, which must therefore not be empty.
        const std::string cells[] = {
            printableUtf8(report.file),
            printableUtf8(report.design.prismName),
            besideMark(screenLength(report.design.objectiveDiameter)),
            besideMark(screenLength(report.design.objectiveFocalLength)),
            besideMark(screenLength(report.glass.objectiveDistance)),
            effectiveInColumn(report.glass),
            besideMark(fieldText(derived.focalRatio, ScreenField::TwoDecimals)),
            besideMark(fieldText(derived.fieldOfView, ScreenField::TwoDecimals) + "°"),
            besideMark(screenLength(report.design.fieldStopDiameter)),
            besideMark(litFieldText(light.full)),
            besideMark(litFieldText(light.threeQuarters)),
            besideMark(litFieldText(light.half)),
            besideMark(percentText(light.stopEdge.fraction)),
            besideMark(reflectionWord(report.glass.reflection)),
            besideMark(percentText(report.reflection.kind == PrismKind::Mirror
                                       ? report.reflection.delivered.back()
                                       : report.reflection.chosenGlass.deliveredAtStopEdge))};
        // The loop below indexes cells by row, one row per label, so fewer cells would be read
        // past their end. Only the counts are compared, not the order.
        static_assert(std::size(cells) == std::size(labels));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rows[i].push_back(cells[i]);
        }
    }
    return rows;
}

}  // namespace lumepath::report
