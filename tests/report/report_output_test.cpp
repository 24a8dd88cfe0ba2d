// The report's files and JSON: the keys and types of the JSON for every
// example, the SVG and PNG pages against reference pictures, and the PNG's form.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "report_invocation.h"
#include "support/working_directory.h"

namespace lumepath::report {
namespace {

using Json = nlohmann::ordered_json;  // keeps the keys in the order written

// Ends in a slash so that a file name can be appended directly. Tests that have moved to a
// temporary working directory still open these paths, so the macro has to give a path that does
// not depend on the current directory.
const std::string examplesDir = std::string(LUMEPATH_SOURCE_DIR) + "/examples/";
const std::string referenceDir = std::string(LUMEPATH_SOURCE_DIR) + "/tests/report/data/";

int run(const std::vector<std::string>& arguments, std::string& out) {
    // Plain testing here finds lumepath::report::testing first. That is why GoogleTest is written
    // ::testing and the support helpers ::lumepath::testing throughout this file.
    const testing::RunResult result = testing::runReportWith(arguments);
    // Replaces what out held, so one string can serve several runs in a test. The error stream is
    // dropped: a run that fails shows up by its status alone.
    out = result.out;
    return result.status;
}

// The OrNull kinds are for figures that may not exist for a design. A null under one of the plain
// kinds is a failure.
enum class Kind { Number, NumberOrNull, Boolean, Text, TextOrNull, Array, Object };

// is_number takes integers and fractions alike, so 45 and 45.0 both pass as Number.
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
        case Kind::TextOrNull:
            return value.is_string() || value.is_null();
        case Kind::Array:
            return value.is_array();
        case Kind::Object:
            return value.is_object();
    }
    // Reached only by a value outside the enumerators. The switch has no default, which lets a
    // compiler warn when a new Kind is left out of it.
    return false;
}

// Checks that each listed key is there with its kind; keys beyond the list pass. A failed ASSERT
// leaves this helper only, and the caller carries on with its next check.
void expectKeys(const Json& object, const std::vector<std::pair<std::string, Kind>>& keys) {
    ASSERT_TRUE(object.is_object()) << object.dump();
    for (const auto& [key, kind] : keys) {
        // Has to come before the lookup below: on a const object, operator[] with a key that is
        // absent is undefined behaviour, not a null.
        ASSERT_TRUE(object.contains(key)) << key << " missing from " << object.dump();
        EXPECT_TRUE(hasKind(object[key], kind)) << key << " is " << object[key].dump();
    }
}

