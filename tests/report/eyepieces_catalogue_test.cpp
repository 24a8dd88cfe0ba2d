// Eyepiece figures and the catalogue survey, against values worked by hand.
#include <gtest/gtest.h>

#include "report/catalogue_survey.h"
#include "report/eyepieces.h"
#include "report/program_adapter.h"
#include "tools/sample_designs.h"

namespace lumepath::report {
namespace {

TEST(Eyepieces, PrismExampleWithWideEyepiece) {
    // F 350 with a 25 mm, 52 degree eyepiece: 14x, 60 / 14 = 4.2857 mm pupil,
    // 52 / 14 = 3.714 degrees of sky, and a stop of 25 tan(26) 2 = 24.387 mm;
    // the design's 27 mm stop would show 2 atan(13.5 / 350) = 4.4178 degrees,
    // so 3.714 is the field.
    const Design design = lumepath::samples::smallPrismRefractor();
    const EyepieceFigures figures = eyepieceFigures(design, screenFigures(design), {25.0f, 52.0f});
    EXPECT_FLOAT_EQ(figures.magnification, 14.0f);
    EXPECT_NEAR(figures.exitPupilMm, 4.285714f, 1e-5);
    ASSERT_TRUE(figures.trueFieldFromApparentDeg && figures.neededFieldStopMm);
    EXPECT_NEAR(*figures.trueFieldFromApparentDeg, 3.714286f, 1e-5);
    EXPECT_NEAR(*figures.neededFieldStopMm, 24.38663f, 1e-3);
    EXPECT_NEAR(figures.trueFieldFromStopDeg, 4.41777f, 1e-4);
    EXPECT_EQ(figures.trueFieldDeg, *figures.trueFieldFromApparentDeg);
}

TEST(Eyepieces, LimitedApertureSetsTheExitPupil) {
    // The Porro leaves 67.6468 mm of the 80 mm objective; with a 25 mm
    // eyepiece on F 300 (12x) the pupil is 67.6468 / 12 = 5.6372 mm.
    const Design design = lumepath::samples::vignettingPorroRefractor();
    const EyepieceFigures figures = eyepieceFigures(design, screenFigures(design), {25.0f, {}});
    EXPECT_NEAR(figures.exitPupilMm, 5.63723f, 1e-4);
    EXPECT_FALSE(figures.neededFieldStopMm.has_value());
    EXPECT_EQ(figures.trueFieldDeg, figures.trueFieldFromStopDeg);
}

TEST(CatalogueSurvey, EveryRowInTurn) {
    const Design design = lumepath::samples::smallPrismRefractor();
    const std::vector<CatalogueFit> fits = catalogueSurvey(design, {});
    ASSERT_EQ(fits.size(), 15u);
    // Its own row gives the design's own screen figures back.
    const ScreenFigures own = screenFigures(design);
    EXPECT_EQ(fits[2].objectiveDistance, own.derived.objectiveDistance);
    EXPECT_EQ(fits[2].effectiveAperture, own.apertureInUse);
    // A mirror has no glass: the objective stands F - L = 350 - 40 = 310 mm
    // from the diagonal.
    for (std::size_t i = 8; i < fits.size(); ++i) {
        EXPECT_FLOAT_EQ(fits[i].objectiveDistance, 310.0f) << fits[i].row.name;
        EXPECT_TRUE(fits[i].failure.empty());
    }
    // The small Porro (20 mm at 30 + 88 - 29.3 = 88.7 mm) on the 60 mm f/5.83
    // objective: 20 * 350 / 88.696 = 78.9 mm would pass, more than 60, so it
    // does not limit on axis; the single bino-20 with its shorter glass
    // stands at 40 + 22 - 7.33 = 54.67 mm and gives 128 mm: neither limits.
    EXPECT_FALSE(fits[4].apertureLimited);
    EXPECT_FALSE(fits[0].apertureLimited);
    // The 3.1 in. mirror lights the 27 mm stop fully; the single bino-20 not.
    EXPECT_EQ(fits[14].edgePercent, 100.0f);
    EXPECT_LT(fits[0].edgePercent, 100.0f);
}

}  // namespace
}  // namespace lumepath::report
