// Illumination across the field against cases worked by hand: a face the
// beam never touches, an aperture narrower than the beam on axis, the
// closed-form edges of the fully lit and the dark field for one face, and
// the main screen's effective aperture on axis.
#include "report/model/illumination.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "report/model/glass.h"
#include "report/model/program_adapter.h"
#include "tools/sample_designs.h"

namespace lumepath::report {
namespace {

// A face so wide that no point of the field sees its rim inside the
// objective: 1 m across, 10 mm from the stop.
constexpr FaceAperture neverCuts{1000.0, 10.0};

BeamGeometry prismBeam(double objectiveMm, double focalMm, FaceAperture front, FaceAperture rear) {
    return {objectiveMm, focalMm, front, rear, false, {}};
}

TEST(Illumination, FaceOutsideTheBeamPassesEverything) {
    // D 50, F 500; the front face (40 mm at 100 mm) projects to radius
    // 20 * 5 = 100 mm around the axis, far wider than the 25 mm objective.
    const BeamGeometry beam = prismBeam(50.0, 500.0, {40.0, 100.0}, {40.0, 50.0});
    const IlluminationPoint centre = illuminationAt(beam, 0.0);
    EXPECT_EQ(centre.fraction, 1.0f);
    EXPECT_EQ(centre.magnitudesLost, 0.0f);
    EXPECT_EQ(centre.limitedBy, LimitingFace::None);
}

TEST(Illumination, NarrowApertureOnAxisPassesSquareOfRadiusRatio) {
    // D 80, F 400; a 10 mm face 100 mm from the stop projects to radius
    // 5 * 400 / 100 = 20 mm on the 40 mm objective radius: (20/40)^2.
    const BeamGeometry beam = prismBeam(80.0, 400.0, {10.0, 100.0}, neverCuts);
    const IlluminationPoint centre = illuminationAt(beam, 0.0);
    EXPECT_NEAR(centre.fraction, 0.25, 1e-7);
    ASSERT_TRUE(centre.magnitudesLost.has_value());
    EXPECT_NEAR(*centre.magnitudesLost, 1.50515, 1e-5);  // 2.5 log10(4)
    EXPECT_EQ(centre.limitedBy, LimitingFace::Front);
}

// D 40, F 400 and one 30 mm face 100 mm from the stop: fully lit up to
// (30*400 - 100*40) / 300 = 26.667 mm across, dark beyond
// (30*400 + 100*40) / 300 = 53.333 mm.
class OneFaceEdges : public ::testing::Test {
  protected:
    const BeamGeometry beam = prismBeam(40.0, 400.0, {30.0, 100.0}, neverCuts);
    static constexpr double fullEdgeMm = 26.666667 / 2.0;
    static constexpr double darkEdgeMm = 53.333333 / 2.0;
};

TEST_F(OneFaceEdges, FullyLitFieldEndsAtClosedForm) {
    EXPECT_NEAR(litField(beam, 1.0).diameterMm, 26.666667, 1e-5);
    EXPECT_EQ(illuminationAt(beam, fullEdgeMm - 0.01).fraction, 1.0f);
    EXPECT_LT(illuminationAt(beam, fullEdgeMm + 0.01).fraction, 1.0f);
}

TEST_F(OneFaceEdges, DarkFieldBeginsAtClosedForm) {
    EXPECT_GT(illuminationAt(beam, darkEdgeMm - 0.01).fraction, 0.0f);
    const IlluminationPoint dark = illuminationAt(beam, darkEdgeMm + 0.01);
    EXPECT_EQ(dark.fraction, 0.0f);
    EXPECT_FALSE(dark.magnitudesLost.has_value());
}

TEST_F(OneFaceEdges, PartlyLitFieldsLieBetweenTheEdges) {
    const LitField threeQuarters = litField(beam, 0.75);
    const LitField half = litField(beam, 0.5);
    EXPECT_GT(threeQuarters.diameterMm, 26.667f);
    EXPECT_LT(threeQuarters.diameterMm, half.diameterMm);
    EXPECT_LT(half.diameterMm, 53.333f);
    // Midway between the edges (h 20) the projected face, radius 60 centred
    // at 20 * (1 - 4) = -60, passes through the objective's centre curving
    // away from it and covers less than half: the 50 % edge lies inside.
    EXPECT_LT(half.diameterMm, (26.667f + 53.333f) / 2.0f);
    EXPECT_NEAR(illuminationAt(beam, half.diameterMm / 2.0).fraction, 0.5, 1e-6);
}

TEST(Illumination, FieldAngleInDegreesMatchesTheScreensFieldOfView) {
    // The FOV of the prism example is the full angle of the 27 mm stop.
    const Design design = lumepath::samples::smallPrismRefractor();
    const ScreenFigures screen = screenFigures(design);
    const IlluminationFigures light = illuminationFigures(design, glassFigures(design, {}));
    EXPECT_NEAR(2.0 * light.stopEdge.fieldDeg, screen.derived.fieldOfView, 1e-5);
}

// The small Porro narrows the 80 mm objective to an effective 67.6468 mm on
// axis: (67.6468 / 80)^2 = 0.715014 of the light.
TEST(Illumination, OnAxisAgreesWithTheScreensEffectiveAperture) {
    const Design design = lumepath::samples::vignettingPorroRefractor();
    const ScreenFigures screen = screenFigures(design);
    ASSERT_TRUE(screen.apertureLimited);
    const IlluminationFigures light = illuminationFigures(design, glassFigures(design, {}));
    const double ratio = screen.derived.effectiveAperture / design.objectiveDiameter;
    EXPECT_NEAR(light.curve.front().fraction, ratio * ratio, 1e-6);
    EXPECT_NEAR(light.curve.front().fraction, 0.715014, 1e-6);
    EXPECT_FALSE(light.full.reached);
    EXPECT_FALSE(light.threeQuarters.reached);  // the centre gets 71.5 %, short of 75 %
    EXPECT_TRUE(light.half.reached);
    EXPECT_TRUE(light.stopWiderThanFullField);
}

// At the edge of the Porro's 20 mm stop the rear face (20 mm at 30 mm)
// projects to radius 100 centred at 10 * (1 - 10) = -90, reaching to +10
// inside the 40 mm objective radius, and the front face (radius 33.8
// centred at -23.8) reaches to +10 as well: both cut. On axis the rear
// face's 100 mm circle holds the whole objective and only the front cuts.
TEST(Illumination, NamesTheFaceThatLimits) {
    const Design design = lumepath::samples::vignettingPorroRefractor();
    const IlluminationFigures light = illuminationFigures(design, glassFigures(design, {}));
    EXPECT_EQ(light.curve.front().limitedBy, LimitingFace::Front);
    EXPECT_EQ(light.stopEdge.limitedBy, LimitingFace::BothFaces);
}

TEST(Illumination, DiagonalIsNamedAsOne) {
    // The 1.1 in. diagonal 62.25 mm from the stop: 28 * 400 / 62.25 = 180 mm
    // across at the objective on axis, so it only cuts far out.
    Design design = lumepath::samples::diagonalRefractor();
    design = withCatalogueRow(design, 9);
    const BeamGeometry beam = beamGeometry(design, glassFigures(design, {}));
    EXPECT_EQ(illuminationAt(beam, 0.0).limitedBy, LimitingFace::None);
    EXPECT_EQ(illuminationAt(beam, 12.0).limitedBy, LimitingFace::Diagonal);
}

}  // namespace
}  // namespace lumepath::report