// Expects the report of a run with exactly one --eyepiece, with --catalogue and with --fit.
// Without --fit, for instance, "fit" is null and fails the Object check.
void expectDesignReport(const Json& report) {
    ASSERT_TRUE(report.is_object());
    // Holds only because Json is the ordered type: the default nlohmann::json sorts its keys, and
    // "catalogue" would then come first.
    EXPECT_EQ(report.begin().key(), "schemaVersion");
    EXPECT_EQ(report["schemaVersion"], 3);
    expectKeys(report, {{"file", Kind::Text},
                        {"design", Kind::Object},
                        {"derived", Kind::Object},
                        {"inUse", Kind::Object},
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
    // With the nine keys just found, a size of nine means there are no others. The other sections
    // are not closed in this way and may gain keys.
    EXPECT_EQ(report["design"].size(), 9u);
    expectKeys(report["derived"], {{"fieldOfView", Kind::Number},
                                   {"focalRatio", Kind::Number},
                                   {"focusPathLength", Kind::Number},
                                   {"objectiveDistance", Kind::Number},
                                   {"effectiveAperture", Kind::Number},
                                   {"apertureInUse", Kind::Number},
                                   {"apertureLimited", Kind::Boolean}});
    // The same four names also stand in "derived"; here they are checked as a section of their
    // own.
    expectKeys(report["inUse"], {{"objectiveDistance", Kind::Number},
                                 {"effectiveAperture", Kind::Number},
                                 {"apertureInUse", Kind::Number},
                                 {"apertureLimited", Kind::Boolean}});
    expectKeys(report["glass"], {{"index", Kind::Number}, {"focusShift", Kind::Number}});
    const Json& light = report["illumination"];
    expectKeys(light, {{"curve", Kind::Array},
                       {"fullDiameterMm", Kind::NumberOrNull},
                       {"diameter75Mm", Kind::NumberOrNull},
                       {"diameter50Mm", Kind::NumberOrNull},
                       {"fullDiameterDeg", Kind::NumberOrNull},
                       {"diameter75Deg", Kind::NumberOrNull},
                       {"diameter50Deg", Kind::NumberOrNull}});
    // Stops here on a short curve, since the loop below would check nothing at all on an empty
    // one.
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
    // Indexing a const array past its end is undefined, so the size is settled before element 0 is
    // read.
    ASSERT_EQ(report["eyepieces"].size(), 1u);
    expectKeys(report["eyepieces"][0], {{"focalLength", Kind::Number},
                                        {"magnification", Kind::Number},
                                        {"exitPupil", Kind::Number},
                                        {"trueField", Kind::Number}});
    // The angles may be null because a mirror has no glass: its axial incidence and its margin are
    // both written as null.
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
                               {"widestStopMm", Kind::NumberOrNull}});
    // One entry for each catalogue row. Row numbers count from 1 and the array from 0, so row 5 is
    // found at index 4 in the tests below.
    ASSERT_EQ(report["catalogue"].size(), 15u);
    for (const Json& row : report["catalogue"]) {
        expectKeys(row, {{"row", Kind::Number},
                         {"name", Kind::Text},
                         {"fits", Kind::Boolean},
                         {"reason", Kind::TextOrNull},
                         {"effectiveAperture", Kind::Number},
                         {"apertureInUse", Kind::Number},
                         {"apertureLimited", Kind::Boolean},
                         {"objectiveDistance", Kind::Number},
                         {"fullDiameterMm", Kind::NumberOrNull},
                         {"edgePercent", Kind::Number}});
        // A reason is given exactly when the row does not fit.
        EXPECT_EQ(row["fits"].get<bool>(), row["reason"].is_null()) << row.dump();
    }
}

// The parameter is a bare file name in the examples directory.
class ExampleJson : public ::testing::TestWithParam<std::string> {};

TEST_P(ExampleJson, HasEveryKeyWithItsType) {
    std::string out;
    // The three options after --json fill the sections expectDesignReport insists on. "25:52"
    // gives the eyepiece an apparent field after the colon, which the runs with a plain "10" leave
    // out.
    ASSERT_EQ(run({examplesDir + GetParam(), "--json", "--eyepiece", "25:52", "--catalogue",
                   "--fit", "75"},
                  out),
              0);
    // parse throws on anything before or after the one JSON value, so this also checks that
    // nothing else was written to the output stream.
    const Json report = Json::parse(out);
    expectDesignReport(report);
    // The path comes back as it was given on the command line, directory included.
    EXPECT_EQ(report["file"], examplesDir + GetParam());
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleJson,
                         ::testing::Values("PRISM.DAT", "MIRROR.DAT", "PORRO.DAT"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // GoogleTest takes only letters, digits and underscores in a
                             // parameter's name, so the part from the dot on is cut: PRISM.DAT
                             // becomes PRISM.
                             return info.param.substr(0, info.param.find('.'));
                         });

// The incidence is held as Json, not as a double, so that one field can expect either a number or
// null.
struct ReflectionCase {
    std::string file;
    std::string kind;
    int reflections;
    Json axialIncidenceDeg;  // null for a mirror
};

// GoogleTest finds this by its argument type and prints the file name where it would otherwise
// dump the parameter's contents.
void PrintTo(const ReflectionCase& value, std::ostream* out) {
    *out << value.file;
}

class ExampleReflection : public ::testing::TestWithParam<ReflectionCase> {};

