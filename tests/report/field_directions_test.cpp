// The field is round: the share kept at the stop's edge is the least round
// its circle, the margin the least over every lit ray of the whole field,
// the share kept converged, and the pupils drawn in one orientation. Each
// figure is held against the integration of tests/support/ray_integration,
// which traces its own rays through its own faces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "report/model/exit_pupil.h"
#include "report/model/glass.h"
#include "report/model/illumination.h"
#include "report/model/reflection.h"
#include "report/model/reflection_figures.h"
#include "support/ray_integration.h"

namespace lumepath::report {
namespace {

constexpr double degree = std::numbers::pi / 180.0;

Design designOf(float diameter, float focal, int row, float front, float rear, float thickness,
                float stop, float distance) {
    return {.objectiveDiameter = diameter,
            .objectiveFocalLength = focal,
            .prismType = static_cast<std::int16_t>(row),
            .prismName = "test",
            .frontAperture = front,
            .rearAperture = rear,
            .prismThickness = thickness,
            .fieldStopDiameter = stop,
            .stopDistance = distance};
}

// The Porro pair in BK7 at f/4: 70/280, row 5 (20 mm faces, 88 mm of glass),
// a 17 mm stop 20 mm behind the rear face.
Design fastPorro() {
    return designOf(70.0f, 280.0f, 5, 20.0f, 20.0f, 88.0f, 17.0f, 20.0f);
}

testing::RayBeam rayBeam(const Design& design, const GlassChoice& choice) {
    const GlassFigures glass = glassOptics(design, choice);
    return testing::rayBeamOf(design, glass.index, glass.pathFraction);
}

ReflectionFigures reflectionsOf(const Design& design, const GlassChoice& choice) {
    const GlassFigures glass = glassFigures(design, choice);
    return reflectionFigures(design, glass, illuminationFigures(design, glass));
}

constexpr int rows = 2000;

TEST(StopEdge, PorroIsWorstBetweenTheFolds) {
    const Design design = fastPorro();
    const GlassChoice bk7{GlassKind::Bk7, 0.0f};
    const ReflectionFigures figures = reflectionsOf(design, bk7);
    const testing::RayBeam beam = rayBeam(design, bk7);
    const double edge = design.fieldStopDiameter / 2.0;
    // Round the edge the integration keeps least at 45 degrees: 79.75 %
    // there against 83.45 % along either fold.
    const double between = testing::rayLight(beam, edge, 45.0, rows).kept;
    for (const double direction : {0.0, 15.0, 30.0, 40.0, 50.0, 60.0, 90.0, 180.0}) {
        EXPECT_GT(testing::rayLight(beam, edge, direction, rows).kept, between) << direction;
    }
    EXPECT_NEAR(between, 0.7975, 0.0001);
    EXPECT_NEAR(figures.chosenGlass.edgeDirectionDeg, 45.0, 0.5);
    EXPECT_NEAR(figures.chosenGlass.atStopEdge, between, 0.0001);
    EXPECT_EQ(figures.kept.back(), figures.chosenGlass.atStopEdge);
    // The light delivered there: the same direction's share times the lit
    // part, times four uncoated BK7 surfaces and 88 mm of it.
    const double transmitted =
        std::pow(1.0 - std::pow(0.5168 / 2.5168, 2.0), 4.0) * std::pow(0.9984, 8.8);
    EXPECT_NEAR(figures.chosenGlass.deliveredAtStopEdge,
                between * testing::rayLight(beam, edge, 45.0, rows).lit * transmitted, 0.0002);
    ASSERT_TRUE(figures.bk7.has_value());
    EXPECT_EQ(figures.bk7->atStopEdge, figures.chosenGlass.atStopEdge);
}

// The smallest incidence minus the critical angle over every lit ray: the
// field points on a polar grid over the whole stop, the lit region's outline
// as the arcs of its circles that lie inside all the others.
double marginOverTheField(const testing::RayBeam& beam, double stopRadius) {
    double largestCosine = 0.0;
    const double f = beam.focalLengthMm;
    for (int ring = 0; ring <= 24; ++ring) {
        const double height = stopRadius * ring / 24;
        for (int turn = 0; turn < (ring == 0 ? 1 : 180); ++turn) {
            const double px = height * std::sin(turn * 2.0 * degree);
            const double py = height * std::cos(turn * 2.0 * degree);
            struct Circle {
                double x, y, r;
            };
            std::vector<Circle> circles{{0.0, 0.0, beam.objectiveDiameterMm / 2.0}};
            for (const testing::ApertureAt& aperture : beam.apertures) {
                const double scale = f / aperture.fromStopMm;
                circles.push_back(
                    {px * (1.0 - scale), py * (1.0 - scale), aperture.diameterMm / 2.0 * scale});
            }
            for (const Circle& circle : circles) {
                for (int point = 0; point < 720; ++point) {
                    const double x = circle.x + circle.r * std::cos(point * 0.5 * degree);
                    const double y = circle.y + circle.r * std::sin(point * 0.5 * degree);
                    const bool lit =
                        std::all_of(circles.begin(), circles.end(), [&](const Circle& c) {
                            return std::hypot(x - c.x, y - c.y) <= c.r * (1.0 + 1e-9);
                        });
                    if (!lit) {
                        continue;
                    }
                    const double length =
                        std::sqrt((px - x) * (px - x) + (py - y) * (py - y) + f * f);
                    const double gx = (px - x) / length / beam.index;
                    const double gy = (py - y) / length / beam.index;
                    const double gz = std::sqrt(1.0 - gx * gx - gy * gy);
                    for (const std::array<double, 3>& n : beam.faceNormals) {
                        largestCosine =
                            std::max(largestCosine, std::abs(gx * n[0] + gy * n[1] + gz * n[2]));
                    }
                }
            }
        }
    }
    return (std::acos(largestCosine) - std::asin(1.0 / beam.index)) / degree;
}

struct DesignCase {
    std::string name;
    Design design;
    GlassChoice glass;
};

void PrintTo(const DesignCase& value, std::ostream* out) {
    *out << value.name;
}

class FieldMargin : public ::testing::TestWithParam<DesignCase> {};

TEST_P(FieldMargin, IsTheLeastOverEveryLitRay) {
    const Design& design = GetParam().design;
    const GlassFigures glass = glassFigures(design, GetParam().glass);
    const double expected =
        marginOverTheField(rayBeam(design, GetParam().glass), design.fieldStopDiameter / 2.0);
    EXPECT_NEAR(glass.reflectionMarginDeg, expected, 0.005);
}

INSTANTIATE_TEST_SUITE_P(
    Designs, FieldMargin,
    ::testing::Values(
        // An Amici in BK7, 60/240, row 7 (21 mm, 38.2 mm), a 16 mm stop 20 mm
        // on: 12.84 degrees, where the fold's plane alone gives 13.36.
        DesignCase{"AmiciBk7",
                   designOf(60.0f, 240.0f, 7, 21.0f, 21.0f, 38.2f, 16.0f, 20.0f),
                   {GlassKind::Bk7, 0.0f}},
        DesignCase{"PorroBk7", fastPorro(), {GlassKind::Bk7, 0.0f}},
        DesignCase{"RightAngleBak4",
                   designOf(70.0f, 210.0f, 3, 33.0f, 33.0f, 34.6f, 17.0f, 20.0f),
                   {GlassKind::Bak4, 0.0f}}),
    [](const ::testing::TestParamInfo<DesignCase>& info) { return info.param.name; });

TEST(FieldMargin, AmiciIsTheDiagonalsNotTheFolds) {
    const Design design = designOf(60.0f, 240.0f, 7, 21.0f, 21.0f, 38.2f, 16.0f, 20.0f);
    EXPECT_NEAR(glassFigures(design, {GlassKind::Bk7, 0.0f}).reflectionMarginDeg, 12.84, 0.005);
}

// The share kept on axis and at the edge (the least round it) within a
// hundredth of a percentage point of the converged integration.
class ConvergedShare : public ::testing::TestWithParam<DesignCase> {};

TEST_P(ConvergedShare, AgreesToAHundredthOfAPercentPoint) {
    const Design& design = GetParam().design;
    const ReflectionFigures figures = reflectionsOf(design, GetParam().glass);
    const testing::RayBeam beam = rayBeam(design, GetParam().glass);
    EXPECT_NEAR(figures.chosenGlass.onAxis, testing::rayLight(beam, 0.0, 0.0, rows).kept, 0.0001);
    EXPECT_NEAR(figures.chosenGlass.atStopEdge,
                testing::rayLight(beam, design.fieldStopDiameter / 2.0,
                                  figures.chosenGlass.edgeDirectionDeg, rows)
                    .kept,
                0.0001);
}

INSTANTIATE_TEST_SUITE_P(
    Designs, ConvergedShare,
    ::testing::Values(
        // The f/4 Porro in the program's glass: 77.337 % on axis.
        DesignCase{"PorroProgramRule", fastPorro(), {}},
        DesignCase{"RightAngleBak4",
                   designOf(70.0f, 210.0f, 3, 33.0f, 33.0f, 34.6f, 17.0f, 20.0f),
                   {GlassKind::Bak4, 0.0f}},
        DesignCase{"RightAngleBk7",
                   designOf(70.0f, 210.0f, 3, 33.0f, 33.0f, 34.6f, 17.0f, 20.0f),
                   {GlassKind::Bk7, 0.0f}},
        DesignCase{"SlowerPorroBk7",
                   designOf(80.0f, 300.0f, 5, 20.0f, 20.0f, 88.0f, 20.0f, 30.0f),
                   {GlassKind::Bk7, 0.0f}}),
    [](const ::testing::TestParamInfo<DesignCase>& info) { return info.param.name; });

// Every cell of both pupils keeps what the ray from its own place on the
// objective keeps, found from the cell's position in the objective's frame:
// a pupil turned over would put the leaking cells where rays do not leak.
TEST(Pupils, CellsSitWhereTheirRaysComeFrom) {
    const Design design = designOf(70.0f, 210.0f, 3, 33.0f, 33.0f, 34.6f, 17.0f, 20.0f);
    const GlassChoice bk7{GlassKind::Bk7, 0.0f};
    const GlassFigures glass = glassFigures(design, bk7);
    const ReflectionFigures reflections =
        reflectionFigures(design, glass, illuminationFigures(design, glass));
    const ExitPupilFigures pupils =
        exitPupilFigures(design, glass, {}, reflections.chosenGlass.edgeDirectionDeg);
    const testing::RayBeam beam = rayBeam(design, bk7);
    const double edge = design.fieldStopDiameter / 2.0;
    struct Seen {
        const PupilShading& shading;
        double height;
    };
    for (const Seen& seen : {Seen{pupils.onAxis, 0.0}, Seen{pupils.edge, edge}}) {
        const double direction =
            seen.height == 0.0 ? 0.0 : reflections.chosenGlass.edgeDirectionDeg;
        // The lit region's middle along the field point's direction.
        double low = -beam.objectiveDiameterMm / 2.0;
        double high = beam.objectiveDiameterMm / 2.0;
        for (const testing::ApertureAt& aperture : beam.apertures) {
            const double scale = beam.focalLengthMm / aperture.fromStopMm;
            low = std::max(low, seen.height * (1.0 - scale) - aperture.diameterMm / 2.0 * scale);
            high = std::min(high, seen.height * (1.0 - scale) + aperture.diameterMm / 2.0 * scale);
        }
        const double middle = 0.5 * (low + high);
        const double px = seen.height * std::sin(direction * degree);
        const double py = seen.height * std::cos(direction * degree);
        int leaking = 0;
        ASSERT_FALSE(seen.shading.cells.empty());
        for (const PupilCell& cell : seen.shading.cells) {
            const double x = middle * std::sin(direction * degree) + cell.xMm;
            const double y = middle * std::cos(direction * degree) + cell.yMm;
            const double length = std::sqrt((px - x) * (px - x) + (py - y) * (py - y) +
                                            beam.focalLengthMm * beam.focalLengthMm);
            const double gy = (py - y) / length / beam.index;
            const double gz =
                std::sqrt(1.0 - gy * gy -
                          ((px - x) / length / beam.index) * ((px - x) / length / beam.index));
            const double cosine = std::abs((gz - gy) * std::sqrt(0.5));
            const bool leaks = cosine > std::sqrt(1.0 - 1.0 / (beam.index * beam.index));
            EXPECT_EQ(cell.kept < 1.0f, leaks) << cell.xMm << ", " << cell.yMm;
            leaking += leaks ? 1 : 0;
        }
        // Light leaks in both: the check is not of pupils that keep it all.
        EXPECT_GT(leaking, 0);
    }
}

}  // namespace
}  // namespace lumepath::report
