// Calls into the main program and turns its silent ProgramFailure into a
// ReportFailure that says why.
#include "report/program_adapter.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "core/program_failure.h"
#include "core/single_precision.h"
#include "display/diagram.h"
#include "files/design_file.h"
#include "optics/catalogue.h"
#include "panel/diagram_input.h"
#include "panel/field_format.h"
#include "report/report_failure.h"

namespace lumepath::report {

namespace {

// The program's reader says nothing about why a file failed, so once it has
// refused one the common reasons are looked for; a file that shows none of
// them is not a design.
void checkReadable(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        throw ReportFailure("no such file");
    }
    if (error) {
        throw ReportFailure(error.message());
    }
    if (status.type() == std::filesystem::file_type::directory) {
        throw ReportFailure("a directory, not a design file");
    }
    if (status.type() != std::filesystem::file_type::regular) {
        throw ReportFailure("not a regular file");
    }
    errno = 0;
    std::ifstream probe(path, std::ios::binary);
    if (!probe) {
        throw ReportFailure(std::string("cannot be read (") +
                            (errno != 0 ? std::strerror(errno) : "open failed") + ")");
    }
}

}  // namespace

Design readDesign(const std::string& path) {
    Design design;
    try {
        readDesignFile(path, design);
    } catch (const ProgramFailure&) {
        checkReadable(path);
        throw ReportFailure("not a design file (fewer than sixteen items or a bad number)");
    }
    return design;
}

double degreesFromRadians(double radians) {
    return radians * 180.0 / programPi;
}

ScreenFigures screenFigures(const Design& design) {
    ScreenFigures figures;
    try {
        computeOpticalQuantities(design, figures.derived);
        computeEndOnView(figures.derived, axialView);
    } catch (const ProgramFailure&) {
        throw ReportFailure(
            "the main screen cannot compute this design (a division by zero or a figure out of "
            "range)");
    }
    figures.apertureLimited = apertureLimited(figures.derived);
    figures.apertureInUse = apertureInUse(design, figures.derived);
    return figures;
}

float apertureInUse(const Design& design, const DerivedQuantities& derived) {
    return apertureLimited(derived) ? derived.effectiveAperture : design.objectiveDiameter;
}

DerivedQuantities glassQuantities(const Design& design, float glassPathFraction) {
    DerivedQuantities derived;
    // A step that never ran keeps NaN, which no zero test below mistakes
    // for a zero divisor.
    derived.reducedFrontDistance = std::numeric_limits<float>::quiet_NaN();
    derived.objectiveDistance = std::numeric_limits<float>::quiet_NaN();
    try {
        computeOpticalQuantities(design, derived, glassPathFraction);
    } catch (const ProgramFailure&) {
        // The program's failure does not say which rule it broke, so the
        // divisors of its formulas are looked at: a zero among them is a
        // division by zero, anything else a figure past the float range.
        const float focalLength = design.objectiveFocalLength;
        const bool zeroDivisor =
            focalLength == 0.0f || design.objectiveDiameter == 0.0f ||
            design.stopDistance == 0.0f || derived.reducedFrontDistance == 0.0f ||
            static_cast<double>(focalLength) - derived.objectiveDistance == 0.0;
        throw ReportFailure(zeroDivisor ? "a figure divides by zero" : "a figure is out of range");
    }
    return derived;
}

std::string fieldText(float value, ScreenField field) {
    const NumericTemplate fieldTemplate = field == ScreenField::Length ? lengthField
                                          : field == ScreenField::EffectiveAperture
                                              ? effectiveApertureField
                                              : twoDecimalField;
    const std::string text = formatField(value, fieldTemplate);
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

float storedFigure(double value) {
    try {
        return storeSingle(value);
    } catch (const ProgramFailure&) {
        throw ReportFailure("a figure is out of range");
    }
}

double figureQuotient(double dividend, double divisor) {
    try {
        return checkedQuotient(dividend, divisor);
    } catch (const ProgramFailure&) {
        throw ReportFailure("a figure divides by zero");
    }
}

std::vector<CatalogueRow> catalogueRows() {
    std::vector<CatalogueRow> rows;
    int row = 1;
    for (const CatalogueEntry& entry : prismCatalogue) {
        rows.push_back({row++, std::string(entry.name), entry.aperture, entry.thickness});
    }
    return rows;
}

Design withCatalogueRow(const Design& design, int row) {
    Design changed = design;
    changed.prismType = static_cast<std::int16_t>(row);
    applyCatalogueEntry(changed);
    return changed;
}

std::vector<LayoutPrimitive> layoutPrimitives(const Design& design,
                                              const DerivedQuantities& derived, RayView view) {
    const std::int16_t raysShown = view == RayView::Axial ? axialView : fieldEdgeView;
    std::vector<LayoutPrimitive> layout;
    try {
        // The field-edge view only adds the circles' offsets to the record.
        DerivedQuantities viewDerived = derived;
        if (view == RayView::FieldEdge) {
            computeEndOnView(viewDerived, raysShown);
        }
        for (const DiagramPrimitive& primitive :
             diagramPrimitives(diagramInput(design, raysShown, viewDerived))) {
            if (const auto* line = std::get_if<DiagramLine>(&primitive)) {
                layout.emplace_back(
                    LayoutLine{line->x1, line->y1, line->x2, line->y2, line->colour});
            } else {
                const auto& circle = std::get<DiagramCircle>(primitive);
                layout.emplace_back(LayoutCircle{circle.x, circle.y, circle.radius, circle.colour});
            }
        }
    } catch (const ProgramFailure&) {
        throw ReportFailure("the light-path diagram cannot be drawn for this design");
    }
    return layout;
}

}  // namespace lumepath::report
