// What the surfaces, the glass and a mirror's coating let through, against
// closed forms worked here, and the options and JSON that carry them.
#include "report/model/transmission.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>

#include "report/model/design_report.h"
#include "report_invocation.h"
#include "tools/sample_designs.h"

namespace lumepath::report {
namespace {

// One row of the parameterised test below: the design, glass and choice handed to the code under
// test, then the figures expected back. Shares of light are per cent from 0 to 100, so each factor
// has 100 as its neutral value.
struct TransmissionCase {
    // Becomes the last part of the test's name, so it must be unique among the rows and hold only
    // letters, digits and underscores, or GoogleTest rejects it.
    std::string name;
    Design design;
    GlassChoice glass;
    TransmissionChoice choice;
    // Glass surfaces the light crosses: 4 for the Porro row, 2 for the right-angle rows and 0 for
    // a mirror.
    int surfaces;
    // What all the surfaces together let through, not one of them; 100 when there are none.
    double surfacesPercent;
    std::optional<double> absorptionPercent;  // none: not counted
    // Empty for a prism, where no coated mirror takes part.
    std::optional<double> mirrorPercent;
    // The product of the factors that apply: surfaces and glass for a prism, the coating alone for
    // a mirror.
    double transmittedPercent;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing row would be printed as raw bytes.
void PrintTo(const TransmissionCase& value, std::ostream* out) {
    *out << value.name;
}

// The rows run under the suite name Kinds/Transmission, which keeps them apart from the plain TEST
// further down that uses the bare name.
class Transmission : public ::testing::TestWithParam<TransmissionCase> {};

TEST_P(Transmission, CountsEverySurfaceTheGlassAndTheMirror) {
    const TransmissionCase& given = GetParam();
    const TransmissionFigures figures =
        transmissionFigures(given.design, glassFigures(given.design, given.glass), given.choice);
    EXPECT_EQ(figures.surfaces, given.surfaces);
    EXPECT_NEAR(figures.surfacesPercent, given.surfacesPercent, 1e-4);
    // Absorption is either counted, with a transmittance per 10 mm to show for it, or that figure
    // is absent; a made-up 100 there would fail.
    EXPECT_EQ(figures.internalTransmittancePer10mmPercent.has_value(),
              given.absorptionPercent.has_value());
    // Uncounted absorption must still read 100, so that multiplying by it changes nothing.
    EXPECT_NEAR(figures.absorptionPercent, given.absorptionPercent.value_or(100.0), 1e-4);
    // An ASSERT, because the comparison below dereferences the figure: if the row has a
    // reflectance and the result has none, the test must stop here.
    ASSERT_EQ(figures.mirrorReflectancePercent.has_value(), given.mirrorPercent.has_value());
    if (given.mirrorPercent) {
        // Exact equality works because the expected 88 and 99 are whole numbers, which floating
        // point holds without rounding.
        EXPECT_EQ(*figures.mirrorReflectancePercent, *given.mirrorPercent);
    }
    // transmitted is a fraction of 1, unlike the other figures, hence the factor of 100.
    EXPECT_NEAR(100.0 * figures.transmitted, given.transmittedPercent, 1e-4);
}

// BK7: R = (0.5168 / 2.5168)^2 = 4.2165 %, four surfaces keep 0.957835^4 =
// 84.167 %; 88 mm at 99.84 % per 10 mm keep 0.9984^8.8 = 98.601 %.
const double bk7Surfaces = 100.0 * std::pow(1.0 - std::pow(0.5168 / 2.5168, 2.0), 4.0);
const double bk7Glass88 = 100.0 * std::pow(0.9984, 8.8);

// Rows build on one another, so a failure points at one factor. For the bare index 1.6, R = (0.6 /
// 2.6)^2 = 5.325 %, and two surfaces keep 0.94675^2 = 89.63 %; giving 99 % per 10 mm over 34.6 mm
// multiplies that by 0.99^3.46 = 0.9658, which leaves 86.57 %. The Porro row comes to 84.17 % of
// 98.60 %, or 82.99 %.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Transmission,
    ::testing::Values(TransmissionCase{"UncoatedBk7Porro",
                                       samples::vignettingPorroRefractor(),
                                       {GlassKind::Bk7, 0.0f},
                                       {},
                                       4,
                                       bk7Surfaces,
                                       bk7Glass88,
                                       std::nullopt,
                                       bk7Surfaces* bk7Glass88 / 100.0},
                      // A 1 % coating on the right-angle prism's two faces: 0.99^2; 34.6 mm
                      // of BaK4 0.9984^3.46.
                      TransmissionCase{"CoatedBak4RightAngle",
                                       samples::smallPrismRefractor(),
                                       {GlassKind::Bak4, 0.0f},
                                       {1.0f, std::nullopt},
                                       2,
                                       98.01,
                                       100.0 * std::pow(0.9984, 3.46),
                                       std::nullopt,
                                       98.01 * std::pow(0.9984, 3.46)},
                      // A bare index: no published absorption, unless given.
                      TransmissionCase{"BareIndex",
                                       samples::smallPrismRefractor(),
                                       {GlassKind::GivenIndex, 1.6f},
                                       {},
                                       2,
                                       100.0 * std::pow(1.0 - std::pow(0.6 / 2.6, 2.0), 2.0),
                                       std::nullopt,
                                       std::nullopt,
                                       100.0 * std::pow(1.0 - std::pow(0.6 / 2.6, 2.0), 2.0)},
                      TransmissionCase{"BareIndexGivenTransmittance",
                                       samples::smallPrismRefractor(),
                                       {GlassKind::GivenIndex, 1.6f},
                                       {std::nullopt, 99.0f},
                                       2,
                                       100.0 * std::pow(1.0 - std::pow(0.6 / 2.6, 2.0), 2.0),
                                       100.0 * std::pow(0.99, 3.46),
                                       std::nullopt,
                                       100.0 * std::pow(1.0 - std::pow(0.6 / 2.6, 2.0), 2.0) *
                                           std::pow(0.99, 3.46)},
                      // A mirror: no surfaces, its coating's reflectance alone.
                      TransmissionCase{"AluminiumMirror",
                                       samples::diagonalRefractor(),
                                       {},
                                       {},
                                       0,
                                       100.0,
                                       std::nullopt,
                                       88.0,
                                       88.0},
                      TransmissionCase{"DielectricMirror",
                                       samples::diagonalRefractor(),
                                       {},
                                       {std::nullopt, std::nullopt, MirrorCoating::Dielectric},
                                       0,
                                       100.0,
                                       std::nullopt,
                                       99.0,
                                       99.0}),
    [](const ::testing::TestParamInfo<TransmissionCase>& info) { return info.param.name; });

// Pins the result to a written-out number, since the rows above compare one formula with another.
// The constant is checked first, so a slip in the closed form shows up apart from a slip in the
// report. The tolerance of 0.005 is half a unit in the last digit quoted.
TEST(Transmission, FourUncoatedBk7SurfacesKeep8417) {
    EXPECT_NEAR(bk7Surfaces, 84.17, 0.005);
    const TransmissionFigures figures = transmissionFigures(
        samples::vignettingPorroRefractor(),
        glassFigures(samples::vignettingPorroRefractor(), {GlassKind::Bk7, 0.0f}), {});
    EXPECT_NEAR(figures.surfacesPercent, 84.17, 0.005);
    // This is the loss at a single surface, 4.2165 %, not the loss of all four.
    EXPECT_NEAR(figures.surfaceReflectancePercent, 4.22, 0.005);
}

// The macro must expand to a string literal, as the compiler joins it to the path that follows.
const std::string porro = LUMEPATH_SOURCE_DIR "/examples/PORRO.DAT";

TEST(TransmissionJson, DeliveredIsArrivingTimesKeptTimesTransmitted) {
    const testing::RunResult run =
        testing::runReportWith({porro, "--glass", "bk7", "--coating", "uncoated", "--json"});
    // Stops before the parse, which would throw on output that is not JSON, and shows what the
    // program wrote to its error stream.
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json report = nlohmann::json::parse(run.out);
    const nlohmann::json& transmission = report["transmission"];
    EXPECT_EQ(transmission["coating"], "uncoated");
    EXPECT_EQ(transmission["surfaces"], 4);
    EXPECT_NEAR(transmission["surfacesPercent"].get<double>(), bk7Surfaces, 1e-4);
    // Compared exactly, so the JSON must carry the decimal 99.84 itself; a float widened to double
    // would read 99.839996 and fail.
    EXPECT_EQ(transmission["internalTransmittancePer10mm"], 99.84);
    EXPECT_EQ(transmission["glassPathMm"], 88.0);
    EXPECT_NEAR(transmission["absorptionPercent"].get<double>(), bk7Glass88, 1e-4);
    // A prism reports null for the mirror's figure rather than a number such as 0 or 100.
    EXPECT_TRUE(transmission["mirrorReflectancePercent"].is_null());
    // A wider tolerance than for the separate factors: it also accepts a figure rounded to two
    // decimals, 82.99 for 82.9935.
    EXPECT_NEAR(transmission["transmittedPercent"].get<double>(), bk7Surfaces * bk7Glass88 / 100.0,
                0.005);
    EXPECT_NE(run.out.find("\"transmittedPercent\""), std::string::npos);
}

TEST(TransmissionText, StatesItsAssumptionsInOneLine) {
    // No coating is given here, so the word uncoated in the expected line also checks the default.
    const testing::RunResult run = testing::runReportWith({porro, "--glass", "bk7"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The closing newline is part of the match, so nothing may follow "passes" on that line, while
    // the rest of the report is free to change.
    EXPECT_NE(run.out.find("    Surfaces and glass: 4 uncoated BK7 surfaces 84.2 %, 88 mm of BK7 "
                           "98.6 %: 83.0 % passes\n"),
              std::string::npos)
        << run.out;
}

// Runs whose option value must be turned down; each row carries the arguments and the full error
// text.
class TransmissionRefused : public ::testing::TestWithParam<testing::FailingRun> {};

TEST_P(TransmissionRefused, NamesTheOption) {
    const testing::RunResult run = testing::runReportWith(GetParam().arguments);
    EXPECT_EQ(run.status, 2);
    // The whole error stream is compared, final newline included, so an extra warning fails the
    // test as well.
    EXPECT_EQ(run.err, GetParam().message);
}

// The numeric rows sit on the excluded ends of their ranges: a reflectance of 100 % would let
// nothing through a surface, and neither would a transmittance of 0. The other two give words that
// are not among the accepted ones. The expected texts quote the value as typed, so changing an
// argument means changing its message too.
INSTANTIATE_TEST_SUITE_P(
    Options, TransmissionRefused,
    ::testing::Values(
        testing::FailingRun{"CoatingAllReflected",
                            {porro, "--coating", "100"},
                            "lumepath-report: --coating '100': expected uncoated or a reflectance "
                            "per surface from 0 to below 100 per cent\n"},
        testing::FailingRun{"CoatingWord",
                            {porro, "--coating", "multi"},
                            "lumepath-report: --coating 'multi': expected uncoated or a "
                            "reflectance per surface from 0 to below 100 per cent\n"},
        testing::FailingRun{"TransmittanceNothing",
                            {porro, "--transmittance", "0"},
                            "lumepath-report: --transmittance '0': expected a transmittance per "
                            "10 mm above 0 and up to 100 per cent\n"},
        testing::FailingRun{"MirrorCoatingWord",
                            {porro, "--mirror-coating", "silver"},
                            "lumepath-report: --mirror-coating 'silver': expected aluminium, "
                            "enhanced, dielectric or a reflectance above 0 and up to 100 per "
                            "cent\n"}),
    [](const ::testing::TestParamInfo<testing::FailingRun>& info) { return info.param.name; });

}  // namespace
}  // namespace lumepath::report
