// The page that compares designs, read back as a reader reads it: the legend
// names each design beside a stroke of its colour, each design has one curve
// in each plot in that colour, and the curves read off the plots' own scales
// agree with each design's own figures, worked out by the report at the
// curve's points and, on axis, by hand. Then the command line: one page, in
// the files named.
#include "report/output/compare_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "report/model/design_report.h"
#include "report/model/program_adapter.h"
#include "report/output/page_builder.h"
#include "report_invocation.h"
#include "support/working_directory.h"

namespace lumepath::report {
namespace {

const std::string examplesDir = std::string(LUMEPATH_SOURCE_DIR) + "/examples/";
const std::vector<std::string> examples = {"PRISM.DAT", "MIRROR.DAT", "PORRO.DAT"};

std::vector<DesignReport> exampleReports() {
    std::vector<DesignReport> reports;
    for (const std::string& name : examples) {
        reports.push_back(buildDesignReport(name, readDesign(examplesDir + name), ReportRequest{}));
    }
    return reports;
}

template <typename Item>
std::vector<Item> itemsOf(const Page& page) {
    std::vector<Item> found;
    for (const PageItem& item : page.items) {
        if (const auto* one = std::get_if<Item>(&item)) {
            found.push_back(*one);
        }
    }
    return found;
}

// A plot as its frame and scales give it: x from two labelled ticks of the
// diameter scale under the frame, y from the frame, 0 % at the foot.
struct ReadPlot {
    PageRect frame;
    double pxPerMmDiameter = 0.0;
    double zeroDiameterX = 0.0;

