// The glass figures: the program's rule reproduces the main screen, the
// named glasses move the focus by (n - 1) / n of the glass path, and the
// reflection margin of the steepest lit ray against angles worked by hand.
#include "report/model/glass.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "report/model/program_adapter.h"
#include "tools/sample_designs.h"

namespace lumepath::report {
namespace {

struct ExampleDesign {
    std::string name;
    Design design;
};

void PrintTo(const ExampleDesign& value, std::ostream* out) {
    *out << value.name;
}

class ProgramRule : public ::testing::TestWithParam<ExampleDesign> {};

TEST_P(ProgramRule, GivesTheMainScreensFiguresExactly) {
    const Design& design = GetParam().design;
    const ScreenFigures screen = screenFigures(design);
    const GlassFigures glass = glassFigures(design, {});
    EXPECT_EQ(glass.pathFraction, 0.333f);
    EXPECT_EQ(glass.focusPathLength, screen.derived.focusPathLength);
    EXPECT_EQ(glass.objectiveDistance, screen.derived.objectiveDistance);
    EXPECT_EQ(glass.reducedFrontDistance, screen.derived.reducedFrontDistance);
    EXPECT_EQ(glass.effectiveAperture, screen.derived.effectiveAperture);
    EXPECT_EQ(glass.apertureLimited, screen.apertureLimited);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ProgramRule,
    ::testing::Values(ExampleDesign{"FilePrism", lumepath::samples::smallPrismRefractor()},
                      ExampleDesign{"FileMirror", lumepath::samples::diagonalRefractor()},
                      ExampleDesign{"Limited", lumepath::samples::vignettingPorroRefractor()},
                      ExampleDesign{"DiagramPrism", lumepath::samples::twoInchPrismRefractor()}),
    [](const ::testing::TestParamInfo<ExampleDesign>& info) { return info.param.name; });

// The prism example: D 60, F 350, stop 27 mm, a right-angle prism whose
// face meets the axial ray at 45 degrees. Its steepest lit ray runs from
// the objective's rim at y = +30 to the stop's edge at -13.5 (every face
// passes that rim there): atan(43.5 / 350) = 7.0847 degrees in air. Tilted
// towards the face, it meets it at 45 degrees less its slope in the glass.
struct GlassCase {
    std::string name;
    GlassChoice choice;
    float index;
    float focusShiftMm;  // 34.6 (n - 1) / n
    float criticalDeg;   // asin(1 / n)
    float marginDeg;     // 45 - asin(sin 7.0847 / n) - asin(1 / n)
    Reflection reflection;
};

void PrintTo(const GlassCase& value, std::ostream* out) {
    *out << value.name;
}

class NamedGlass : public ::testing::TestWithParam<GlassCase> {};

TEST_P(NamedGlass, MovesFocusAndTestsReflection) {
    const GlassCase& expected = GetParam();
    const GlassFigures glass =
        glassFigures(lumepath::samples::smallPrismRefractor(), expected.choice);
    EXPECT_NEAR(glass.index, expected.index, 1e-4);
    EXPECT_NEAR(glass.focusShiftMm, expected.focusShiftMm, 1e-4);
    EXPECT_NEAR(glass.criticalAngleDeg, expected.criticalDeg, 1e-3);
    EXPECT_NEAR(glass.reflectionMarginDeg, expected.marginDeg, 1e-3);
    EXPECT_EQ(glass.reflection, expected.reflection);
}

INSTANTIATE_TEST_SUITE_P(
    PrismExample, NamedGlass,
    ::testing::Values(
        // 45 - 4.6641 - 41.2452 = -0.909: the steepest rays leave the glass.
        GlassCase{"Bk7",
                  {GlassKind::Bk7, 0.0f},
                  1.5168f,
                  11.78882f,
                  41.24519f,
                  -0.90928f,
                  Reflection::PartlyLost},
        // 45 - 4.5092 - 39.6004 = +0.890: BaK4 still reflects them all.
        GlassCase{"Bak4",
                  {GlassKind::Bak4, 0.0f},
                  1.5688f,
                  12.54493f,
                  39.60044f,
                  0.89040f,
                  Reflection::Total},
        // The program's 0.333 is the glass of index 1 / 0.667 = 1.49925:
        // 45 - 4.7188 - 41.8359 = -1.555.
        GlassCase{
            "ProgramRule", {}, 1.49925f, 11.5218f, 41.83594f, -1.55475f, Reflection::PartlyLost}),
    [](const ::testing::TestParamInfo<GlassCase>& info) { return info.param.name; });

TEST(Glass, GivenIndexMovesObjectiveAndAperture) {
    // The Porro example (T 88, L 30, F 300) with n 1.6: the glass shortens
    // by 0.375 * 88 = 33 mm, so the front face stands 30 + 88 - 33 = 85 mm
    // from the stop, the objective 300 + 33 - 118 = 215 mm from the face,
    // and the effective aperture grows to 300 / 85 * 20 = 70.588 mm.
    const GlassFigures glass =
        glassFigures(lumepath::samples::vignettingPorroRefractor(), {GlassKind::GivenIndex, 1.6f});
    EXPECT_NEAR(glass.pathFraction, 0.375f, 1e-6);
    EXPECT_NEAR(glass.reducedFrontDistance, 85.0f, 1e-4);
    EXPECT_NEAR(glass.objectiveDistance, 215.0f, 1e-4);
    EXPECT_NEAR(glass.effectiveAperture, 70.588235f, 1e-4);
    EXPECT_TRUE(glass.apertureLimited);
}

TEST(Glass, MirrorHasNoGlassToReflectIn) {
    const GlassFigures glass = glassFigures(lumepath::samples::diagonalRefractor(), {});
    EXPECT_EQ(glass.reflection, Reflection::NoGlass);
    EXPECT_EQ(glass.focusShiftMm, 0.0f);
}

}  // namespace
}  // namespace lumepath::report