// The glass's reflection and margin and the reflections' own are one
// figure, and each point delivers its light times the share kept times what
// the surfaces and the glass let through.
TEST_P(ExampleReflection, SaysOneThingEverywhere) {
    std::string out;
    ASSERT_EQ(run({examplesDir + GetParam().file, "--json"}, out), 0);
    const Json report = Json::parse(out);
    const Json& reflection = report["reflection"];
    EXPECT_EQ(reflection["kind"], GetParam().kind);
    EXPECT_EQ(reflection["reflections"], GetParam().reflections);
    // Json against Json: numbers compare by value, and null equals only null, so a mirror reported
    // at 0 degrees would fail.
    EXPECT_EQ(reflection["axialIncidenceDeg"], GetParam().axialIncidenceDeg);
    // This run has no --fit. The key is still written, with null in place of the object.
    EXPECT_TRUE(report["fit"].is_null());
    const Json& glass = report["glass"];
    // A mirror has no margin to compare, so the glass section must say so in words. With a prism,
    // the margin and the verdict must agree between the two sections.
    if (reflection["kind"] == "mirror") {
        EXPECT_TRUE(reflection["marginDeg"].is_null());
        EXPECT_EQ(glass["reflection"], "no glass");
    } else {
        EXPECT_EQ(glass["reflectionMarginDeg"], reflection["marginDeg"]);
        EXPECT_EQ(glass["reflection"], reflection["total"].get<bool>() ? "total" : "partly lost");
    }
    for (const Json& point : report["illumination"]["curve"]) {
        // Three percentages multiplied carry a factor of 100 * 100 too many, hence the 10000. A
        // point with 71.5 % lit, all of it reflected and 90 % transmitted delivers 71.5 * 100 * 90
        // / 10000 = 64.35 %.
        EXPECT_NEAR(point["deliveredPercent"].get<double>(),
                    point["percent"].get<double>() * point["reflectedPercent"].get<double>() *
                        point["transmittedPercent"].get<double>() / 10000.0,
                    0.02);
        // The loss in surfaces and glass is one figure for the whole design, so each point of the
        // curve repeats it exactly.
        EXPECT_EQ(point["transmittedPercent"], report["transmission"]["transmittedPercent"]);
    }
}

// The mirror counts one reflection, as the right-angle prism does, so the two are told apart by
// the kind and by the incidence. The nullptr becomes a JSON null.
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
    // A single design is written as a bare object, as the tests above read it; with two designs
    // the top level is an array.
    ASSERT_TRUE(reports.is_array());
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0]["design"]["prismName"], "small Porro-20");
    EXPECT_EQ(reports[1]["design"]["prismName"], "1-1/4 in. prism");
    EXPECT_TRUE(reports[0]["eyepieces"][0]["neededFieldStop"].is_null());
    // Floats are written as their shortest decimal, as the design file has them.
    EXPECT_EQ(reports[1]["design"]["prismThickness"].dump(), "34.6");
}

// The Porro example's centre gets (67.6468 / 80)^2 = 71.5 % of the light,
// so it has no 100 % or 75 % field at all, and no field stop of its prism
// gets 80 %; its own catalogue row is the same design; an eyepiece without
// an apparent field has no field from it.
TEST(ReportJson, FiguresThatDoNotExistAreNull) {
    std::string out;
    ASSERT_EQ(
        run({examplesDir + "PORRO.DAT", "--json", "--eyepiece", "10", "--catalogue", "--fit", "80"},
            out),
        0);
    const Json report = Json::parse(out);
    const Json& light = report["illumination"];
    for (const char* key : {"fullDiameterMm", "diameter75Mm", "fullDiameterDeg", "diameter75Deg"}) {
        EXPECT_TRUE(light[key].is_null()) << key << " is " << light[key].dump();
    }
    // The counterpart to the nulls above: the centre's 71.5 % lies above 50 %, so the light does
    // fall through that level at some diameter and the figure exists.
    EXPECT_TRUE(light["diameter50Mm"].is_number());
    // The curve starts on the axis: 67.6468 / 80 = 0.845585, and its square is 0.715014.
    EXPECT_NEAR(light["curve"][0]["percent"].get<double>(), 71.5014, 1e-3);
    const Json& eyepiece = report["eyepieces"][0];
    for (const char* key : {"apparentField", "trueFieldFromApparent", "neededFieldStop"}) {
        EXPECT_TRUE(eyepiece[key].is_null()) << key << " is " << eyepiece[key].dump();
    }
    const Json& ownRow = report["catalogue"][4];
    EXPECT_EQ(ownRow["name"], "small Porro-20");
    // Two nulls with different meanings: no fully lit field exists for this row, while the missing
    // reason says that the row fits.
    EXPECT_TRUE(ownRow["fullDiameterMm"].is_null());
    EXPECT_TRUE(ownRow["reason"].is_null());
    // Only the figure is null, not the section. Looking up a key in a null "fit" would throw.
    EXPECT_TRUE(report["fit"]["widestStopMm"].is_null()) << report["fit"].dump();
}

