// A run with a chosen glass: every figure the report prints, draws or writes
// follows that glass, while the block headed "As on the main screen" and the
// JSON's derived keep the main program's own figures.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "report/model/design_report.h"
#include "report/output/page.h"
#include "report_invocation.h"

namespace lumepath::report {
namespace {

using Json = nlohmann::json;

const std::string examplesDir = std::string(LUMEPATH_SOURCE_DIR) + "/examples/";

// The figures that move with the glass, as JSON's derived and inUse carry them.
struct PlacedFigures {
    float objectiveDistance;
    float effectiveAperture;
    float apertureInUse;
    bool apertureLimited;
};

struct SplitCase {
    std::string name;
    std::string file;
    std::vector<std::string> glassArguments;
    int ownRow;
    float objectiveDiameter;
    PlacedFigures derived;
    PlacedFigures inUse;
};

void PrintTo(const SplitCase& value, std::ostream* out) {
    *out << value.name;
}

void expectPlaced(const Json& object, const PlacedFigures& expected, float objectiveDiameter) {
    EXPECT_NEAR(object["objectiveDistance"].get<double>(), expected.objectiveDistance, 1e-3);
    EXPECT_NEAR(object["effectiveAperture"].get<double>(), expected.effectiveAperture, 1e-3);
    EXPECT_NEAR(object["apertureInUse"].get<double>(), expected.apertureInUse, 1e-3);
    EXPECT_EQ(object["apertureLimited"].get<bool>(), expected.apertureLimited);
    EXPECT_LE(object["apertureInUse"].get<double>(), objectiveDiameter);
}

class DerivedAndInUse : public ::testing::TestWithParam<SplitCase> {};

TEST_P(DerivedAndInUse, KeepTheProgramsFiguresApartFromTheGlasses) {
    const SplitCase& expected = GetParam();
    std::vector<std::string> arguments{examplesDir + expected.file, "--json", "--catalogue"};
    arguments.insert(arguments.end(), expected.glassArguments.begin(),
                     expected.glassArguments.end());
    const testing::RunResult result = testing::runReportWith(arguments);
    ASSERT_EQ(result.status, 0) << result.err;
    const Json report = Json::parse(result.out);
    expectPlaced(report["derived"], expected.derived, expected.objectiveDiameter);
    expectPlaced(report["inUse"], expected.inUse, expected.objectiveDiameter);
    // The design's own catalogue row is the design itself, in the chosen glass.
    const Json& ownRow = report["catalogue"][expected.ownRow - 1];
    EXPECT_EQ(ownRow["fits"], true);
    expectPlaced(ownRow, expected.inUse, expected.objectiveDiameter);
}

INSTANTIATE_TEST_SUITE_P(Examples, DerivedAndInUse,
                         ::testing::Values(
                             // D 60, F 350, front 33 mm, glass 34.6 mm, 40 mm from the stop. The
                             // program's 0.333 * 34.6 = 11.5218 mm puts the objective
                             // 350 + 11.5218 - 74.6 = 286.9218 mm away; the front face stands
                             // 74.6 - 11.5218 = 63.0782 mm from the stop, and its 33 mm carried
                             // back to the objective is 350 / 63.0782 * 33 = 183.106 mm, far more
                             // than the 60 mm lens: 60 mm is in use.
                             SplitCase{"PrismProgramRule",
                                       "PRISM.DAT",
                                       {},
                                       3,
                                       60.0f,
                                       {286.9218f, 183.1060f, 60.0f, false},
                                       {286.9218f, 183.1060f, 60.0f, false}},
                             // BK7: 34.6 * 0.5168 / 1.5168 = 11.78882 mm, so 287.1888 mm and
                             // 350 / 62.81118 * 33 = 183.8845 mm, still not limiting.
                             SplitCase{"PrismBk7",
                                       "PRISM.DAT",
                                       {"--glass", "bk7"},
                                       3,
                                       60.0f,
                                       {286.9218f, 183.1060f, 60.0f, false},
                                       {287.1888f, 183.8845f, 60.0f, false}},
                             // The Porro (D 80, F 300, 20 mm faces, 88 mm glass, 30 mm from the
                             // stop): 300 + 29.304 - 118 = 211.304 mm and 300 / 88.696 * 20 =
                             // 67.6468 mm with the program's rule; BK7's 29.98312 mm gives
                             // 211.9831 mm and 300 / 88.01688 * 20 = 68.16874 mm, both limiting.
                             SplitCase{"PorroBk7",
                                       "PORRO.DAT",
                                       {"--glass", "bk7"},
                                       5,
                                       80.0f,
                                       {211.304f, 67.64679f, 67.64679f, true},
                                       {211.9831f, 68.16874f, 68.16874f, true}}),
                         [](const ::testing::TestParamInfo<SplitCase>& info) {
                             return info.param.name;
                         });

bool contains(const std::string& text, const std::string& pattern) {
    return std::regex_search(text, std::regex(pattern));
}

// The Porro and the prism example in BK7 (figures as worked out above). On
// axis the Porro passes (68.16874 / 80)^2 = 72.61 % of the light, with a
// 25 mm eyepiece (12x) a pupil of 68.16874 / 12 = 5.68 mm.
TEST(ChosenGlass, EveryPrintedFigureFollowsIt) {
    const testing::RunResult result =
        testing::runReportWith({examplesDir + "PORRO.DAT", examplesDir + "PRISM.DAT", "--glass",
                                "bk7", "--eyepiece", "25:52"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string& text = result.out;
    const std::size_t screenBlock =
        text.find("  As on the main screen (its eff counts the front face alone)\n");
    const std::size_t glassBlock = text.find("\n  Glass: BK7");
    ASSERT_LT(screenBlock, glassBlock);
    const std::string screen = text.substr(screenBlock, glassBlock - screenBlock);
    EXPECT_TRUE(contains(screen, R"(Prism to obj\.\s+211\.3 mm\n)")) << screen;
    EXPECT_TRUE(contains(screen, R"(\n\s+eff\s+67\.6 mm !\n)")) << screen;

    EXPECT_TRUE(contains(text, R"(\n\s+0 %\s+0\.00 mm\s+0\.000°\s+72\.6 %)")) << text;
    EXPECT_TRUE(contains(
        text,
        R"(Eyepieces \(glass: BK7, aperture in use 68\.17 mm\)\n.*\n\s+25\.0 mm\s+52\.0°\s+12\.0x\s+5\.68 mm)"))
        << text;
    EXPECT_TRUE(contains(text, R"(Side by side \(glass: BK7\)\n)")) << text;
    EXPECT_TRUE(contains(text, R"(\n  to obj\.\s+212\.0 mm\s+287\.2 mm\n)")) << text;
    EXPECT_TRUE(contains(text, R"(\n  eff\s+68\.2 mm !\s+60\.0 mm\n)")) << text;
}

// A mirror has no glass: whatever glass is asked for, the text says so
// instead of an index and a focus shift of 0.00 mm, and its figures are the
// program's (F - s = 400 - 62.25 = 337.75 mm to the objective).
TEST(ChosenGlass, MirrorHasNoGlassBlock) {
    for (const char* glass : {"", "bk7", "bak4", "1.6"}) {
        std::vector<std::string> arguments{examplesDir + "MIRROR.DAT"};
        if (*glass != '\0') {
            arguments.insert(arguments.end(), {"--glass", glass});
        }
        const testing::RunResult result = testing::runReportWith(arguments);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(contains(
            result.out, R"(\n  Glass: none, a diagonal mirror puts no glass in the light path\n)"))
            << glass << "\n"
            << result.out;
        EXPECT_FALSE(contains(result.out, "focus shift")) << glass;
        EXPECT_FALSE(contains(result.out, "Side by side")) << glass;
        EXPECT_TRUE(contains(result.out, R"(Diag\. to obj\.\s+337\.8 mm\n)")) << result.out;
        arguments.insert(arguments.end(), {"--svg", "-"});
        const testing::RunResult page = testing::runReportWith(arguments);
        ASSERT_EQ(page.status, 0) << page.err;
        EXPECT_TRUE(contains(page.out, R"(>glass</text>\n<text [^>]*>none \(a mirror\)</text>)"))
            << glass;
        EXPECT_FALSE(contains(page.out, "focus shift")) << glass;
    }
}

// The value written to the right of a label in the page's table of figures.
std::string tableValue(const Page& page, const std::string& label) {
    for (std::size_t i = 0; i + 1 < page.items.size(); ++i) {
        const auto* text = std::get_if<PageText>(&page.items[i]);
        const auto* next = std::get_if<PageText>(&page.items[i + 1]);
        if (text != nullptr && next != nullptr && text->text == label &&
            next->alignment == TextAnchor::End) {
            return next->text;
        }
    }
    return "(no " + label + ")";
}

TEST(ChosenGlass, PagesTableFollowsIt) {
    ReportRequest request;
    request.glass = {GlassKind::Bk7, 0.0f};
    request.eyepieces = {{25.0f, std::nullopt}};
    const std::string file = examplesDir + "PORRO.DAT";
    const Page page = reportPage(buildDesignReport(file, readDesign(file), request));
    EXPECT_EQ(tableValue(page, "Prism to obj."), "212.0 mm");
    EXPECT_EQ(tableValue(page, "eff"), "68.2 mm !");
    EXPECT_EQ(tableValue(page, "eyepiece 25 mm"), "12×, pupil 5.68 mm");
    // The axial rim ray, 68.17 / 2 mm off the axis of a 300 mm objective,
    // leaves at atan(34.08 / 300) = 6.48 degrees, runs at asin(sin 6.48 /
    // 1.5168) = 4.27 in BK7 and meets the Porro's faces at 45 - 4.27 = 40.73,
    // short of the critical angle asin(1 / 1.5168) = 41.25: not total.
    EXPECT_EQ(tableValue(page, "reflections"), "Porro pair, 4×, not total");
    EXPECT_EQ(tableValue(page, "glass"), "BK7, n 1.5168");
}

// A rear face that narrows the cone: 70/280, faces 33 and 6 mm, 34.6 mm of
// glass, a 4 mm stop 30 mm on. Seen from the stop the rear face projects to
// 6 * 280 / 30 = 56.0 mm of the objective, while the front face (33 mm at
// 30 + 0.667 * 34.6 = 53.08 mm) leaves all 70 mm; at 280 / 25 = 11.2x the
// pupil is 56 / 11.2 = 5.00 mm. The main screen counts the front face alone.
TEST(ApertureInUse, CountsTheRearFaceAndLeavesTheScreensFigure) {
    const Design design{.objectiveDiameter = 70.0f,
                        .objectiveFocalLength = 280.0f,
                        .prismType = 3,
                        .prismName = "own",
                        .frontAperture = 33.0f,
                        .rearAperture = 6.0f,
                        .prismThickness = 34.6f,
                        .fieldStopDiameter = 4.0f,
                        .stopDistance = 30.0f};
    ReportRequest request;
    request.eyepieces = {{25.0f, 52.0f}};
    const DesignReport report = buildDesignReport("REAR.DAT", design, request);
    EXPECT_FLOAT_EQ(report.glass.apertureInUse, 56.0f);
    EXPECT_TRUE(report.glass.apertureLimited);
    ASSERT_EQ(report.eyepieces.size(), 1u);
    EXPECT_NEAR(report.eyepieces.front().exitPupilMm, 5.0f, 1e-5);
    EXPECT_FLOAT_EQ(report.screen.apertureInUse, 70.0f);
    EXPECT_FALSE(report.screen.apertureLimited);
}

}  // namespace
}  // namespace lumepath::report
