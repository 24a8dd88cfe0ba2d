// Apertures put in the beam: where they stand air-equivalent, how they cut
// the light against the integration written apart, the aperture in use, the
// refusals, and the JSON that lists them.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "report/model/design_report.h"
#include "report/output/page.h"
#include "report/output/page_apertures.h"
#include "report_invocation.h"
#include "support/ray_integration.h"
#include "tools/sample_designs.h"

namespace lumepath::report {
namespace {

// The Porro example (80/300, faces 20 mm, 88 mm of glass, a 20 mm stop 30 mm
// on) in the program's glass: the prism from 211.30 to 299.30 mm behind the
// objective, the stop at 329.30. A 20 mm baffle 200 mm behind the objective
// is 300 - 200 = 100 mm from the stop (air-equivalent): it lets 20 * 300 /
// 100 = 60 mm of the objective through on axis.
DesignReport withBaffle() {
    ReportRequest request;
    request.apertures = {{20.0f, 200.0f}};
    return buildDesignReport("PORRO.DAT", samples::vignettingPorroRefractor(), request);
}

TEST(Apertures, StandWhereTheLightPathPutsThem) {
    ReportRequest request;
    // Before the prism, F - d; behind it, the real distance left to the stop:
    // 329.30 - 315 = 14.30.
    request.apertures = {{20.0f, 200.0f}, {12.0f, 315.0f}};
    const DesignReport report =
        buildDesignReport("PORRO.DAT", samples::vignettingPorroRefractor(), request);
    ASSERT_EQ(report.glass.apertures.size(), 2u);
    EXPECT_NEAR(report.glass.apertures[0].fromStopMm, 100.0, 1e-3);
    EXPECT_NEAR(report.glass.apertures[1].fromStopMm, 329.304 - 315.0, 1e-3);
    EXPECT_NEAR(report.glass.apertureInUse, 60.0, 1e-3);
    EXPECT_TRUE(report.glass.apertureLimited);
}

TEST(Apertures, CutTheLightAsTheDiscsOverlap) {
    const DesignReport report = withBaffle();
    const Design design = samples::vignettingPorroRefractor();
    lumepath::testing::RayBeam beam =
        lumepath::testing::rayBeamOf(design, 1.0 / (1.0 - glassPathFraction), glassPathFraction);
    beam.apertures.push_back({20.0, 100.0});
    for (std::size_t i = 0; i < report.illumination.curve.size(); i += 4) {
        const IlluminationPoint& point = report.illumination.curve[i];
        SCOPED_TRACE(point.heightMm);
        EXPECT_NEAR(point.fraction,
                    lumepath::testing::rayLight(beam, point.heightMm, 0.0, 1500).lit, 2e-4);
        EXPECT_NE(limitedByText(point).find("aperture 1"), std::string::npos);
    }
    // On axis: (60 / 80)^2 of the objective, the front face's 67.6 mm aside.
    EXPECT_NEAR(report.illumination.curve.front().fraction, 0.5625, 1e-5);
}

// Inside the glass, at or beyond the stop, and at the objective: refused for
// the design, naming the option.
class ApertureRefused : public ::testing::TestWithParam<testing::FailingRun> {};

TEST_P(ApertureRefused, NamesTheOption) {
    const testing::RunResult run = testing::runReportWith(GetParam().arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, GetParam().message);
    EXPECT_TRUE(run.out.empty());
}

const std::string porro = LUMEPATH_SOURCE_DIR "/examples/PORRO.DAT";

INSTANTIATE_TEST_SUITE_P(
    Places, ApertureRefused,
    ::testing::Values(
        testing::FailingRun{"InsideTheGlass",
                            {porro, "--aperture", "40@250"},
                            "lumepath-report: " + porro +
                                ": --aperture 40.00@250.00: inside the prism's glass, from 211.30 "
                                "mm to 299.30 mm behind the objective\n"},
        testing::FailingRun{"BeyondTheStop",
                            {porro, "--aperture", "40@330"},
                            "lumepath-report: " + porro +
                                ": --aperture 40.00@330.00: at or beyond the field stop, 329.30 "
                                "mm behind the objective\n"},
        testing::FailingRun{"NoDistance",
                            {porro, "--aperture", "40"},
                            "lumepath-report: --aperture '40': expected DIAMETER@DISTANCE, two "
                            "lengths in mm above 0\n"},
        testing::FailingRun{"NoWidth",
                            {porro, "--aperture", "0@100"},
                            "lumepath-report: --aperture '0@100': expected DIAMETER@DISTANCE, two "
                            "lengths in mm above 0\n"}),
    [](const ::testing::TestParamInfo<testing::FailingRun>& info) { return info.param.name; });

TEST(Apertures, ListedInTheJson) {
    const testing::RunResult run =
        testing::runReportWith({porro, "--aperture", "20@200", "--aperture", "12@315", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json report = nlohmann::json::parse(run.out);
    ASSERT_EQ(report["apertures"].size(), 2u);
    EXPECT_EQ(report["apertures"][0]["diameter"], 20.0);
    EXPECT_EQ(report["apertures"][0]["fromObjective"], 200.0);
    EXPECT_NEAR(report["apertures"][0]["airEquivalentFromStop"].get<double>(), 100.0, 1e-3);
    EXPECT_NEAR(report["inUse"]["apertureInUse"].get<double>(), 60.0, 1e-3);
    EXPECT_EQ(report["illumination"]["curve"][0]["limitedBy"], "front+aperture 1");
}

// On the page: a line across each side view and a circle in each end-on
// view. The end-on circles keep the screen's rule, radius proportional to
// the angle a face subtends at the stop: the baffle atan(10 / 100) beside
// the rear face's atan(10 / 30), 0.30978 of its radius.
TEST(Apertures, DrawnInBothViews) {
    const Page page = reportPage(withBaffle());
    std::vector<double> baffleRadii;
    std::vector<double> rearRadii;
    int lines = 0;
    for (const PageItem& item : page.items) {
        if (const auto* circle = std::get_if<PageCircle>(&item)) {
            if (circle->colour == apertureViolet) {
                baffleRadii.push_back(circle->radiusPx);
            } else if (circle->colour == Colour{40, 70, 225}) {
                rearRadii.push_back(circle->radiusPx);
            }
        } else if (const auto* line = std::get_if<PageLine>(&item)) {
            lines += line->colour == apertureViolet && line->from.x == line->to.x ? 1 : 0;
        }
    }
    ASSERT_EQ(baffleRadii.size(), 2u);
    ASSERT_EQ(rearRadii.size(), 2u);
    for (std::size_t view = 0; view < 2; ++view) {
        EXPECT_NEAR(baffleRadii[view] / rearRadii[view], std::atan(0.1) / std::atan(1.0 / 3.0),
                    1e-3);
    }
    // Two in the side views, one in the legend, which is not vertical.
    EXPECT_EQ(lines, 2);
}

}  // namespace
}  // namespace lumepath::report