// A 50 mm f/2 objective with 30 mm from the prism to the stop: the big
// Porro-24.5's 110 mm of glass puts the objective 100 + 0.333 * 110 - 140 =
// -3.37 mm from its front face, and the 2.6 in. mirror's 66 mm minor axis
// needs 33 mm to the stop. The small Porro (88 mm) stands 11.304 mm clear.
TEST(ReportCatalogue, RowThatDoesNotFitSaysWhy) {
    // Declared first, so that the relative name SHORT.DAT is written and read in this directory.
    // The file's eight lines hold the design's values in the order of the JSON keys, the third
    // giving both the prism's type and its name: a 27 mm field stop, 30 mm from the prism.
    const ::lumepath::testing::TemporaryWorkingDirectory directory;
    ::lumepath::testing::writeFileBytes(
        "SHORT.DAT",
        " 50 , a\r\n 100 , b\r\n 3 , 1-1/4 in. prism\r\n 33 , c\r\n 33 , d\r\n"
        " 34.6 , e\r\n 27 , f\r\n 30 , g\r\n");
    std::string out;
    ASSERT_EQ(run({"SHORT.DAT", "--json", "--catalogue"}, out), 0);
    const Json rows = Json::parse(out)["catalogue"];
    EXPECT_EQ(rows[5]["fits"], false);
    EXPECT_EQ(rows[5]["reason"], "the prism reaches 3.37 mm past the objective");
    // The JSON keeps the sign, negative for an objective inside the prism, while the sentence
    // above gives the overlap as a positive length.
    EXPECT_NEAR(rows[5]["objectiveDistance"].get<double>(), -3.37, 1e-4);
    EXPECT_EQ(rows[13]["fits"], false);
    EXPECT_EQ(rows[13]["reason"],
              "the diagonal is 30.00 mm from the field stop, less than half its minor axis "
              "(33.00 mm)");
    // The path of 100 mm grows by 0.333 of the 88 mm of glass, and the prism and the stop's
    // distance use up 88 + 30: 100 + 29.304 - 118 = 11.304.
    EXPECT_EQ(rows[4]["fits"], true);
    EXPECT_NEAR(rows[4]["objectiveDistance"].get<double>(), 11.304, 1e-4);

    // The same run as text. The misfit's row gives its reason in place of the figures.
    ASSERT_EQ(run({"SHORT.DAT", "--catalogue"}, out), 0);
    // The newlines at both ends tie the match to a whole line that ends with the reason, and \s+
    // leaves the column widths free.
    const std::regex misfit(
        R"(\n\s+6\s+big Porro-24\.5\s+24\.5 mm\s+110\.0 mm\s+does not fit: the prism reaches 3\.37 mm past the objective\n)");
    EXPECT_TRUE(std::regex_search(out, misfit)) << out;
    // A dot does not match a newline, so the distance has to stand on the small Porro's own line.
    // The table rounds 11.304 to one decimal.
    const std::regex fits(R"(\n\s+5\s+small Porro-20\s+20\.0 mm\s+88\.0 mm\s+.*\s11\.3 mm\s)");
    EXPECT_TRUE(std::regex_search(out, fits)) << out;
}

std::string fileBytes(const std::filesystem::path& path) {
    return ::lumepath::testing::readFileBytes(path);
}

