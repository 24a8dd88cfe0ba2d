// Calls into the main program and turns its ProgramFailure into a
// ReportFailure whose words follow the failure's reason.
#include "report/model/program_adapter.h"

#include <cstdlib>
#include <cstring>

#include "core/program_failure.h"
#include "core/single_precision.h"
#include "display/diagram.h"
#include "files/design_file.h"
#include "numbers/field_format.h"
#include "optics/catalogue.h"
#include "panel/diagram_input.h"
#include "report/model/report_failure.h"

namespace lumepath::report {

namespace {

// The reader's failure says what was wrong with the file; the words are the
// report's own, with the reader's detail where the reason alone is too broad.
std::string designFileFailureText(const ProgramFailure& failure) {
    switch (failure.reason()) {
        case FailureReason::FileMissing:
            return "no such file";
        case FailureReason::Directory:
            return "a directory, not a design file";
        case FailureReason::NotRegularFile:
            return "not a regular file";
        case FailureReason::Unreadable:
            // An error number of 0 means there is no system error to quote; strerror(0) would put
            // words for success into a failure message.
            return failure.systemError() != 0 ? std::string("cannot be read (") +
                                                    std::strerror(failure.systemError()) + ")"
                                              : std::string("cannot be read");
        // Reasons without words of their own land here, a newly added one too, so the failure's
        // own text is what tells them apart.
        default:
            return std::string("not a design file (") + failure.what() + ")";
    }
}

// A formula's failure: a zero divisor, or a result past the float range.
bool dividesByZero(const ProgramFailure& failure) {
    return failure.reason() == FailureReason::DivisionByZero;
}

// There are only two wordings: whatever is not a division by zero is told as out of range, so a
// formula that can fail for a third reason needs a branch here.
std::string figureFailureText(const ProgramFailure& failure) {
    return dividesByZero(failure) ? "a figure divides by zero" : "a figure is out of range";
}

}  // namespace

Design readDesign(const std::string& path) {
    Design design;
    try {
        // The reader fills the design in place. When it fails, the throw below leaves the
        // function, so a partly filled design never reaches the caller.
        readDesignFile(path, design);
    } catch (const ProgramFailure& failure) {
        throw ReportFailure(designFileFailureText(failure));
    }
    return design;
}

double degreesFromRadians(double radians) {
    return radians * 180.0 / programPi;
}

ScreenFigures screenFigures(const Design& design) {
    ScreenFigures figures;
    try {
        // The order matters: the end-on view works on the record that the formulas have just
        // filled. Either step's failure ends in the same message, and the two aperture figures
        // below are read only from a finished record.
        computeOpticalQuantities(design, figures.derived);
        computeEndOnView(figures.derived, axialView);
    } catch (const ProgramFailure& failure) {
        throw ReportFailure(
            std::string("the main screen cannot compute this design (") +
            (dividesByZero(failure) ? "a division by zero" : "a figure out of range") + ")");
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
    try {
        // The parameter hides the program's own glassPathFraction inside this function, so the
        // caller's fraction is used; screenFigures leaves the argument out and gets the program's.
        computeOpticalQuantities(design, derived, glassPathFraction);
        computeEndOnView(derived, axialView);
    } catch (const ProgramFailure& failure) {
        throw ReportFailure(figureFailureText(failure));
    }
    return derived;
}

std::string fieldText(float value, ScreenField field) {
    // Whatever is neither Length nor EffectiveAperture takes the two-decimal field, so a new
    // ScreenField value would do so without a warning.
    const NumericTemplate fieldTemplate = field == ScreenField::Length ? lengthField
                                          : field == ScreenField::EffectiveAperture
                                              ? effectiveApertureField
                                              : twoDecimalField;
    const std::string text = formatField(value, fieldTemplate);
    // For "  12.50" the first non-blank is at 2, which leaves "12.50". In an all-blank text the
    // search gives npos, where substr would throw; the min turns that into the text's size and the
    // result into "".
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

void refuseStoredFigure(double value) {
    try {
        // Called for its exception alone, which carries the reason to put into words.
        // storesAsSingle and storeSingle must agree on what is refused, or the abort below is
        // reached.
        static_cast<void>(storeSingle(value));
    } catch (const ProgramFailure& failure) {
        throw ReportFailure(figureFailureText(failure));
    }
    std::abort();  // storedFigure comes here only with a value storeSingle refuses
}

void refuseFigureQuotient(double dividend, double divisor) {
    try {
        static_cast<void>(checkedQuotient(dividend, divisor));
    } catch (const ProgramFailure& failure) {
        throw ReportFailure(figureFailureText(failure));
    }
    std::abort();  // figureQuotient comes here only with a divisor checkedQuotient refuses
}

std::vector<CatalogueRow> catalogueRows() {
    std::vector<CatalogueRow> rows;
    int row = 1;
    for (const CatalogueEntry& entry : prismCatalogue) {
        // Rows count from 1 in the catalogue's order, and prismKindOfRow and withCatalogueRow go
        // by that number: the fifth entry is row 5, a Porro pair. Reordering the catalogue would
        // change the kinds.
        rows.push_back({row++, std::string(entry.name), entry.aperture, entry.thickness});
    }
    return rows;
}

Design withCatalogueRow(const Design& design, int row) {
    Design changed = design;
    // The row goes in first, since applyCatalogueEntry is handed nothing but the design. The
    // number is not checked here; 1 to 15 fit the 16 bits easily.
    changed.prismType = static_cast<std::int16_t>(row);
    applyCatalogueEntry(changed);
    return changed;
}

std::vector<LayoutPrimitive> layoutPrimitives(const Design& design,
                                              const DerivedQuantities& derived, RayView view) {
    // The same value goes to the end-on view and to the diagram's input, so that the circles'
    // offsets and the rays belong to one view.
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
                // A primitive that is not a line is taken to be a circle. A third kind would make
                // std::get throw bad_variant_access, which the handler below does not turn into a
                // ReportFailure.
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