    double xAtHeight(double heightMm) const {
        return zeroDiameterX + pxPerMmDiameter * 2.0 * heightMm;
    }
    double percentAt(double y) const {
        return 100.0 * (frame.corner.y + frame.heightPx - y) / frame.heightPx;
    }
    bool holds(const PagePolyline& curve) const {
        return std::all_of(curve.points.begin(), curve.points.end(), [this](PagePoint point) {
            return point.x >= frame.corner.x - 0.01 &&
                   point.x <= frame.corner.x + frame.widthPx + 0.01;
        });
    }
};

std::vector<ReadPlot> readPlots(const Page& page) {
    std::vector<ReadPlot> plots;
    for (const PageRect& rect : itemsOf<PageRect>(page)) {
        if (rect.fill || rect.outline != pageColour::frameGrey) {
            continue;
        }
        ReadPlot plot{rect};
        // The numbers just under the frame, within its width, are the ticks.
        std::vector<std::pair<double, double>> ticks;  // (diameter mm, x)
        for (const PageText& text : itemsOf<PageText>(page)) {
            const double below = text.anchor.y - (rect.corner.y + rect.heightPx);
            if (below > 0.0 && below < 25.0 && text.anchor.x >= rect.corner.x - 1.0 &&
                text.anchor.x <= rect.corner.x + rect.widthPx + 1.0) {
                ticks.emplace_back(std::stod(text.text), text.anchor.x);
            }
        }
        EXPECT_GE(ticks.size(), 3u);
        if (ticks.size() < 2) {
            continue;
        }
        const auto& [firstMm, firstX] = ticks.front();
        const auto& [lastMm, lastX] = ticks.back();
        plot.pxPerMmDiameter = (lastX - firstX) / (lastMm - firstMm);
        plot.zeroDiameterX = firstX - plot.pxPerMmDiameter * firstMm;
        plots.push_back(plot);
    }
    return plots;
}

// The curve's percentage at x, between the two points either side.
double percentOnCurve(const ReadPlot& plot, const PagePolyline& curve, double x) {
    for (std::size_t i = 1; i < curve.points.size(); ++i) {
        const PagePoint from = curve.points[i - 1];
        const PagePoint to = curve.points[i];
        if (x >= from.x && x <= to.x) {
            const double t = to.x > from.x ? (x - from.x) / (to.x - from.x) : 0.0;
            return plot.percentAt(from.y + t * (to.y - from.y));
        }
    }
    ADD_FAILURE() << "no point of the curve near x = " << x;
    return -1.0;
}

TEST(ComparePage, LegendNamesEachDesignInAColourOfItsOwn) {
    const std::vector<DesignReport> reports = exampleReports();
    const Page page = comparePage(reports);
    std::vector<Colour> colours;
    for (const DesignReport& report : reports) {
        const std::string label = report.file + ": " + report.design.prismName;
        // The legend's entry: its text, and the stroke just before it.
        const auto entry =
            std::find_if(page.items.begin(), page.items.end(), [&](const auto& item) {
                const auto* text = std::get_if<PageText>(&item);
                return text && text->text == label;
            });
        ASSERT_NE(entry, page.items.end()) << label;
        ASSERT_NE(entry, page.items.begin());
        const auto* stroke = std::get_if<PageLine>(&*(entry - 1));
        ASSERT_NE(stroke, nullptr) << label;
        colours.push_back(stroke->colour);
    }
    for (std::size_t i = 0; i < colours.size(); ++i) {
        for (std::size_t j = i + 1; j < colours.size(); ++j) {
            EXPECT_NE(colours[i], colours[j]) << examples[i] << " and " << examples[j];
        }
        EXPECT_EQ(colours[i], comparedColour(i));
    }
}

// Each design's light reaching the field (first plot) and light delivered
// (second plot), read off the page at the 21 heights of its own curve,
// against the report's figures there: the illumination there and that times
// the reflections' share kept, both worked out at those heights by the
// model. On axis, by hand: the prism example's eff equals its 60 mm
// objective, so 100 %; the Porro's (67.6468 / 80)^2 = 71.50 %; and a
// mirror delivers what its aluminium coating reflects, 88 % of what reaches
// it, at every height.
TEST(ComparePage, EachDesignHasOneCurveInEachPlotThatReadsAsItsFigures) {
    const std::vector<DesignReport> reports = exampleReports();
    const Page page = comparePage(reports);
    const std::vector<ReadPlot> plots = readPlots(page);
    ASSERT_EQ(plots.size(), 2u);
    ASSERT_LT(plots[0].frame.corner.x, plots[1].frame.corner.x);
    std::map<std::size_t, std::vector<PagePolyline>> curvesOf;  // design -> [reaching, delivered]
    for (const PagePolyline& curve : itemsOf<PagePolyline>(page)) {
        std::size_t design = reports.size();
        for (std::size_t i = 0; i < reports.size(); ++i) {
            design = curve.colour == comparedColour(i) ? i : design;
        }
        ASSERT_LT(design, reports.size()) << "a curve in no design's colour";
        curvesOf[design].push_back(curve);
    }
    const double axialByHand[] = {100.0, 100.0, 100.0 * (67.6468 / 80.0) * (67.6468 / 80.0)};
    for (std::size_t design = 0; design < reports.size(); ++design) {
        SCOPED_TRACE(examples[design]);
        const std::vector<PagePolyline>& curves = curvesOf[design];
        ASSERT_EQ(curves.size(), 2u);
        EXPECT_TRUE(plots[0].holds(curves[0]));
        EXPECT_TRUE(plots[1].holds(curves[1]));
        const DesignReport& report = reports[design];
        const std::vector<IlluminationPoint>& points = report.illumination.curve;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double heightMm = points[i].heightMm;
            SCOPED_TRACE(heightMm);
            // The page draws 200 straight pieces across the plot: 0.3 %-points
            // allow for the chords of the steepest bend.
            EXPECT_NEAR(percentOnCurve(plots[0], curves[0], plots[0].xAtHeight(heightMm)),
                        100.0 * points[i].fraction, 0.3);
            EXPECT_NEAR(percentOnCurve(plots[1], curves[1], plots[1].xAtHeight(heightMm)),
                        100.0 * report.reflection.delivered[i], 0.3);
        }
        EXPECT_NEAR(percentOnCurve(plots[0], curves[0], plots[0].xAtHeight(0.0)),
                    axialByHand[design], 0.01);
    }
    const std::vector<PagePolyline>& mirror = curvesOf[1];
    ASSERT_EQ(mirror[0].points.size(), mirror[1].points.size());
    for (std::size_t i = 0; i < mirror[0].points.size(); ++i) {
        EXPECT_NEAR(0.88 * plots[0].percentAt(mirror[0].points[i].y),
                    plots[1].percentAt(mirror[1].points[i].y), 1e-4);
    }
}

// The table's columns are headed by the files' names in their designs'
// colours; the eff row shows each design's as the main screen does.
TEST(ComparePage, TableHasAColumnPerDesign) {
    const std::vector<DesignReport> reports = exampleReports();
    const Page page = comparePage(reports);
    const std::vector<PageText> texts = itemsOf<PageText>(page);
    const auto textAt = [&](const std::string& wanted) {
        return std::find_if(texts.begin(), texts.end(),
                            [&](const PageText& text) { return text.text == wanted; });
    };
    for (std::size_t design = 0; design < reports.size(); ++design) {
        const auto header = textAt(examples[design]);
        ASSERT_NE(header, texts.end()) << examples[design];
        EXPECT_EQ(header->colour, comparedColour(design));
    }
    const auto effLabel = textAt("eff");
    ASSERT_NE(effLabel, texts.end());
    std::vector<std::string> effRow;
    for (const PageText& text : texts) {
        if (text.anchor.y == effLabel->anchor.y && text.text != "eff") {
            effRow.push_back(text.text);
        }
    }
    EXPECT_EQ(effRow, (std::vector<std::string>{"60.0 mm", "80.0 mm", "67.6 mm !"}));
}

// One page for all the designs, in the very files named; "-" for one of
// them is standard output, which then holds the page alone.
TEST(ComparePage, CommandLineWritesOnePage) {
    const ::lumepath::testing::TemporaryWorkingDirectory directory;
    for (const std::string& name : examples) {
        std::filesystem::copy_file(examplesDir + name, name);
    }
    const testing::RunResult files = testing::runReportWith(
        {"PRISM.DAT", "MIRROR.DAT", "PORRO.DAT", "--compare", "--svg", "c.svg", "--png", "c.png"});
    ASSERT_EQ(files.status, 0) << files.err;
    EXPECT_EQ(
        ::lumepath::testing::entriesOf("."),
        (::lumepath::testing::Names{"MIRROR.DAT", "PORRO.DAT", "PRISM.DAT", "c.png", "c.svg"}));
    const std::string svg = ::lumepath::testing::readFileBytes("c.svg");
    for (const std::string& name : examples) {
        EXPECT_NE(svg.find(">" + name + ": "), std::string::npos) << name;
    }
    EXPECT_NE(files.out.find("Side by side"), std::string::npos);

    const testing::RunResult standardOutput =
        testing::runReportWith({"PRISM.DAT", "PORRO.DAT", "--compare", "--svg", "-"});
    ASSERT_EQ(standardOutput.status, 0) << standardOutput.err;
    EXPECT_EQ(standardOutput.out.rfind("<?xml", 0), 0u);
    EXPECT_NE(standardOutput.out.find(">PORRO.DAT: small Porro-20<"), std::string::npos);
}

}  // namespace
}  // namespace lumepath::report
