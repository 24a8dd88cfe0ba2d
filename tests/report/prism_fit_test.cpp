// The prism that fits: the smallest face for full light at the stop's edge
// against its closed form, for a partial share against a bisection over the
// illumination of its own, the catalogue row chosen, and the widest stop.
#include "report/model/prism_fit.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "report/model/glass.h"
#include "report/model/illumination.h"
#include "support/ray_integration.h"
#include "tools/sample_designs.h"

namespace lumepath::report {
namespace {

struct FitCase {
    std::string name;
    Design design;
    GlassChoice glass;
    double percent;
    std::optional<double> apertureMm;  // closed form; none: found by the bisection below
    std::optional<int> row;
    std::optional<int> rowNotReaching;  // a row of the kind that does not reach
    std::optional<double> widestStopMm;
};

void PrintTo(const FitCase& value, std::ostream* out) {
    *out << value.name;
}

Design withFace(const Design& design, double apertureMm) {
    Design changed = design;
    const double glassPerFace = design.prismThickness / design.frontAperture;
    changed.frontAperture = static_cast<float>(apertureMm);
    changed.rearAperture = changed.frontAperture;
    changed.prismThickness = static_cast<float>(glassPerFace * changed.frontAperture);
    return changed;
}

double edgeFraction(const Design& design, const GlassChoice& glass) {
    const BeamGeometry beam = beamGeometry(design, glassFigures(design, glass));
    return illuminationAt(beam, design.fieldStopDiameter / 2.0).fraction;
}

// The face where the stop's edge gets the share, halving [0, 200 mm]: a
// 200 mm face lights these designs' stops fully.
double bisectedFace(const Design& design, const GlassChoice& glass, double level) {
    double dim = 0.0;
    double lit = 200.0;
    while (lit - dim > 1e-4) {
        const double middle = 0.5 * (dim + lit);
        (edgeFraction(withFace(design, middle), glass) >= level ? lit : dim) = middle;
    }
    return lit;
}

class Fit : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fit, FindsTheSmallestFaceAndRow) {
    const FitCase& given = GetParam();
    const PrismFit fit = prismFit(given.design, given.glass, given.percent);
    ASSERT_TRUE(fit.face.has_value());
    const double expected =
        given.apertureMm.value_or(bisectedFace(given.design, given.glass, given.percent / 100.0));
    EXPECT_NEAR(fit.face->apertureMm, expected, 0.05);
    EXPECT_NEAR(fit.face->thicknessMm,
                given.design.prismThickness / given.design.frontAperture * fit.face->apertureMm,
                1e-4);
    const GlassFigures fitted =
        glassFigures(withFace(given.design, fit.face->apertureMm), given.glass);
    EXPECT_NEAR(fit.face->objectiveDistance, fitted.objectiveDistance, 1e-3);

