// The report's files and JSON: the keys and types of the JSON for every
// example, the SVG page against a reference picture, and the PNG's form.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "report_invocation.h"
#include "support/working_directory.h"

namespace lumepath::report {
namespace {

using Json = nlohmann::json;

const std::string examplesDir = std::string(LUMEPATH_SOURCE_DIR) + "/examples/";
const std::string referenceDir = std::string(LUMEPATH_SOURCE_DIR) + "/tests/report/data/";

int run(const std::vector<std::string>& arguments, std::string& out) {
    const testing::RunResult result = testing::runReportWith(arguments);
    out = result.out;
    return result.status;
}

enum class Kind { Number, NumberOrNull, Boolean, Text, Array, Object };

bool hasKind(const Json& value, Kind kind) {
    switch (kind) {
        case Kind::Number:
            return value.is_number();
        case Kind::NumberOrNull:
            return value.is_number() || value.is_null();
        case Kind::Boolean:
            return value.is_boolean();
        case Kind::Text:
            return value.is_string();
        case Kind::Array:
            return value.is_array();
        case Kind::Object:
            return value.is_object();
    }
    return false;
}

void expectKeys(const Json& object, const std::vector<std::pair<std::string, Kind>>& keys) {
    ASSERT_TRUE(object.is_object()) << object.dump();
    for (const auto& [key, kind] : keys) {
        ASSERT_TRUE(object.contains(key)) << key << " missing from " << object.dump();
        EXPECT_TRUE(hasKind(object[key], kind)) << key << " is " << object[key].dump();
    }
}

void expectDesignReport(const Json& report) {
    expectKeys(report, {{"file", Kind::Text},
                        {"design", Kind::Object},
                        {"derived", Kind::Object},
                        {"glass", Kind::Object},
                        {"illumination", Kind::Object},
                        {"eyepieces", Kind::Array},
                        {"catalogue", Kind::Array},
                        {"reflection", Kind::Object},
                        {"exitPupil", Kind::Object},
                        {"fit", Kind::Object}});
    expectKeys(report["design"], {{"objectiveDiameter", Kind::Number},
                                  {"objectiveFocalLength", Kind::Number},
                                  {"prismType", Kind::Number},
                                  {"prismName", Kind::Text},
                                  {"frontAperture", Kind::Number},
                                  {"rearAperture", Kind::Number},
                                  {"prismThickness", Kind::Number},
                                  {"fieldStopDiameter", Kind::Number},
                                  {"stopDistance", Kind::Number}});
    EXPECT_EQ(report["design"].size(), 9u);
    expectKeys(report["derived"], {{"fieldOfView", Kind::Number},
                                   {"focalRatio", Kind::Number},
                                   {"focusPathLength", Kind::Number},
                                   {"objectiveDistance", Kind::Number},
                                   {"effectiveAperture", Kind::Number},
                                   {"apertureLimited", Kind::Boolean}});
    expectKeys(report["glass"], {{"index", Kind::Number}, {"focusShift", Kind::Number}});
    const Json& light = report["illumination"];
    expectKeys(light, {{"curve", Kind::Array},
                       {"fullDiameterMm", Kind::Number},
                       {"diameter75Mm", Kind::Number},
                       {"diameter50Mm", Kind::Number}});
    ASSERT_GE(light["curve"].size(), 5u);
    for (const Json& point : light["curve"]) {
        expectKeys(point, {{"heightMm", Kind::Number},
                           {"fieldDeg", Kind::Number},
                           {"percent", Kind::Number},
                           {"magnitudes", Kind::NumberOrNull},
                           {"limitedBy", Kind::Text},
                           {"reflectedPercent", Kind::Number},
                           {"deliveredPercent", Kind::Number}});
        EXPECT_TRUE(std::string("none front rear front+rear diagonal")
                        .find(point["limitedBy"].get<std::string>()) != std::string::npos);
    }
    ASSERT_EQ(report["eyepieces"].size(), 1u);
    expectKeys(report["eyepieces"][0], {{"focalLength", Kind::Number},
                                        {"magnification", Kind::Number},
                                        {"exitPupil", Kind::Number},
                                        {"trueField", Kind::Number}});
    expectKeys(report["reflection"], {{"kind", Kind::Text},
                                      {"reflections", Kind::Number},
                                      {"axialIncidenceDeg", Kind::NumberOrNull},
                                      {"criticalAngleDeg", Kind::NumberOrNull},
                                      {"marginDeg", Kind::NumberOrNull},
                                      {"total", Kind::Boolean}});
    expectKeys(report["exitPupil"], {{"onAxisMm", Kind::Number},
                                     {"edgeMm", Kind::Number},
                                     {"edgeAcrossMm", Kind::Number},
                                     {"magnification", Kind::NumberOrNull}});
    expectKeys(report["fit"], {{"edgePercent", Kind::Number},
                               {"aperture", Kind::NumberOrNull},
                               {"thickness", Kind::NumberOrNull},
                               {"objectiveDistance", Kind::NumberOrNull},
                               {"effectiveAperture", Kind::NumberOrNull},
                               {"catalogueRow", Kind::NumberOrNull},
                               {"widestStopMm", Kind::Number}});
    ASSERT_EQ(report["catalogue"].size(), 15u);
    for (const Json& row : report["catalogue"]) {
        expectKeys(row, {{"row", Kind::Number},
                         {"name", Kind::Text},
                         {"effectiveAperture", Kind::Number},
                         {"apertureLimited", Kind::Boolean},
                         {"objectiveDistance", Kind::Number},
                         {"fullDiameterMm", Kind::Number},
                         {"edgePercent", Kind::Number}});
    }
}

class ExampleJson : public ::testing::TestWithParam<std::string> {};

TEST_P(ExampleJson, HasEveryKeyWithItsType) {
    std::string out;
    ASSERT_EQ(run({examplesDir + GetParam(), "--json", "--eyepiece", "25:52", "--catalogue",
                   "--fit", "75"},
                  out),
              0);
    const Json report = Json::parse(out);
    expectDesignReport(report);
    EXPECT_EQ(report["file"], examplesDir + GetParam());
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleJson,
                         ::testing::Values("PRISM.DAT", "MIRROR.DAT", "PORRO.DAT"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param.substr(0, info.param.find('.'));
                         });

struct ReflectionCase {
    std::string file;
    std::string kind;
    int reflections;
    Json axialIncidenceDeg;  // null for a mirror
};

void PrintTo(const ReflectionCase& value, std::ostream* out) {
    *out << value.file;
}

class ExampleReflection : public ::testing::TestWithParam<ReflectionCase> {};

// The glass's reflection and margin and the reflections' own are one
// figure, and each point delivers its light times the share kept.
TEST_P(ExampleReflection, SaysOneThingEverywhere) {
    std::string out;
    ASSERT_EQ(run({examplesDir + GetParam().file, "--json"}, out), 0);
    const Json report = Json::parse(out);
    const Json& reflection = report["reflection"];
    EXPECT_EQ(reflection["kind"], GetParam().kind);
    EXPECT_EQ(reflection["reflections"], GetParam().reflections);
    EXPECT_EQ(reflection["axialIncidenceDeg"], GetParam().axialIncidenceDeg);
    EXPECT_TRUE(report["fit"].is_null());
    const Json& glass = report["glass"];
    if (reflection["kind"] == "mirror") {
        EXPECT_TRUE(reflection["marginDeg"].is_null());
        EXPECT_EQ(glass["reflection"], "no glass");
    } else {
        EXPECT_EQ(glass["reflectionMarginDeg"], reflection["marginDeg"]);
        EXPECT_EQ(glass["reflection"], reflection["total"].get<bool>() ? "total" : "partly lost");
    }
    for (const Json& point : report["illumination"]["curve"]) {
        EXPECT_NEAR(
            point["deliveredPercent"].get<double>(),
            point["percent"].get<double>() * point["reflectedPercent"].get<double>() / 100.0, 1e-4);
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleReflection,
                         ::testing::Values(ReflectionCase{"PRISM.DAT", "right-angle", 1, 45.0},
                                           ReflectionCase{"PORRO.DAT", "porro-pair", 4, 45.0},
                                           ReflectionCase{"MIRROR.DAT", "mirror", 1, nullptr}),
                         [](const ::testing::TestParamInfo<ReflectionCase>& info) {
                             return info.param.file.substr(0, info.param.file.find('.'));
                         });

TEST(ReportJson, SeveralDesignsMakeAnArrayInTheirOrder) {
    std::string out;
    ASSERT_EQ(
        run({examplesDir + "PORRO.DAT", examplesDir + "PRISM.DAT", "--json", "--eyepiece", "10"},
            out),
        0);
    const Json reports = Json::parse(out);
    ASSERT_TRUE(reports.is_array());
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0]["design"]["prismName"], "small Porro-20");
    EXPECT_EQ(reports[1]["design"]["prismName"], "1-1/4 in. prism");
    EXPECT_TRUE(reports[0]["eyepieces"][0]["neededFieldStop"].is_null());
    // Floats are written as their shortest decimal, as the design file has them.
    EXPECT_EQ(reports[1]["design"]["prismThickness"].dump(), "34.6");
}

std::string fileBytes(const std::filesystem::path& path) {
    return ::lumepath::testing::readFileBytes(path);
}

// The page of the prism example, looked at in a browser when it was made
// (scripts/update_report_golden.sh writes it again after a deliberate change).
TEST(ReportPage, SvgMatchesReference) {
    const ::lumepath::testing::TemporaryWorkingDirectory directory;
    std::filesystem::copy_file(examplesDir + "PRISM.DAT", "PRISM.DAT");
    std::string out;
    ASSERT_EQ(run({"PRISM.DAT", "--svg", "page.svg"}, out), 0);
    const std::string actual = fileBytes("page.svg");
    const std::string expected = fileBytes(referenceDir + "prism_page.svg");
    if (actual != expected) {
        const std::filesystem::path kept =
            std::filesystem::temp_directory_path() / "prism_page.actual.svg";
        ::lumepath::testing::writeFileBytes(kept, actual);
        ADD_FAILURE() << "the SVG page differs from the reference; it is kept in " << kept;
    }
}

TEST(ReportPage, PngIsThePagesSize) {
    const ::lumepath::testing::TemporaryWorkingDirectory directory;
    std::string out;
    ASSERT_EQ(run({examplesDir + "PORRO.DAT", "--png", "page.png"}, out), 0);
    const std::string png = fileBytes("page.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    const auto bigEndian = [&png](std::size_t offset) {
        return (static_cast<unsigned char>(png[offset]) << 24) |
               (static_cast<unsigned char>(png[offset + 1]) << 16) |
               (static_cast<unsigned char>(png[offset + 2]) << 8) |
               static_cast<unsigned char>(png[offset + 3]);
    };
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(bigEndian(16), 1000u);
    EXPECT_EQ(bigEndian(20), 800u);
}

TEST(ReportPage, SeveralDesignsGetAPageEach) {
    const ::lumepath::testing::TemporaryWorkingDirectory directory;
    std::string out;
    ASSERT_EQ(run({examplesDir + "PRISM.DAT", examplesDir + "MIRROR.DAT", "--svg", "out.svg"}, out),
              0);
    EXPECT_TRUE(std::filesystem::is_regular_file("out-PRISM.svg"));
    EXPECT_TRUE(std::filesystem::is_regular_file("out-MIRROR.svg"));
    EXPECT_FALSE(std::filesystem::exists("out.svg"));
    EXPECT_NE(fileBytes("out-PRISM.svg"), fileBytes("out-MIRROR.svg"));
}

}  // namespace
}  // namespace lumepath::report