// The page of the prism example, looked at in a browser when it was made
// (scripts/update_report_golden.sh writes it again after a deliberate change).
TEST(ReportPage, SvgMatchesReference) {
    const ::lumepath::testing::TemporaryWorkingDirectory directory;
    // Copied so that the run is given the bare name. The page's title carries the file name, and a
    // path from this machine would not match the reference.
    std::filesystem::copy_file(examplesDir + "PRISM.DAT", "PRISM.DAT");
    std::string out;
    ASSERT_EQ(run({"PRISM.DAT", "--svg", "page.svg"}, out), 0);
    const std::string actual = fileBytes("page.svg");
    const std::string expected = fileBytes(referenceDir + "prism_page.svg");
    // Compared byte for byte. The plain if, in place of EXPECT_EQ, keeps the text of two whole
    // pages out of the failure message.
    if (actual != expected) {
        // Put in the system's temporary directory and not in the test's own, so that it can still
        // be looked at afterwards. A later failure writes over it.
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
    // The header fields read below end at byte 23. The check comes first because the lambda
    // indexes without one.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // Each char goes through unsigned char because plain char may be signed: the last byte of
    // 1200, 0xB0, would otherwise be negative and its sign bits would fill the upper bytes. Bytes
    // 00 00 04 B0 give 4 * 256 + 176 = 1200.
    const auto bigEndian = [&png](std::size_t offset) {
        return (static_cast<unsigned char>(png[offset]) << 24) |
               (static_cast<unsigned char>(png[offset + 1]) << 16) |
               (static_cast<unsigned char>(png[offset + 2]) << 8) |
               static_cast<unsigned char>(png[offset + 3]);
    };
    // A PNG opens with its 8-byte signature and the 4-byte length of the first chunk, so that
    // chunk's name is at 12, the width at 16 and the height at 20.
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(bigEndian(16), 1200u);
    EXPECT_EQ(bigEndian(20), 840u);
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// cairo returns a surface even when the file is missing or damaged, with the error in its status,
// so callers must check cairo_surface_status before using the pixels. The caller owns the result.
Surface readPng(const std::string& path) {
    return {cairo_image_surface_create_from_png(path.c_str()), &cairo_surface_destroy};
}

// The control for the comparison with the reference: a page of the right size with nothing drawn
// on it.
Surface blankPage(int widthPx, int heightPx) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, widthPx, heightPx),
                    &cairo_surface_destroy);
    cairo_t* cairo = cairo_create(surface.get());
    // A new image surface starts as zeros, which is black in this format, so the white has to be
    // painted.
    cairo_set_source_rgb(cairo, 1.0, 1.0, 1.0);
    cairo_paint(cairo);
    cairo_destroy(cairo);
    // Completes any pending drawing before differingPixels reads the surface's memory directly.
    cairo_surface_flush(surface.get());
    return surface;
}

// Pixels whose red, green or blue differ by more than a quarter of the range:
// enough to pass another machine's antialiasing and hinting of the same
// picture, while a line or a glyph missing or moved shows.
constexpr int channelTolerance = 64;

// Takes its bounds from expected alone, so actual must be at least as large, or the loop reads
// past its pixels. Both must use four bytes a pixel with 8-bit channels. A pixel counts once,
// however many of its channels differ.
std::size_t differingPixels(cairo_surface_t* actual, cairo_surface_t* expected) {
    const int width = cairo_image_surface_get_width(expected);
    const int height = cairo_image_surface_get_height(expected);
    // Each surface has its own stride: cairo may pad rows, and width * 4 need not be the distance
    // between them.
    const int actualStride = cairo_image_surface_get_stride(actual);
    const int expectedStride = cairo_image_surface_get_stride(expected);
    const unsigned char* actualData = cairo_image_surface_get_data(actual);
    const unsigned char* expectedData = cairo_image_surface_get_data(expected);
    std::size_t differing = 0;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const unsigned char* a = actualData + row * actualStride + 4 * column;
            const unsigned char* e = expectedData + row * expectedStride + 4 * column;
            // On a little-endian machine the first three bytes are blue, green and red. The
            // fourth, alpha or unused, is skipped, so a picture with alpha can be compared with
            // one without.
            for (int channel = 0; channel < 3; ++channel) {
                // The bytes are promoted to int, so the difference may be negative before abs. The
                // limit itself passes: 255 against 191 differs by 64 and is not counted, 255
                // against 190 is.
                if (std::abs(a[channel] - e[channel]) > channelTolerance) {
                    ++differing;
                    break;
                }
            }
        }
    }
    return differing;
}

