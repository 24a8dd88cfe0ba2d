// The prism's reflections: Fresnel's reflectance at angles worked by hand,
// each kind's faces met by the axial ray, the direction of a ray inside the
// glass, a slow cone that reflects totally, and the share kept across a lit
// region against a dense grid count of its own.
#include "report/model/reflection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "report/model/glass.h"
#include "report/model/illumination.h"
#include "report/model/reflection_figures.h"
#include "report/model/transmission.h"
#include "support/grid_count.h"
#include "tools/sample_designs.h"

namespace lumepath::report {
namespace {

constexpr double degree = std::numbers::pi / 180.0;

struct FresnelCase {
    std::string name;
    double index;
    double incidenceDeg;
    double reflectance;
};

void PrintTo(const FresnelCase& value, std::ostream* out) {
    *out << value.name;
}

class Fresnel : public ::testing::TestWithParam<FresnelCase> {};

TEST_P(Fresnel, ReflectsWhatTheClosedFormSays) {
    const FresnelCase& expected = GetParam();
    EXPECT_NEAR(faceReflectance(expected.index, std::cos(expected.incidenceDeg * degree)),
                expected.reflectance, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    GlassToAir, Fresnel,
    ::testing::Values(
        // Normal incidence: ((n - 1) / (n + 1))^2.
        FresnelCase{"NormalCrown", 1.5, 0.0, 0.04},                   // (0.5 / 2.5)^2
        FresnelCase{"NormalBk7", 1.5168, 0.0, 0.042164562594545816},  // (0.5168 / 2.5168)^2
        // n 1.5 at 30 degrees: sin t = 0.75, cos t = 0.661438; rs = (1.299038 -
        // 0.661438) / (1.299038 + 0.661438) = 0.325227, rp = (0.866025 -
        // 0.992157) / (0.866025 + 0.992157) = -0.067879: (0.105773 + 0.004608) / 2.
        FresnelCase{"Oblique", 1.5, 30.0, 0.05519016729537591},
        // At the glass-to-air Brewster angle atan(1 / n) rp vanishes and rs =
        // (n^2 - 1) / (n^2 + 1) = 1.25 / 3.25: R = 0.384615^2 / 2.
        FresnelCase{"Brewster", 1.5, std::atan(1.0 / 1.5) / degree, 0.07396449704142012},
        // From the critical angle asin(1 / 1.5) = 41.81 degrees on, all of it.
        FresnelCase{"AtCritical", 1.5, std::asin(1.0 / 1.5) / degree + 1e-9, 1.0},
        FresnelCase{"BeyondCritical", 1.5, 45.0, 1.0}),
    [](const ::testing::TestParamInfo<FresnelCase>& info) { return info.param.name; });

struct KindCase {
    std::string name;
    int row;
    PrismKind kind;
    std::vector<double> axialCosines;  // of the incidences the axial ray meets
    double axialIncidenceDeg;
};

void PrintTo(const KindCase& value, std::ostream* out) {
    *out << value.name;
}

class Kinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(Kinds, RowGivesKindAndItsFacesMeetTheAxialRay) {
    const KindCase& expected = GetParam();
    Design design = lumepath::samples::smallPrismRefractor();
    design.prismType = static_cast<std::int16_t>(expected.row);
    EXPECT_EQ(prismKind(design), expected.kind);
    const FaceCosines cosines = incidenceCosines(expected.kind, {0.0, 0.0, 1.0});
    ASSERT_EQ(cosines.all().size(), expected.axialCosines.size());
    for (std::size_t face = 0; face < cosines.count; ++face) {
        EXPECT_NEAR(cosines.values[face], expected.axialCosines[face], 1e-12) << "face " << face;
    }
    EXPECT_EQ(axialIncidenceDeg(expected.kind), expected.axialIncidenceDeg);
}

constexpr double cos45 = std::numbers::sqrt2 / 2.0;

INSTANTIATE_TEST_SUITE_P(
    Catalogue, Kinds,
    ::testing::Values(
        KindCase{"BelowTheRows", -2, PrismKind::RightAngle, {cos45}, 45.0},
        KindCase{"RightAngleFirst", 1, PrismKind::RightAngle, {cos45}, 45.0},
        KindCase{"RightAngleLast", 4, PrismKind::RightAngle, {cos45}, 45.0},
        KindCase{"Porro", 5, PrismKind::PorroPair, {cos45, cos45, cos45, cos45}, 45.0},
        KindCase{"BigPorro", 6, PrismKind::PorroPair, {cos45, cos45, cos45, cos45}, 45.0},
        // The roof faces meet the axial ray at 60 degrees: cos = 1/2.
        KindCase{"Amici", 7, PrismKind::AmiciRoof, {0.5, 0.5}, 60.0},
        KindCase{"BigAmici", 8, PrismKind::AmiciRoof, {0.5, 0.5}, 60.0},
        KindCase{"Mirror", 9, PrismKind::Mirror, {}, 45.0},
        KindCase{"BeyondTheRows", 20, PrismKind::Mirror, {}, 45.0}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return info.param.name; });

TEST(RayInGlass, BendsTowardsTheAxisAndMeetsTheFaceAtFortyFiveLessItsSlope) {
    // From the objective's rim at y = +30 to the field point at -13.5, 350 mm
    // on: atan(43.5 / 350) = 7.0847 degrees in air, asin(sin 7.0847 / 1.5168)
    // = 4.6641 in BK7, so d = (0, -0.0813138, 0.9966885). Tilted away from
    // +y it meets the right-angle face at 45 - 4.6641 = 40.3359 degrees.
    const GlassDirection direction = directionInGlass(0.0, 30.0, -13.5, 350.0, 1.5168);
    EXPECT_NEAR(direction.x, 0.0, 1e-12);
    EXPECT_NEAR(direction.y, -0.08131380337906617, 1e-9);
    EXPECT_NEAR(direction.z, 0.9966885498389306, 1e-9);
    EXPECT_NEAR(incidenceCosines(PrismKind::RightAngle, direction).values[0],
                std::cos((45.0 - 4.664087184649092) * degree), 1e-9);
}

// The f/8 example (D 50, F 400) on axis: its cone's rim is atan(25 / 400)
// = 3.5763 degrees in air, asin(sin 3.5763 / 1.49925) = 2.3846 in the
// program-rule glass, whose critical angle is asin(0.667) = 41.8359. The
// rim meets a 45 degree face at least at 45 - 2.3846 and the Amici's roof
// at least at 60 - 2.3846 (the cone's rim tilted towards the roof's normal,
// where d . m = cos(60 - slope)), so every ray reflects totally.
struct SlowConeCase {
    std::string name;
    PrismKind kind;
    double marginDeg;
};

void PrintTo(const SlowConeCase& value, std::ostream* out) {
    *out << value.name;
}

class SlowCone : public ::testing::TestWithParam<SlowConeCase> {};

TEST_P(SlowCone, OnAxisReflectsEverything) {
    const Design design = lumepath::samples::f8PrismRefractor();
    const GlassFigures glass = glassFigures(design, {});
    const BeamGeometry beam = beamGeometry(design, glass);
    EXPECT_EQ(keptAt(beam, GetParam().kind, glass.index, 0.0), 1.0);
    EXPECT_NEAR(smallestMarginDeg(beam, GetParam().kind, glass.index, 0.0), GetParam().marginDeg,
                1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    F8Example, SlowCone,
    ::testing::Values(SlowConeCase{"RightAngle", PrismKind::RightAngle, 0.7795018518046319},
                      SlowConeCase{"Porro", PrismKind::PorroPair, 0.7795018518046319},
                      SlowConeCase{"Amici", PrismKind::AmiciRoof, 15.779501851804632}),
    [](const ::testing::TestParamInfo<SlowConeCase>& info) { return info.param.name; });

struct GridCase {
    std::string name;
    Design design;
    GlassChoice glass;
    double heightMm;
};

void PrintTo(const GridCase& value, std::ostream* out) {
    *out << value.name;
}

class KeptAgainstGrid : public ::testing::TestWithParam<GridCase> {};

TEST_P(KeptAgainstGrid, AgreesToATenthOfAPercentPoint) {
    const GridCase& given = GetParam();
    const GlassFigures glass = glassFigures(given.design, given.glass);
    const BeamGeometry beam = beamGeometry(given.design, glass);
    const PrismKind kind = prismKind(given.design);
    const double counted =
        testing::gridCount(given.design, glass.index, kind, given.heightMm, 1200).kept;
    // The grid counts the two sides along the first fold.
    EXPECT_NEAR(std::min(keptOnSide(beam, kind, glass.index, given.heightMm),
                         keptOnSide(beam, kind, glass.index, -given.heightMm)),
                counted, 0.001);
    // Where rays leak, what is kept is well away from all of it, so the
    // agreement is not that of two figures near 1.
    if (given.glass.kind == GlassKind::Bk7) {
        EXPECT_LT(counted, 0.97);
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, KeptAgainstGrid,
                         ::testing::Values(
                             // f/3.75 with BK7: the Porro pair's four faces let the steep rays out.
                             GridCase{"FastPorroBk7AtEdge",
                                      lumepath::samples::vignettingPorroRefractor(),
                                      {GlassKind::Bk7, 0.0f},
                                      10.0},
                             GridCase{"FastPorroBk7OnAxis",
                                      lumepath::samples::vignettingPorroRefractor(),
                                      {GlassKind::Bk7, 0.0f},
                                      0.0},
                             GridCase{"FastPorroBak4AtEdge",
                                      lumepath::samples::vignettingPorroRefractor(),
                                      {GlassKind::Bak4, 0.0f},
                                      10.0},
                             // The right-angle prism folds asymmetrically: the worse side counts.
                             GridCase{"RightAngleBk7AtEdge",
                                      lumepath::samples::smallPrismRefractor(),
                                      {GlassKind::Bk7, 0.0f},
                                      13.5}),
                         [](const ::testing::TestParamInfo<GridCase>& info) {
                             return info.param.name;
                         });

// BK7 and BaK4 beside the glass in use (here the program's rule): what each
// keeps on axis and at the stop's edge, and what it delivers there (the
// share kept times the share of the objective lit), against the grid count
// in that glass.
struct SideBySideCase {
    std::string name;
    Design design;
};

void PrintTo(const SideBySideCase& value, std::ostream* out) {
    *out << value.name;
}

class BesideTheGlassInUse : public ::testing::TestWithParam<SideBySideCase> {};

TEST_P(BesideTheGlassInUse, KeepsAndDeliversWhatTheGridCounts) {
    const Design& design = GetParam().design;
    const GlassFigures inUse = glassFigures(design, {});
    const ReflectionFigures figures =
        reflectionFigures(design, inUse, illuminationFigures(design, inUse));
    const double edgeMm = design.fieldStopDiameter / 2.0;
    for (const auto& [index, kept] :
         {std::pair{bk7Index, figures.bk7}, std::pair{bak4Index, figures.bak4}}) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(kept.has_value());
        const testing::GridCount axis = testing::gridCount(design, index, figures.kind, 0.0, 800);
        const testing::GridCount edge =
            testing::gridCount(design, index, figures.kind, edgeMm, 800);
        EXPECT_NEAR(kept->onAxis, axis.kept, 0.001);
        // The edge is the least round the stop, never more than the grid's
        // two sides along the first fold; the lit share is the same all round.
        EXPECT_LE(kept->atStopEdge, edge.kept + 0.001);
        // Times what the uncoated surfaces and the glass path let through.
        const double reflected = std::pow((index - 1.0) / (index + 1.0), 2.0);
        const double transmitted = std::pow(1.0 - reflected, airGlassSurfaces(figures.kind)) *
                                   std::pow(0.9984, design.prismThickness / 10.0);
        EXPECT_NEAR(kept->deliveredOnAxis, axis.kept * axis.lit * transmitted, 0.002);
        EXPECT_NEAR(kept->deliveredAtStopEdge, kept->atStopEdge * edge.lit * transmitted, 0.002);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, BesideTheGlassInUse,
    ::testing::Values(
        // f/3.75, its edge half lit: delivered well below kept.
        SideBySideCase{"VignettingPorro", lumepath::samples::vignettingPorroRefractor()},
        // Fully lit to the edge: delivered is kept.
        SideBySideCase{"RightAngle", lumepath::samples::smallPrismRefractor()}),
    [](const ::testing::TestParamInfo<SideBySideCase>& info) { return info.param.name; });

}  // namespace
}  // namespace lumepath::report
