// The report's one link to the main program: reading a design, the figures
// and number fields of the main screen, the catalogue and the light-path
// diagram. The rest of the report reaches the program only through here, so
// a move of the program's own headers touches this pair of files alone.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "core/design.h"
#include "core/palette.h"
#include "core/single_precision.h"
#include "display/screen.h"
#include "optics/optics.h"

namespace lumepath::report {

using lumepath::DerivedQuantities;
using lumepath::Design;
using lumepath::glassPathFraction;
using lumepath::isMirrorDesign;

// The report's angles in degrees use the main program's own pi, so that they
// agree with the screen's FOV.
using lumepath::programPi;
double degreesFromRadians(double radians);

// Reads the design file at path with the program's own reader. A file that
// is missing, not a regular file, unreadable or not a design raises
// ReportFailure with the reason (the path itself is left to the caller).
Design readDesign(const std::string& path);

// What the main screen computes for a design, in the axial view.
struct ScreenFigures {
    DerivedQuantities derived;
    bool apertureLimited = false;
    float apertureInUse = 0.0f;  // mm: the panel's "eff", the objective diameter when not limited
};

// Raises ReportFailure when the program's formulas fail for the design.
ScreenFigures screenFigures(const Design& design);

// The objective diameter, or the effective aperture when the front face
// limits: the aperture the light actually uses.
float apertureInUse(const Design& design, const DerivedQuantities& derived);

// The main screen's formulas with glassPathFraction of the glass path in
// place of the program's own, the axial view's record as screenFigures
// leaves it. Raises ReportFailure saying whether a figure
// divides by zero or is out of range.
DerivedQuantities glassQuantities(const Design& design, float glassPathFraction);

// The main screen's number fields, without the blanks that right-align them.
enum class ScreenField { Length, EffectiveAperture, TwoDecimals };
std::string fieldText(float value, ScreenField field);

// The failures of the two below as the report's own, out of line: the
// figures call those on every node of their quadratures and searches, and
// their ordinary path must hold no call that may throw.
[[noreturn]] void refuseStoredFigure(double value);
[[noreturn]] void refuseFigureQuotient(double dividend, double divisor);

// The program's rule for stored figures: rounded to a float once, and a
// result past the float range, or a division by zero, is a failure.
inline float storedFigure(double value) {
    if (!storesAsSingle(value)) [[unlikely]] {
        refuseStoredFigure(value);
    }
    return storeSingle(value);
}

inline double figureQuotient(double dividend, double divisor) {
    if (divisor == 0.0) [[unlikely]] {
        refuseFigureQuotient(dividend, divisor);
    }
    return checkedQuotient(dividend, divisor);
}

struct CatalogueRow {
    int row = 0;  // 1-15 as in a design file
    std::string name;
    float apertureMm = 0.0f;
    float thicknessMm = 0.0f;
};
std::vector<CatalogueRow> catalogueRows();

// The design with catalogue row `row` put in, as the prism keys do it.
Design withCatalogueRow(const Design& design, int row);

// The main screen's light-path diagram in its 640 x 480 pixel coordinates,
// colours as its palette indices (named in lumepath::palette), in drawing
// order.
struct LayoutLine {
    float x1;
    float y1;
    float x2;
    float y2;
    int paletteIndex;
};
struct LayoutCircle {
    float x;
    float y;
    float radius;
    int paletteIndex;
};
using LayoutPrimitive = std::variant<LayoutLine, LayoutCircle>;

using lumepath::screenHeightPx;
using lumepath::screenWidthPx;

// derived is the axial view's record, as screenFigures leaves it; the
// field-edge view works on a copy.
enum class RayView { Axial, FieldEdge };
std::vector<LayoutPrimitive> layoutPrimitives(const Design& design,
                                              const DerivedQuantities& derived, RayView view);

}  // namespace lumepath::report