// The Porro example's page, looked at when it was made: both panels with the
// rim rays dashed beyond the front face, the dimensions 211.3 / 88.0 / 30.0 mm
// under the side view, the 100 mm scale bar, the curve falling from 71.5 %
// with its mm, degree, per cent and magnitude scales, the delivered curve
// under it, the lit objective on axis and at the stop's edge shaded where
// the Porro's faces let light out, and the table. A page
// drawn with nothing on it, or with a part missing or shifted, differs in
// more than the share allowed here: a blank page differs in 3.7 % of the
// pixels, and the title line alone with another file name in it in 0.75 %.
constexpr double allowedShare = 0.004;

// One case has to stay under the allowed share and the other has to exceed it, so the tolerances
// cannot be loosened until an empty page passes.
enum class Drawn { ThePorroPage, ABlankPage };

class PngAgainstReference : public ::testing::TestWithParam<Drawn> {};

TEST_P(PngAgainstReference, DiffersOnlyWhereItShould) {
    const ::lumepath::testing::TemporaryWorkingDirectory directory;
    // The bare name matters here too: another name in the title already changes 0.75 % of the
    // pixels, more than the 0.4 % allowed.
    std::filesystem::copy_file(examplesDir + "PORRO.DAT", "PORRO.DAT");
    std::string out;
    ASSERT_EQ(run({"PORRO.DAT", "--png", "page.png"}, out), 0);
    const Surface expected = readPng(referenceDir + "porro_page.png");
    ASSERT_EQ(cairo_surface_status(expected.get()), CAIRO_STATUS_SUCCESS);
    const int width = cairo_image_surface_get_width(expected.get());
    const int height = cairo_image_surface_get_height(expected.get());
    const Surface actual =
        GetParam() == Drawn::ThePorroPage ? readPng("page.png") : blankPage(width, height);
    ASSERT_EQ(cairo_surface_status(actual.get()), CAIRO_STATUS_SUCCESS);
    // These two make differingPixels' reads valid, and they stop the test on a page of another
    // size before any pixel is compared.
    ASSERT_EQ(cairo_image_surface_get_width(actual.get()), width);
    ASSERT_EQ(cairo_image_surface_get_height(actual.get()), height);
    // At 1200 by 840 there are 1008000 pixels, so the allowed share is 4032 of them, and a blank
    // page's 3.7 % is about 37300.
    const double share = static_cast<double>(differingPixels(actual.get(), expected.get())) /
                         (static_cast<double>(width) * height);
    if (GetParam() == Drawn::ThePorroPage) {
        EXPECT_LT(share, allowedShare) << "the PNG page differs from the reference";
    } else {
        EXPECT_GT(share, allowedShare) << "a blank page would pass for the reference";
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, PngAgainstReference,
                         ::testing::Values(Drawn::ThePorroPage, Drawn::ABlankPage),
                         [](const ::testing::TestParamInfo<Drawn>& info) {
                             return info.param == Drawn::ThePorroPage ? "porro" : "blank";
                         });

TEST(ReportPage, SeveralDesignsGetAPageEach) {
    const ::lumepath::testing::TemporaryWorkingDirectory directory;
    std::string out;
    // With several designs the name after --svg is a pattern: each design's name goes in before
    // the extension, and out.svg itself is not written.
    ASSERT_EQ(run({examplesDir + "PRISM.DAT", examplesDir + "MIRROR.DAT", "--svg", "out.svg"}, out),
              0);
    EXPECT_TRUE(std::filesystem::is_regular_file("out-PRISM.svg"));
    EXPECT_TRUE(std::filesystem::is_regular_file("out-MIRROR.svg"));
    EXPECT_FALSE(std::filesystem::exists("out.svg"));
    // Guards against one design being drawn under both names.
    EXPECT_NE(fileBytes("out-PRISM.svg"), fileBytes("out-MIRROR.svg"));
}

}  // namespace
}  // namespace lumepath::report
