// The common area of discs on one line against areas worked by hand and,
// where three discs all cut, against a fine grid count.
#include "report/model/disc_overlap.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace lumepath::report {
namespace {

constexpr double pi = std::numbers::pi;
// Two unit discs one radius apart: 2 acos(1/2) - sqrt(3)/2.
constexpr double unitLensAtOne = 1.228369698608757;

struct OverlapCase {
    std::string name;
    std::vector<Disc> discs;
    double area;
};

void PrintTo(const OverlapCase& value, std::ostream* out) {
    *out << value.name;
}

class TwoDiscs : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(TwoDiscs, CommonAreaMatchesHandValue) {
    EXPECT_NEAR(commonArea(GetParam().discs), GetParam().area, 1e-12);
}

TEST_P(TwoDiscs, LensFormulaMatchesHandValue) {
    const std::vector<Disc>& discs = GetParam().discs;
    EXPECT_NEAR(lensArea(discs[0], discs[1]), GetParam().area, 1e-12);
}

const auto caseName = [](const ::testing::TestParamInfo<OverlapCase>& info) {
    return info.param.name;
};

INSTANTIATE_TEST_SUITE_P(
    HandCases, TwoDiscs,
    ::testing::Values(OverlapCase{"Apart", {{0.0, 1.0}, {2.5, 1.0}}, 0.0},
                      OverlapCase{"Touching", {{0.0, 1.0}, {2.0, 1.0}}, 0.0},
                      OverlapCase{"SmallInsideLarge", {{0.0, 3.0}, {0.5, 1.0}}, pi},
                      OverlapCase{"Concentric", {{1.0, 2.0}, {1.0, 0.5}}, pi * 0.25},
                      OverlapCase{"UnitLens", {{0.0, 1.0}, {1.0, 1.0}}, unitLensAtOne},
                      OverlapCase{
                          "UnitLensFarFromOrigin", {{100.0, 1.0}, {101.0, 1.0}}, unitLensAtOne},
                      OverlapCase{"ZeroRadius", {{0.0, 1.0}, {0.0, 0.0}}, 0.0}),
    caseName);

class ThreeDiscs : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(ThreeDiscs, CommonAreaMatchesHandValue) {
    EXPECT_NEAR(commonArea(GetParam().discs), GetParam().area, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    HandCases, ThreeDiscs,
    ::testing::Values(
        // The lens of the outer two lies inside the middle disc: its tips
        // are sqrt(3)/2 from the middle centre.
        OverlapCase{"MiddleDiscHoldsLens", {{-0.5, 1.0}, {0.0, 1.0}, {0.5, 1.0}}, unitLensAtOne},
        OverlapCase{"LargeDiscHoldsLens", {{0.0, 10.0}, {-0.5, 1.0}, {0.5, 1.0}}, unitLensAtOne},
        OverlapCase{"OuterDiscsOnlyTouch", {{-1.0, 1.0}, {0.0, 1.0}, {1.0, 1.0}}, 0.0}),
    caseName);

// Counts the cells of a fine grid whose centres lie in every disc.
double gridArea(const std::vector<Disc>& discs, double left, double right, double halfHeight,
                int cells) {
    const double width = (right - left) / cells;
    const double height = 2.0 * halfHeight / cells;
    long inside = 0;
    for (int i = 0; i < cells; ++i) {
        const double cellX = left + (i + 0.5) * width;
        for (int j = 0; j < cells; ++j) {
            const double cellY = -halfHeight + (j + 0.5) * height;
            bool inAll = true;
            for (const Disc& disc : discs) {
                inAll = inAll && (cellX - disc.centre) * (cellX - disc.centre) + cellY * cellY <=
                                     disc.radius * disc.radius;
            }
            inside += inAll ? 1 : 0;
        }
    }
    return inside * width * height;
}

// The objective and two projected faces, each cutting the other two: the
// shape the illumination meets off axis with both faces limiting.
TEST(ThreeDiscs, AllCuttingMatchGridCount) {
    const std::vector<Disc> discs{{0.0, 40.0}, {-23.0, 33.8}, {-90.0, 100.0}};
    const double exact = commonArea(discs);
    const double grid = gridArea(discs, -40.0, 10.0, 40.0, 3000);
    EXPECT_NEAR(exact / grid, 1.0, 1e-4);
    // And it is less than either pair alone, so the third disc does cut.
    EXPECT_LT(exact, lensArea(discs[0], discs[1]) - 1.0);
    EXPECT_LT(exact, lensArea(discs[0], discs[2]) - 1.0);
}

}  // namespace
}  // namespace lumepath::report
