// Designs whose values lie at the ends of the float range, through every
// part of the report: each run ends (a watch aborts a run that stalls) with
// a well-formed report or a one-line refusal, and a design scaled by a power
// of ten keeps the figures that are ratios.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <numbers>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "report_invocation.h"
#include "support/hang_watch.h"
#include "support/working_directory.h"

namespace lumepath::report {
namespace {

using testing::RunResult;

// The eight values of a design file, line by line; line 3 is the catalogue row.
using DesignValues = std::array<double, 8>;

constexpr DesignValues prismExample{60, 350, 3, 33, 33, 34.6, 27, 40};
constexpr DesignValues mirrorExample{60, 350, 12, 33, 33, 0, 27, 40};

std::string designText(const DesignValues& values) {
    std::string text;
    for (const double value : values) {
        char line[64];
        std::snprintf(line, sizeof line, " %.9g ,  x\r\n", value);
        text += line;
    }
    return text;
}

struct ExtremeDesign {
    std::string name;
    DesignValues values;
};

void PrintTo(const ExtremeDesign& value, std::ostream* out) {
    *out << value.name;
}

// Each number of the prism example made huge, tiny and zero in turn, then
// all of them huge or tiny together, a mixture, and the mirror with a
// diagonal far wider than any page (whose circle once held cairo's stroke
// for good).
std::vector<ExtremeDesign> extremeDesigns() {
    const std::array<const char*, 8> lineNames{"Objective", "Focal",     "",     "Front",
                                               "Rear",      "Thickness", "Stop", "Distance"};
    const std::array<std::pair<const char*, double>, 4> extremes{
        {{"Huge", 1e20}, {"AtTheTop", 3e38}, {"Tiny", 1e-30}, {"Zero", 0.0}}};
    std::vector<ExtremeDesign> designs;
    for (std::size_t line = 0; line < lineNames.size(); ++line) {
        if (line == 2) {
            continue;
        }
        for (const auto& [extremeName, value] : extremes) {
            DesignValues values = prismExample;
            values[line] = value;
            designs.push_back({std::string(lineNames[line]) + extremeName, values});
        }
    }
    designs.push_back({"AllHuge", {1e20, 1e20, 3, 1e20, 1e20, 1e20, 1e20, 1e20}});
    designs.push_back({"AllTiny", {1e-30, 1e-30, 3, 1e-30, 1e-30, 1e-30, 1e-30, 1e-30}});
    designs.push_back({"Mixed", {1e-30, 3e38, 3, 1e20, 1e20, 1e20, 1e-30, 3e38}});
    designs.push_back({"NegativeStop", {60, 350, 3, 33, 33, 34.6, -5, 40}});
    designs.push_back({"MirrorAllHuge", {1e20, 1e20, 12, 1e20, 1e20, 0, 1e20, 1e20}});
    DesignValues wideDiagonal = mirrorExample;
    wideDiagonal[4] = 1e30;
    designs.push_back({"MirrorDiagonalPastThePage", wideDiagonal});
    return designs;
}

enum class Output { Json, Svg, Png };

struct OptionSet {
    const char* name;
    std::vector<std::string> arguments;
    Output output;
};

void PrintTo(const OptionSet& value, std::ostream* out) {
    *out << value.name;
}

const std::vector<OptionSet> optionSets{
    {"FitAndCatalogue", {"--json", "--fit", "50", "--catalogue"}, Output::Json},
    {"FullLightFit", {"--json", "--fit", "100"}, Output::Json},
    {"BaK4AndEyepieces",
     {"--json", "--glass", "bak4", "--eyepiece", "25:52", "--eyepiece", "1:10"},
     Output::Json},
    {"Svg", {"--svg", "-"}, Output::Svg},
    {"Png", {"--png", "PAGE.PNG"}, Output::Png},
};

// Every number in the report is finite: a figure that cannot be worked out
// is null.
void expectFiniteNumbers(const nlohmann::json& value, const std::string& where) {
    if (value.is_number()) {
        EXPECT_TRUE(std::isfinite(value.get<double>())) << where;
    } else if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            expectFiniteNumbers(member, where + "." + key);
        }
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            expectFiniteNumbers(value[i], where + "[" + std::to_string(i) + "]");
        }
    }
}

std::string fileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ExtremeDesignRun : public ::testing::TestWithParam<std::tuple<ExtremeDesign, OptionSet>> {};

