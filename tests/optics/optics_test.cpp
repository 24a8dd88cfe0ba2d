// The derived quantities of a few designs against values worked out with a
// calculator, the order in which a failing formula stops the calculation, and
// the scale of the end-on view.
#include "optics/optics.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/program_failure.h"
#include "tools/sample_designs.h"

namespace lumepath {
namespace {

using samples::f8PrismRefractor;
using samples::vignettingPorroRefractor;

// f8PrismRefractor with one of its lengths changed.
Design f8PrismRefractorWith(float Design::*length, float value) {
    Design design = f8PrismRefractor();
    design.*length = value;
    return design;
}

// A quantity and the value it should show when written with as many digits
// as `printed` has; the tolerance is half a unit of its last digit.
struct PrintedValue {
    std::string_view name;
    float actual;
    std::string_view printed;
};

void expectPrinted(const std::vector<PrintedValue>& values) {
    for (const PrintedValue& value : values) {
        SCOPED_TRACE(std::string(value.name));
        const std::string printed(value.printed);
        const std::size_t point = printed.find('.');
        const int decimals = point == std::string::npos ? 0 : int(printed.size() - point - 1);
        EXPECT_NEAR(value.actual, std::stod(printed), 0.5 * std::pow(10.0, -decimals));
    }
}

TEST(OpticalQuantities, F8PrismRefractorGivesTheseValues) {
    DerivedQuantities derived;
    computeOpticalQuantities(f8PrismRefractor(), derived);

    EXPECT_EQ(derived.focalRatio, 8.0f);
    expectPrinted({
        {"fieldOfView", derived.fieldOfView, "2.86419"},
        {"focusPathLength", derived.focusPathLength, "411.522"},
        {"objectiveDistance", derived.objectiveDistance, "346.922"},
        {"reducedFrontDistance", derived.reducedFrontDistance, "53.0782"},
        {"frontApertureAngle", derived.frontApertureAngle, "0.301392"},
        {"coneAngle", derived.coneAngle, "0.0624188"},
        {"rearApertureAngle", derived.rearApertureAngle, "0.502843"},
    });
    EXPECT_FALSE(apertureLimited(derived));

    computeEndOnView(derived, fieldEdgeView);
    EXPECT_EQ(derived.largestAngle, derived.rearApertureAngle);
    EXPECT_EQ(derived.rearCircleRadius, 100.0f);
    expectPrinted({
        {"frontCircleRadius", derived.frontCircleRadius, "59.9376"},
        {"coneCircleRadius", derived.coneCircleRadius, "12.4132"},
        {"rearCircleOffset", derived.rearCircleOffset, "59.4787"},
        {"frontCircleOffset", derived.frontCircleOffset, "32.2108"},
    });

    // Switching back to the axial view must clear the offsets, not keep them.
    computeEndOnView(derived, axialView);
    EXPECT_EQ(derived.rearCircleOffset, 0.0f);
    EXPECT_EQ(derived.frontCircleOffset, 0.0f);
    EXPECT_EQ(derived.rearCircleRadius, 100.0f);
}

TEST(OpticalQuantities, NarrowPrismLimitsTheAperture) {
    DerivedQuantities derived;
    computeOpticalQuantities(vignettingPorroRefractor(), derived);

    expectPrinted({
        {"reducedFrontDistance", derived.reducedFrontDistance, "88.6960"},
        {"frontApertureAngle", derived.frontApertureAngle, "0.112271"},
        {"coneAngle", derived.coneAngle, "0.132552"},
        {"effectiveAperture", derived.effectiveAperture, "67.6468"},
    });
    EXPECT_TRUE(apertureLimited(derived));
}

TEST(OpticalQuantities, DiagonalMirrorHasNoGlassAndMatchingApertures) {
    DerivedQuantities derived;
    const Design diagonal{.objectiveDiameter = 50.0f,
                          .objectiveFocalLength = 400.0f,
                          .prismType = 9,
                          .prismName = "30 mm diagonal",
                          .frontAperture = 30.0f,
                          .rearAperture = 30.0f,
                          .fieldStopDiameter = 20.0f,
                          .stopDistance = 100.0f};
    computeOpticalQuantities(diagonal, derived);
    computeEndOnView(derived, fieldEdgeView);

    EXPECT_EQ(derived.focusPathLength, diagonal.objectiveFocalLength);
    EXPECT_EQ(derived.frontFaceDistance, diagonal.stopDistance);
    EXPECT_EQ(derived.reducedFrontDistance, diagonal.stopDistance);
    EXPECT_EQ(derived.frontChiefHeight, derived.rearChiefHeight);
    EXPECT_EQ(derived.frontOffsetAngle, derived.rearOffsetAngle);
    EXPECT_EQ(derived.frontApertureAngle, derived.rearApertureAngle);
    EXPECT_EQ(derived.frontCircleRadius, derived.rearCircleRadius);
    EXPECT_EQ(derived.frontCircleOffset, derived.rearCircleOffset);
    EXPECT_NE(derived.rearCircleOffset, 0.0f);
}

TEST(OpticalQuantities, ConeEqualToFrontApertureIsNotLimitedAndBothCirclesAreFull) {
    // D / 2F = A1 / 2L = 0.0625 exactly, so the two angles are the same float;
    // the rear aperture is smaller.
    DerivedQuantities derived;
    computeOpticalQuantities({.objectiveDiameter = 50.0f,
                              .objectiveFocalLength = 400.0f,
                              .prismType = 0,
                              .prismName = "no glass",
                              .frontAperture = 25.0f,
                              .rearAperture = 10.0f,
                              .fieldStopDiameter = 20.0f,
                              .stopDistance = 200.0f},
                             derived);
    ASSERT_EQ(derived.coneAngle, derived.frontApertureAngle);
    EXPECT_FALSE(apertureLimited(derived));

    computeEndOnView(derived, axialView);
    EXPECT_EQ(derived.largestAngle, derived.coneAngle);
    EXPECT_EQ(derived.coneCircleRadius, 100.0f);
    EXPECT_EQ(derived.frontCircleRadius, 100.0f);
    EXPECT_LT(derived.rearCircleRadius, 100.0f);
}

TEST(OpticalQuantities, ObjectiveDistanceMayComeOutNegative) {
    // The shortest focal length the edit limits allow for this prism:
    // 0.66667 * 110 + 30.
    DerivedQuantities derived;
    computeOpticalQuantities({.objectiveDiameter = 50.0f,
                              .objectiveFocalLength = 103.3337f,
                              .prismType = 0,
                              .prismName = "110 mm glass path",
                              .frontAperture = 100.0f,
                              .rearAperture = 100.0f,
                              .prismThickness = 110.0f,
                              .fieldStopDiameter = 20.0f,
                              .stopDistance = 30.0f},
                             derived);
    expectPrinted({{"objectiveDistance", derived.objectiveDistance, "-0.0363"}});
}

// Which circle of the end-on view is the widest, and so drawn at 100 px.
enum class Widest { Rear, Front, Cone };

// The radii, to as many digits as are written, of the three circles: the
// widest angle's at 100 px, the others in proportion to their angles.
struct WidestCase {
    std::string_view name;
    Design design;
    Widest widest;
    std::string_view rearRadius;
    std::string_view frontRadius;
    std::string_view coneRadius;
};

void PrintTo(const WidestCase& widestCase, std::ostream* out) {
    *out << widestCase.name;
}

class EndOnViewScale : public ::testing::TestWithParam<WidestCase> {};

TEST_P(EndOnViewScale, WidestAngleIsDrawnAtOneHundredPixels) {
    const WidestCase& widestCase = GetParam();
    DerivedQuantities derived;
    computeOpticalQuantities(widestCase.design, derived);
    computeEndOnView(derived, axialView);

    const std::array<float, 3> angles{derived.rearApertureAngle, derived.frontApertureAngle,
                                      derived.coneAngle};
    EXPECT_EQ(derived.largestAngle, angles[static_cast<std::size_t>(widestCase.widest)]);
    expectPrinted({
        {"rearCircleRadius", derived.rearCircleRadius, widestCase.rearRadius},
        {"frontCircleRadius", derived.frontCircleRadius, widestCase.frontRadius},
        {"coneCircleRadius", derived.coneCircleRadius, widestCase.coneRadius},
    });
}

// Rear widest: the radii of F8PrismRefractorGivesTheseValues. Front widest:
// atan(60 / 200) = 0.291457 against atan(20 / 200) = 0.0996687 and
// atan(50 / 800) = 0.0624188. Cone widest: atan(200 / 800) = 0.244979 against
// atan(50 / 300) = 0.165149 for both faces.
INSTANTIATE_TEST_SUITE_P(EachCircle, EndOnViewScale,
                         ::testing::Values(WidestCase{"rear", f8PrismRefractor(), Widest::Rear,
                                                      "100.000", "59.9376", "12.4132"},
                                           WidestCase{"front",
                                                      {.objectiveDiameter = 50.0f,
                                                       .objectiveFocalLength = 400.0f,
                                                       .prismType = 0,
                                                       .prismName = "no glass",
                                                       .frontAperture = 60.0f,
                                                       .rearAperture = 20.0f,
                                                       .fieldStopDiameter = 20.0f,
                                                       .stopDistance = 100.0f},
                                                      Widest::Front,
                                                      "34.1967",
                                                      "100.000",
                                                      "21.4161"},
                                           WidestCase{"cone",
                                                      {.objectiveDiameter = 200.0f,
                                                       .objectiveFocalLength = 400.0f,
                                                       .prismType = 9,
                                                       .prismName = "50 mm diagonal",
                                                       .frontAperture = 50.0f,
                                                       .rearAperture = 50.0f,
                                                       .fieldStopDiameter = 20.0f,
                                                       .stopDistance = 150.0f},
                                                      Widest::Cone,
                                                      "67.4135",
                                                      "67.4135",
                                                      "100.000"}),
                         [](const ::testing::TestParamInfo<WidestCase>& info) {
                             return std::string(info.param.name);
                         });

// The stage-one quantities in the order they are computed.
constexpr std::array<float DerivedQuantities::*, 14> stageOneSteps{
    &DerivedQuantities::fieldOfView,       &DerivedQuantities::focalRatio,
    &DerivedQuantities::focusPathLength,   &DerivedQuantities::objectiveDistance,
    &DerivedQuantities::frontFaceDistance, &DerivedQuantities::reducedFrontDistance,
    &DerivedQuantities::rearChiefHeight,   &DerivedQuantities::rearOffsetAngle,
    &DerivedQuantities::frontChiefHeight,  &DerivedQuantities::frontOffsetAngle,
    &DerivedQuantities::rearApertureAngle, &DerivedQuantities::frontApertureAngle,
    &DerivedQuantities::coneAngle,         &DerivedQuantities::effectiveAperture,
};

// A 50 mm objective of 400 km focal length with a diagonal of minor axis
// 30: the objective distance is the focal length less the stop distance,
// which a float of that size holds only to a multiple of 32.
Design longDiagonalRefractor(float stopDistance) {
    return {.objectiveDiameter = 50.0f,
            .objectiveFocalLength = 400000000.0f,
            .prismType = 9,
            .prismName = "30 mm diagonal",
            .frontAperture = 30.0f,
            .rearAperture = 30.0f,
            .fieldStopDiameter = 20.0f,
            .stopDistance = stopDistance};
}

// A value no formula here produces, to tell computed fields from old ones.
constexpr float leftOver = -7777.0f;

DerivedQuantities filledWithLeftOvers() {
    DerivedQuantities derived;
    for (float DerivedQuantities::*field : stageOneSteps) {
        derived.*field = leftOver;
    }
    return derived;
}

struct FailureCase {
    std::string_view name;
    Design design;
    int failingStep;  // 1-based; 0 when nothing fails
};

void PrintTo(const FailureCase& failure, std::ostream* out) {
    *out << failure.name;
    if (failure.failingStep != 0) {
        *out << ", failing at step " << failure.failingStep;
    }
}

class StageOneFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(StageOneFailure, StopsAtTheFailingStepAndLeavesLaterFieldsAlone) {
    const FailureCase& failure = GetParam();
    DerivedQuantities derived = filledWithLeftOvers();
    if (failure.failingStep == 0) {
        EXPECT_NO_THROW(computeOpticalQuantities(failure.design, derived));
    } else {
        // Every fault of the table is a zero divisor, and says so.
        try {
            computeOpticalQuantities(failure.design, derived);
            ADD_FAILURE() << "no failure";
        } catch (const ProgramFailure& raised) {
            EXPECT_EQ(raised.reason(), FailureReason::DivisionByZero);
        }
    }
    const int lastComputed =
        failure.failingStep == 0 ? int(stageOneSteps.size()) : failure.failingStep - 1;
    for (int step = 1; step <= int(stageOneSteps.size()); ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        if (step <= lastComputed) {
            EXPECT_NE(derived.*stageOneSteps[step - 1], leftOver);
        } else {
            EXPECT_EQ(derived.*stageOneSteps[step - 1], leftOver);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    ArithmeticFaults, StageOneFailure,
    ::testing::Values(
        FailureCase{"zeroFocalLength", f8PrismRefractorWith(&Design::objectiveFocalLength, 0.0f),
                    1},
        FailureCase{"zeroDiameter", f8PrismRefractorWith(&Design::objectiveDiameter, 0.0f), 2},
        FailureCase{"zeroStopDistance", f8PrismRefractorWith(&Design::stopDistance, 0.0f), 8},
        // A negative stop distance from a file can cancel the air-equivalent
        // front distance exactly: 2 - 1.334 - 0.333 * 2 is 0 in floats.
        FailureCase{"zeroReducedFrontDistance",
                    {.objectiveDiameter = 50.0f,
                     .objectiveFocalLength = 400.0f,
                     .prismType = 0,
                     .prismName = "2 mm glass path",
                     .frontAperture = 33.0f,
                     .rearAperture = 33.0f,
                     .prismThickness = 2.0f,
                     .fieldStopDiameter = 20.0f,
                     .stopDistance = -1.334f},
                    10},
        // The objective distance rounds to the focal length itself, so the
        // last divisor is zero; 5 mm further out it is 32 and all is well.
        FailureCase{"longDiagonalRoundsToZero", longDiagonalRefractor(15.0f), 14},
        FailureCase{"longDiagonalJustFits", longDiagonalRefractor(20.0f), 0}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(OpticalQuantities, LongDiagonalLeavesThirtyTwoMillimetresForTheLastStep) {
    DerivedQuantities derived;
    computeOpticalQuantities(longDiagonalRefractor(20.0f), derived);
    EXPECT_EQ(400000000.0f - derived.objectiveDistance, 32.0f);
}

TEST(EndOnView, NoAngleToScaleByFails) {
    // Angles of zero (nothing to scale by) or so small that 1 / angle passes
    // the float range both stop before any radius is written, each saying
    // which it was.
    for (const auto& [angle, reason] : {std::pair{0.0f, FailureReason::DivisionByZero},
                                        std::pair{1e-45f, FailureReason::ResultOutOfRange}}) {
        SCOPED_TRACE(angle);
        DerivedQuantities derived;
        derived.coneAngle = angle;
        derived.frontApertureAngle = angle;
        derived.rearApertureAngle = angle;
        derived.rearCircleRadius = leftOver;
        try {
            computeEndOnView(derived, axialView);
            ADD_FAILURE() << "no failure";
        } catch (const ProgramFailure& raised) {
            EXPECT_EQ(raised.reason(), reason);
        }
        EXPECT_EQ(derived.rearCircleRadius, leftOver);
    }
}

}  // namespace
}  // namespace lumepath
