// The region mean's quadrature against closed forms, whatever it is told
// about the stretches of its lines.
#include <gtest/gtest.h>

#include <numbers>

#include "report/model/lit_region.h"

namespace lumepath::report {
namespace {

// A disc of radius 2 centred 1 mm up the line: the mean of x^4 over it is
// r^4 / 8 = 2 and that of y^2 is c^2 + r^2 / 4 = 2. Over its lower half
// y = c + s with s's mean -4r / (3 pi) and s^2's r^2 / 4 again, so y^2's
// mean is 1 - 16 / (3 pi) + 1 there.
constexpr double radius = 2.0;
constexpr double centre = 1.0;

LitRegion disc() {
    const Disc one{centre, radius};
    return {{one, one, one}, centre - radius, centre + radius};
}

double sample(double x, double y) {
    return x * x * x * x + y * y;
}

TEST(RegionMean, EveryAnswerAboutAStretchGivesTheClosedForm) {
    const double lowerHalf = 2.0 + 2.0 - 16.0 / (3.0 * std::numbers::pi);
    const struct {
        const char* name;
        Stretch upper;  // the answer for the lines above the centre
        Stretch lower;
        double mean;
    } cases[] = {
        {"smooth", Stretch::Smooth, Stretch::Smooth, 4.0},
        {"bends", Stretch::Bends, Stretch::Bends, 4.0},
        {"smooth and bends", Stretch::Smooth, Stretch::Bends, 4.0},
        // The upper half taken as 1 without being asked, the lower as it is.
        {"one above", Stretch::One, Stretch::Smooth, 0.5 * 1.0 + 0.5 * lowerHalf},
        {"one above, bends below", Stretch::One, Stretch::Bends, 0.5 * 1.0 + 0.5 * lowerHalf},
    };
    for (const auto& given : cases) {
        int askedAboveCentre = 0;
        const double mean = symmetricRegionMean(
            disc(),
            [&](double x, double y) {
                askedAboveCentre += y > centre ? 1 : 0;
                return sample(x, y);
            },
            [&](double y, double, double) { return y > centre ? given.upper : given.lower; });
        EXPECT_NEAR(mean, given.mean, 1e-12) << given.name;
        if (given.upper == Stretch::One) {
            EXPECT_EQ(askedAboveCentre, 0) << given.name;
        }
    }
}

}  // namespace
}  // namespace lumepath::report