    ASSERT_EQ(fit.row.has_value(), given.row.has_value());
    if (given.row) {
        EXPECT_EQ(fit.row->row, *given.row);
    }
    if (given.rowNotReaching) {
        EXPECT_LT(edgeFraction(withCatalogueRow(given.design, *given.rowNotReaching), given.glass),
                  given.percent / 100.0);
    }
    if (given.widestStopMm) {
        EXPECT_NEAR(fit.widestStopMm, *given.widestStopMm, 0.01);
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, Fit,
                         ::testing::Values(
                             // Full light where the projected face holds the objective:
                             // a F / z >= D + 2h (F / z - 1), a >= 2h (1 - z / F) + D z / F.
                             // The diagonal (z 62.25, D 80, F 400, 2h 20.5): 20.5 * 0.844375 +
                             // 80 * 0.155625 = 29.760 mm, so row 10 (33 mm) and not row 9 (28).
                             // Its own 38.6 mm lights (38.6 * 400 - 80 * 62.25) / 337.75 = 30.969.
                             FitCase{"MirrorFullLight",
                                     lumepath::samples::diagonalRefractor(),
                                     {},
                                     100.0,
                                     29.75969,
                                     10,
                                     9,
                                     30.96965},
                             // The small prism (D 60, F 350, 2h 27, L 40, T / a = 34.6 / 33):
                             // the rear face needs 27 * (1 - 40/350) + 60 * 40/350 = 30.771; the
                             // front face, at z = 40 + 0.667 * 1.048485 a, needs a = 27 + 33 z /
                             // 350, a = 30.771429 / (1 - 0.0659377) = 32.944. Row 3 (33 mm) fits,
                             // row 2 (24.5) is below even the rear face's need. Its own prism
                             // lights (33 * 350 - 60 * 63.0782) / (350 - 63.0782) = 27.064 mm.
                             FitCase{"PrismFullLight",
                                     lumepath::samples::smallPrismRefractor(),
                                     {},
                                     100.0,
                                     32.94366,
                                     3,
                                     2,
                                     27.06386},
                             // Partial shares: the edge of the bisection above. The Porro's own
                             // prism leaves even the centre (67.6 / 80)^2 = 71.4 %, no stop at
                             // all, and its bigger row 6 does not reach 75 % either.
                             FitCase{"PorroThreeQuarters",
                                     lumepath::samples::vignettingPorroRefractor(),
                                     {},
                                     75.0,
                                     std::nullopt,
                                     std::nullopt,
                                     6,
                                     0.0},
                             FitCase{"PrismBk7Ninety",
                                     lumepath::samples::smallPrismRefractor(),
                                     {GlassKind::Bk7, 0.0f},
                                     90.0,
                                     std::nullopt,
                                     3,
                                     2,
                                     std::nullopt}),
                         [](const ::testing::TestParamInfo<FitCase>& info) {
                             return info.param.name;
                         });

// The fit holds its answers to the main program's placement limits.
Design limitsDesign(float diameter, float focal, int row, float face, float thickness, float stop,
                    float distance) {
    return {.objectiveDiameter = diameter,
            .objectiveFocalLength = focal,
            .prismType = static_cast<std::int16_t>(row),
            .prismName = "test",
            .frontAperture = face,
            .rearAperture = face,
            .prismThickness = thickness,
            .fieldStopDiameter = stop,
            .stopDistance = distance};
}

// The edge light of a design in the program's glass, by the integration
// written apart.
double edgeLight(const Design& design) {
    return testing::rayLight(
               testing::rayBeamOf(design, 1.0 / (1.0 - glassPathFraction), glassPathFraction),
               design.fieldStopDiameter / 2.0, 0.0, 1500)
        .lit;
}

// 80/240 with the small Porro (4.4 mm of glass per mm of face), a 24 mm stop
// 20 mm on, asked for 90 %: the objective stands 240 - 20 - 0.667 * 4.4 a
// from the prism, so no face wider than 220 / 2.9348 = 74.96 mm stays behind
// it, and even that face gives the stop's edge less than 90 %.
TEST(FitWithinLimits, NoPrismFaceReachingPastTheObjective) {
    const Design design = limitsDesign(80.0f, 240.0f, 5, 20.0f, 88.0f, 24.0f, 20.0f);
    const double widest = 220.0 / (4.4 * (1.0 - glassPathFraction));
    EXPECT_LT(edgeLight(withFace(design, widest)), 0.9);
    const PrismFit fit = prismFit(design, {}, 90.0);
    EXPECT_FALSE(fit.face.has_value());
    EXPECT_NE(fit.noFaceReason.find("past the objective"), std::string::npos) << fit.noFaceReason;
}

// A 100/400 mirror, a 60 mm stop 30 mm on, asked for all the light: at the
// edge (h 30) the diagonal's disc a/2 * 400/30 must hold the objective's,
// whose centre it sees 30 * (400/30 - 1) = 370 mm off: a >= 2 * 420 * 30 /
// 400 = 63 mm, whose half axis 31.5 mm is more than the 30 mm to the stop.
TEST(FitWithinLimits, NoDiagonalNearerTheStopThanHalfItsAxis) {
    const Design design = limitsDesign(100.0f, 400.0f, 11, 38.6f, 0.0f, 60.0f, 30.0f);
    const PrismFit fit = prismFit(design, {}, 100.0);
    EXPECT_FALSE(fit.face.has_value());
    EXPECT_NE(fit.noFaceReason.find("63.00 mm"), std::string::npos) << fit.noFaceReason;
    EXPECT_NE(fit.noFaceReason.find("from the field stop"), std::string::npos);
    // Rows 14 and 15 (66 and 78.7 mm) reach it but stand as near: none fits.
    EXPECT_FALSE(fit.row.has_value());
}

// 40/90 with the small Porro, a 17 mm stop 20 mm on, asked for 33 %: row 5
// gives the edge less, and row 6 (24.5 mm, 110 mm of glass) puts the
// objective 90 - 20 - 0.667 * 110 = -3.37 mm away, past it: no row fits.
TEST(FitWithinLimits, CatalogueRowOnlyAmongThoseThatFit) {
    const Design design = limitsDesign(40.0f, 90.0f, 5, 20.0f, 88.0f, 17.0f, 20.0f);
    EXPECT_LT(edgeLight(design), 0.33);
    EXPECT_LT(90.0 - 20.0 - 110.0 * (1.0 - glassPathFraction), 0.0);
    const PrismFit fit = prismFit(design, {}, 33.0);
    EXPECT_FALSE(fit.row.has_value());
    // The face itself still fits: 20.37 mm with its 89.6 mm of glass stands
    // 90 - 20 - 0.667 * 89.6 = 10.2 mm behind the objective.
    ASSERT_TRUE(fit.face.has_value());
    EXPECT_GT(fit.face->objectiveDistance, 0.0f);
}

}  // namespace
}  // namespace lumepath::report
