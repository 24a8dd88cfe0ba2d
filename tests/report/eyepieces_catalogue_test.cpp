// Eyepiece figures and the catalogue survey, against values worked by hand.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "report/model/catalogue_survey.h"
#include "report/model/eyepieces.h"
#include "report/model/program_adapter.h"
#include "tools/sample_designs.h"

namespace lumepath::report {
namespace {

// BK7 moves the focus by (1.5168 - 1) / 1.5168 = 0.3407173 of the glass path.
constexpr GlassChoice bk7{GlassKind::Bk7, 0.0f};

struct EyepieceCase {
    std::string name;
    Design design;
    GlassChoice glass;
    EyepieceChoice eyepiece;
    float magnification;
    float exitPupilMm;
    float trueFieldFromStopDeg;
    std::optional<float> trueFieldFromApparentDeg;
    std::optional<float> neededFieldStopMm;
    float trueFieldDeg;
};

void PrintTo(const EyepieceCase& value, std::ostream* out) {
    *out << value.name;
}

class Eyepiece : public ::testing::TestWithParam<EyepieceCase> {};

TEST_P(Eyepiece, FollowsTheLinearRuleAndTheGlassesAperture) {
    const EyepieceCase& expected = GetParam();
    const Design& design = expected.design;
    const EyepieceFigures figures = eyepieceFigures(
        design, screenFigures(design), glassFigures(design, expected.glass), expected.eyepiece);
    EXPECT_NEAR(figures.magnification, expected.magnification, 1e-5);
    EXPECT_NEAR(figures.exitPupilMm, expected.exitPupilMm, 1e-4);
    EXPECT_NEAR(figures.trueFieldFromStopDeg, expected.trueFieldFromStopDeg, 1e-4);
    ASSERT_EQ(figures.trueFieldFromApparentDeg.has_value(),
              expected.trueFieldFromApparentDeg.has_value());
    ASSERT_EQ(figures.neededFieldStopMm.has_value(), expected.neededFieldStopMm.has_value());
    if (expected.trueFieldFromApparentDeg) {
        EXPECT_NEAR(*figures.trueFieldFromApparentDeg, *expected.trueFieldFromApparentDeg, 1e-5);
        EXPECT_NEAR(*figures.neededFieldStopMm, *expected.neededFieldStopMm, 1e-4);
    }
    EXPECT_NEAR(figures.trueFieldDeg, expected.trueFieldDeg, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Designs, Eyepiece,
                         ::testing::Values(
                             // F 350 with a 25 mm, 52 degree eyepiece: 14x, 60 / 14 = 4.285714 mm
                             // of pupil (nothing limits), 52 / 14 = 3.714286 degrees of sky, and a
                             // stop of 25 * 52 * pi / 180 = 22.68928 mm for it; the 27 mm stop
                             // would show 2 atan(13.5 / 350) = 4.41777 degrees, so 3.714 is seen.
                             EyepieceCase{"PrismWide",
                                          lumepath::samples::smallPrismRefractor(),
                                          {},
                                          {25.0f, 52.0f},
                                          14.0f,
                                          4.285714f,
                                          4.41777f,
                                          3.714286f,
                                          22.68928f,
                                          3.714286f},
                             // The Porro leaves 67.6468 mm of the 80 mm objective with the main
                             // program's rule; 25 mm on F 300 is 12x, a pupil of 67.6468 / 12.
                             EyepieceCase{"PorroProgramRule",
                                          lumepath::samples::vignettingPorroRefractor(),
                                          {},
                                          {25.0f, std::nullopt},
                                          12.0f,
                                          5.637233f,
                                          3.818305f,
                                          std::nullopt,
                                          std::nullopt,
                                          3.818305f},
                             // With BK7 the front face stands 30 + 88 - 88 * 0.3407173 = 88.01688
                             // mm from the stop: 300 / 88.01688 * 20 = 68.16874 mm in use, a pupil
                             // of 68.16874 / 12 = 5.680729 mm. 52 / 12 = 4.3333 degrees from the
                             // apparent field, 2 atan(10 / 300) = 3.818305 from the stop.
                             EyepieceCase{"PorroBk7",
                                          lumepath::samples::vignettingPorroRefractor(),
                                          bk7,
                                          {25.0f, 52.0f},
                                          12.0f,
                                          5.680729f,
                                          3.818305f,
                                          4.333333f,
                                          22.68928f,
                                          3.818305f}),
                         [](const ::testing::TestParamInfo<EyepieceCase>& info) {
                             return info.param.name;
                         });

TEST(CatalogueSurvey, EveryRowInTurn) {
    const Design design = lumepath::samples::smallPrismRefractor();
    const std::vector<CatalogueFit> fits = catalogueSurvey(design, {});
    ASSERT_EQ(fits.size(), 15u);
    // Its own row gives the design's own screen figures back.
    const ScreenFigures own = screenFigures(design);
    EXPECT_EQ(fits[2].objectiveDistance, own.derived.objectiveDistance);
    EXPECT_EQ(fits[2].apertureInUse, own.apertureInUse);
    // A mirror has no glass: the objective stands F - L = 350 - 40 = 310 mm
    // from the diagonal.
    for (std::size_t i = 8; i < fits.size(); ++i) {
        EXPECT_FLOAT_EQ(fits[i].objectiveDistance, 310.0f) << fits[i].row.name;
        EXPECT_TRUE(fits[i].computed);
        EXPECT_EQ(fits[i].reason, "") << fits[i].row.name;
    }
    // The small Porro (20 mm at 30 + 88 - 29.3 = 88.7 mm) on the 60 mm f/5.83
    // objective: 20 * 350 / 88.696 = 78.9 mm would pass, more than 60, so it
    // does not limit on axis; the single bino-20 with its shorter glass
    // stands at 40 + 22 - 7.33 = 54.67 mm and gives 128 mm: neither limits.
    EXPECT_FALSE(fits[4].apertureLimited);
    EXPECT_FALSE(fits[0].apertureLimited);
    // The aperture in use is the objective's 60 mm, the formula's figure for
    // the 1-1/4 in. prism 350 / (74.6 - 11.5218) * 33 = 183.106 mm.
    EXPECT_EQ(fits[2].apertureInUse, 60.0f);
    EXPECT_NEAR(fits[2].effectiveAperture, 183.106f, 1e-3);
    // The 3.1 in. mirror lights the 27 mm stop fully; the single bino-20 not.
    EXPECT_EQ(fits[14].edgePercent, 100.0f);
    EXPECT_LT(fits[0].edgePercent, 100.0f);
}

// A 50 mm f/2 objective, short enough that long prisms reach past it and
// wide diagonals come too close to the stop or to the objective.
Design shortObjective(float stopDistance) {
    return lumepath::samples::smallPrismRefractorWith([stopDistance](Design& design) {
        design.objectiveDiameter = 50.0f;
        design.objectiveFocalLength = 100.0f;
        design.stopDistance = stopDistance;
    });
}

struct PlacementCase {
    std::string name;
    Design design;
    GlassChoice glass;
    int row;
    float objectiveDistance;
    std::string reason;  // empty: it fits
};

void PrintTo(const PlacementCase& value, std::ostream* out) {
    *out << value.name;
}

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, KeepsTheMainProgramsLimits) {
    const PlacementCase& expected = GetParam();
    const std::vector<CatalogueFit> fits = catalogueSurvey(expected.design, expected.glass);
    const CatalogueFit& fit = fits.at(static_cast<std::size_t>(expected.row - 1));
    EXPECT_TRUE(fit.computed);
    EXPECT_NEAR(fit.objectiveDistance, expected.objectiveDistance, 1e-4);
    EXPECT_EQ(fit.reason, expected.reason);
}

INSTANTIATE_TEST_SUITE_P(
    ShortObjective, Placement,
    ::testing::Values(
        // The big Porro-24.5 (110 mm of glass) 30 mm from the stop:
        // 100 + 0.333 * 110 - 140 = -3.37 mm, its front face past the objective.
        PlacementCase{"LongPrismPastObjective",
                      shortObjective(30.0f),
                      {},
                      6,
                      -3.37f,
                      "the prism reaches 3.37 mm past the objective"},
        // BK7 lengthens the path by 110 * 0.3407173 = 37.4789 mm instead:
        // 100 + 37.4789 - 140 = -2.5211 mm.
        PlacementCase{"LongPrismPastObjectiveInBk7", shortObjective(30.0f), bk7, 6, -2.521097f,
                      "the prism reaches 2.52 mm past the objective"},
        // The small Porro (88 mm): 100 + 29.304 - 118 = 11.304 mm in front.
        PlacementCase{"ShorterPrismFits", shortObjective(30.0f), {}, 5, 11.304f, ""},
        // The 2.6 in. mirror's minor axis is 66 mm: its centre 30 mm from the
        // stop is less than 33 mm, its edge would cross the field stop.
        PlacementCase{"WideDiagonalAtTheStop",
                      shortObjective(30.0f),
                      {},
                      14,
                      70.0f,
                      "the diagonal is 30.00 mm from the field stop, less than half its minor "
                      "axis (33.00 mm)"},
        // The 2.14 in. one (54.4 mm, half 27.2) stands clear at 30 and 70 mm.
        PlacementCase{"NarrowerDiagonalFits", shortObjective(30.0f), {}, 13, 70.0f, ""},
        // 70 mm from the stop the 3.1 in. mirror (78.7, half 39.35) is only
        // 100 - 70 = 30 mm from the objective.
        PlacementCase{"WideDiagonalAtTheObjective",
                      shortObjective(70.0f),
                      {},
                      15,
                      30.0f,
                      "the diagonal is 30.00 mm from the objective, less than half its minor "
                      "axis (39.35 mm)"}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

}  // namespace
}  // namespace lumepath::report