TEST_P(ExtremeDesignRun, EndsWithAReportOrOneLineSayingWhy) {
    const auto& [design, options] = GetParam();
    const ::lumepath::testing::TemporaryWorkingDirectory directory;
    ::lumepath::testing::writeFileBytes("CASE.DAT", designText(design.values));
    std::vector<std::string> arguments{"CASE.DAT"};
    arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());

    // A guard against a hang, not a measure of speed: such a run took
    // minutes before, and takes milliseconds.
    std::atomic<std::uint64_t> progress{0};
    const ::lumepath::testing::HangWatch watch(progress, 0, std::chrono::seconds(30));
    const RunResult result = testing::runReportWith(arguments);
    ++progress;

    if (result.status != 0) {
        // The design (status 2) or its page (status 1) is refused, in one line.
        EXPECT_TRUE(result.status == 1 || result.status == 2) << result.status;
        EXPECT_EQ(result.err.rfind("lumepath-report: CASE.DAT: ", 0), 0u) << result.err;
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
        return;
    }
    EXPECT_EQ(result.err, "");
    switch (options.output) {
        case Output::Json: {
            // The parser takes no NaN or infinity, so a report with one fails here.
            const nlohmann::json report = nlohmann::json::parse(result.out);
            expectFiniteNumbers(report, "report");
            if (options.arguments[1] == "--fit") {
                EXPECT_TRUE(report["fit"].is_object());
            }
            break;
        }
        case Output::Svg:
            EXPECT_EQ(result.out.rfind("<?xml", 0), 0u);
            EXPECT_NE(result.out.find("</svg>"), std::string::npos);
            EXPECT_EQ(result.out.find("nan"), std::string::npos);
            EXPECT_EQ(result.out.find("inf"), std::string::npos);
            break;
        case Output::Png:
            EXPECT_EQ(fileBytes("PAGE.PNG").substr(0, 8), "\x89PNG\r\n\x1a\n");
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Designs, ExtremeDesignRun,
                         ::testing::Combine(::testing::ValuesIn(extremeDesigns()),
                                            ::testing::ValuesIn(optionSets)),
                         [](const ::testing::TestParamInfo<ExtremeDesignRun::ParamType>& info) {
                             return std::get<0>(info.param).name + "_" +
                                    std::get<1>(info.param).name;
                         });

nlohmann::json jsonReport(const DesignValues& values, const std::vector<std::string>& options) {
    const ::lumepath::testing::TemporaryWorkingDirectory directory;
    ::lumepath::testing::writeFileBytes("CASE.DAT", designText(values));
    std::vector<std::string> arguments{"CASE.DAT", "--json"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::atomic<std::uint64_t> progress{0};
    const ::lumepath::testing::HangWatch watch(progress, 0, std::chrono::seconds(30));
    const RunResult result = testing::runReportWith(arguments);
    ++progress;
    EXPECT_EQ(result.status, 0) << result.err;
    return result.status == 0 ? nlohmann::json::parse(result.out) : nlohmann::json::object();
}

// Every length of the prism example times a power of ten: the same light
// path at another size. The ratios are those of the example, worked out by
// hand: f/ = 350 / 60 = 5.8333, FOV = 2 atan(13.5 / 350) = 4.4178 degrees;
// the lit fields, the fitted face and the widest stop scale with it, so
// over the scale they are the example's own.
class ScaledDesign : public ::testing::TestWithParam<double> {};

TEST_P(ScaledDesign, KeepsItsRatiosAndItsFit) {
    const double scale = GetParam();
    DesignValues scaled = prismExample;
    for (std::size_t line = 0; line < scaled.size(); ++line) {
        if (line != 2) {
            scaled[line] *= scale;
        }
    }
    const std::vector<std::string> options{"--fit", "50", "--glass", "bk7"};
    const nlohmann::json example = jsonReport(prismExample, options);
    const nlohmann::json report = jsonReport(scaled, options);
    ASSERT_TRUE(report.contains("fit"));
    ASSERT_TRUE(report["fit"]["aperture"].is_number());

    const auto near = [](double actual, double expected) {
        EXPECT_NEAR(actual, expected, 2e-6 * std::abs(expected));
    };
    near(report["derived"]["focalRatio"].get<double>(), 350.0 / 60.0);
    near(report["derived"]["fieldOfView"].get<double>(),
         2.0 * std::atan(13.5 / 350.0) * 180.0 / std::numbers::pi);
    near(report["illumination"]["fullDiameterDeg"].get<double>(),
         example["illumination"]["fullDiameterDeg"].get<double>());
    for (const char* key : {"fullDiameterMm", "diameter75Mm", "diameter50Mm"}) {
        near(report["illumination"][key].get<double>() / scale,
             example["illumination"][key].get<double>());
    }
    for (const char* key : {"aperture", "thickness", "widestStopMm"}) {
        near(report["fit"][key].get<double>() / scale, example["fit"][key].get<double>());
    }
}

INSTANTIATE_TEST_SUITE_P(PowersOfTen, ScaledDesign, ::testing::Values(1e20, 1e35, 1e-20, 1e-30),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return "Index" + std::to_string(info.index);
                         });

// Where no face size can be fitted, the fit says so and the rest stands: a
// stop 3E38 mm wide that no face lights to half; a front face of zero
// width, which gives no glass per mm of face to keep; a glass path of 3E38
// mm, whose glass per mm of face overflows the floats for any face above
// 3.4E38 / (3E38 / 33) = 37 mm, while below that the path through it puts
// the stop out of the light.
struct NoFace {
    const char* name;
    std::size_t line;
    double value;
};

class FitWithoutAFace : public ::testing::TestWithParam<NoFace> {};

TEST_P(FitWithoutAFace, IsNullAndTheReportStands) {
    const NoFace& row = GetParam();
    DesignValues values = prismExample;
    values[row.line] = row.value;
    const nlohmann::json report = jsonReport(values, {"--fit", "50"});
    ASSERT_TRUE(report.contains("fit"));
    EXPECT_TRUE(report["fit"]["aperture"].is_null());
    EXPECT_TRUE(report["fit"]["thickness"].is_null());
    EXPECT_TRUE(report["derived"]["focalRatio"].is_number());
}

INSTANTIATE_TEST_SUITE_P(Designs, FitWithoutAFace,
                         ::testing::Values(NoFace{"StopAtTheTop", 6, 3e38},
                                           NoFace{"FrontFaceZero", 3, 0.0},
                                           NoFace{"GlassAtTheTop", 5, 3e38}),
                         [](const ::testing::TestParamInfo<NoFace>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace lumepath::report
