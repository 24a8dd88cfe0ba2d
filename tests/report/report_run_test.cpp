// The program from its command line: exit statuses and the one-line
// messages for bad arguments and unreadable designs, several designs with
// one failing, and the text report of each example design against the
// main screen's own panel for the same design.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/design.h"
#include "display/screen.h"
#include "files/design_file.h"
#include "panel/text_panel.h"
#include "report_invocation.h"
#include "support/child_process.h"
#include "support/screen_reader.h"
#include "support/temporary_directory.h"
#include "support/working_directory.h"

namespace lumepath::report {
namespace {

// The slash at the end lets a file name be joined on directly. The Directory row below passes this
// string as it is and expects it back, slash included, in the message.
const std::string examplesDir = std::string(LUMEPATH_SOURCE_DIR) + "/examples/";
const std::string designFilesDir = std::string(LUMEPATH_TEST_DATA_DIR) + "/design_files/";

using testing::RunResult;

// The arguments are those after the program's name: an empty list is the run without a design in
// the NoDesign row. The result carries the exit status and the text of both output streams.
RunResult run(const std::vector<std::string>& arguments) {
    return testing::runReportWith(arguments);
}

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1 and "a\n"
// also gives 1.
std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

using testing::FailingRun;

// Both instantiations below share this suite, one for bad arguments and one for designs that
// cannot be read. Each row holds a test name, the arguments and the message without its newline.
class BadRun : public ::testing::TestWithParam<FailingRun> {};

TEST_P(BadRun, SaysWhyOnOneLineAndExitsTwo) {
    const RunResult result = run(GetParam().arguments);
    // The status is 2 because nothing was reported. A run that reports one design and fails on
    // another ends with 1, as OneFailingDesignAmongSeveralLetsTheOthersThrough checks.
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    // Compares the whole error text, so a second line, a missing newline or a changed word fails
    // the row.
    EXPECT_EQ(result.err, GetParam().message + "\n");
}

// Apart from NoDesign, the rows name an example design that other tests here report without error,
// so the option is what the run is refused for. The numeric rows lie on both sides of the ranges,
// with values such as 1e300 and 1e-300 for numbers far outside a float. The row's name becomes the
// test's name, which gtest requires to be unique within the suite and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Arguments, BadRun,
    ::testing::Values(
        FailingRun{"NoDesign", {}, "lumepath-report: DESIGN is required (see --help)"},
        FailingRun{"UnknownOption",
                   {examplesDir + "PRISM.DAT", "--colour"},
                   "lumepath-report: The following argument was not expected: --colour (see "
                   "--help)"},
        FailingRun{"EyepieceNotANumber",
                   {examplesDir + "PRISM.DAT", "--eyepiece", "wide"},
                   "lumepath-report: --eyepiece 'wide': the focal length must be a number of mm "
                   "from 1 to 200"},
        FailingRun{"EyepieceZero",
                   {examplesDir + "PRISM.DAT", "--eyepiece", "0:50"},
                   "lumepath-report: --eyepiece '0:50': the focal length must be a number of mm "
                   "from 1 to 200"},
        FailingRun{"EyepieceHuge",
                   {examplesDir + "PRISM.DAT", "--eyepiece", "1e300"},
                   "lumepath-report: --eyepiece '1e300': the focal length must be a number of mm "
                   "from 1 to 200"},
        FailingRun{"EyepieceTiny",
                   {examplesDir + "PRISM.DAT", "--eyepiece", "1e-300"},
                   "lumepath-report: --eyepiece '1e-300': the focal length must be a number of "
                   "mm from 1 to 200"},
        FailingRun{"ApparentFieldTooWide",
                   {examplesDir + "PRISM.DAT", "--eyepiece", "25:200"},
                   "lumepath-report: --eyepiece '25:200': the apparent field must be a number "
                   "of degrees from 10 to 140"},
        FailingRun{"ApparentFieldTiny",
                   {examplesDir + "PRISM.DAT", "--eyepiece", "25:1e-300"},
                   "lumepath-report: --eyepiece '25:1e-300': the apparent field must be a "
                   "number of degrees from 10 to 140"},
        FailingRun{"ApparentFieldMissing",
                   {examplesDir + "PRISM.DAT", "--eyepiece", "25:"},
                   "lumepath-report: --eyepiece '25:': the apparent field must be a number of "
                   "degrees from 10 to 140"},
        FailingRun{"EyepieceWithoutValue",
                   {examplesDir + "PRISM.DAT", "--eyepiece"},
                   "lumepath-report: --eyepiece: 1 required TEXT missing (see --help)"},
        FailingRun{"GlassUnknown",
                   {examplesDir + "PRISM.DAT", "--glass", "flint"},
                   "lumepath-report: --glass 'flint': expected bk7, bak4 or a refractive index "
                   "above 1 and up to 3"},
        FailingRun{"FitZero",
                   {examplesDir + "PRISM.DAT", "--fit", "0"},
                   "lumepath-report: --fit '0': expected a percentage above 0 and up to 100"},
        FailingRun{"FitAboveAll",
                   {examplesDir + "PRISM.DAT", "--fit", "100.5"},
                   "lumepath-report: --fit '100.5': expected a percentage above 0 and up to "
                   "100"},
        FailingRun{"FitNotANumber",
                   {examplesDir + "PRISM.DAT", "--fit", "most"},
                   "lumepath-report: --fit 'most': expected a percentage above 0 and up to 100"},
        FailingRun{"GlassIndexBelowOne",
                   {examplesDir + "PRISM.DAT", "--glass", "0.9"},
                   "lumepath-report: --glass '0.9': expected bk7, bak4 or a refractive index "
                   "above 1 and up to 3"},
        // An empty value is a value, and as wrong as any other.
        FailingRun{"GlassEmpty",
                   {examplesDir + "PRISM.DAT", "--glass", ""},
                   "lumepath-report: --glass '': expected bk7, bak4 or a refractive index above 1 "
                   "and up to 3"},
        FailingRun{"FitEmpty",
                   {examplesDir + "PRISM.DAT", "--fit", ""},
                   "lumepath-report: --fit '': expected a percentage above 0 and up to 100"},
        // The ranges hold for the values as stored: the float nearest to
        // 1.00000001 is 1 (floats step by 2^-23 = 1.19e-7 above 1), and the
        // smallest float above 0 is 1.4e-45, so 1e-46 is stored as 0.
        FailingRun{"GlassIndexOneAsAFloat",
                   {examplesDir + "PRISM.DAT", "--glass", "1.00000001"},
                   "lumepath-report: --glass '1.00000001': expected bk7, bak4 or a refractive "
                   "index above 1 and up to 3 (as a float it is 1)"},
        FailingRun{"FitZeroAsAFloat",
                   {examplesDir + "PRISM.DAT", "--fit", "1e-46"},
                   "lumepath-report: --fit '1e-46': expected a percentage above 0 and up to 100 "
                   "(as a float it is 0)"},
        FailingRun{"EyepieceBelowOneAsAFloat",
                   {examplesDir + "PRISM.DAT", "--eyepiece", "0.99999"},
                   "lumepath-report: --eyepiece '0.99999': the focal length must be a number of "
                   "mm from 1 to 200"}),
    [](const ::testing::TestParamInfo<FailingRun>& info) { return info.param.name; });

// Each row gives a single design, so its failure leaves nothing to report and the status is 2.
// InsideAFile uses a regular file as if it were a folder: POSIX systems report that as ENOTDIR and
// not as ENOENT, yet the message must be the same as for a missing file.
INSTANTIATE_TEST_SUITE_P(
    Designs, BadRun,
    ::testing::Values(
        FailingRun{"Missing",
                   {"/nonexistent/NOPE.DAT"},
                   "lumepath-report: /nonexistent/NOPE.DAT: no such file"},
        FailingRun{"Directory",
                   {examplesDir},
                   "lumepath-report: " + examplesDir + ": a directory, not a design file"},
        FailingRun{"Device", {"/dev/null"}, "lumepath-report: /dev/null: not a regular file"},
        FailingRun{"SevenLines",
                   {designFilesDir + "seven_lines.dat"},
                   "lumepath-report: " + designFilesDir +
                       "seven_lines.dat: not a design file (fewer than sixteen items)"},
        FailingRun{"NumberTooLarge",
                   {designFilesDir + "number_too_large.dat"},
                   "lumepath-report: " + designFilesDir +
                       "number_too_large.dat: not a design file (a number past the float range)"},
        FailingRun{"TypeOutOfRange",
                   {designFilesDir + "type_out_of_range.dat"},
                   "lumepath-report: " + designFilesDir +
                       "type_out_of_range.dat: not a design file (a type number past 16 bits)"},
        FailingRun{"InsideAFile",
                   {examplesDir + "PRISM.DAT/X.DAT"},
                   "lumepath-report: " + examplesDir + "PRISM.DAT/X.DAT: no such file"}),
    [](const ::testing::TestParamInfo<FailingRun>& info) { return info.param.name; });

// Designs written for the case: a stop distance of 0 divides F by nothing;
// a focal length and a glass path of 3E38 put the path to focus at
// 3E38 + 0.333 * 3E38 = 4.0E38, past the float range (3.4E38); a name of
// 32768 characters is longer than any item the reader takes (32767).
struct WrittenDesign {
    const char* name;
    // The bytes of the file, with CRLF line ends. Eight lines of a value and a label, parted by a
    // comma, make the sixteen items a design file needs.
    std::string text;
    // What the message says after the file's name, without the newline.
    std::string reason;
};

class WrittenDesignRun : public ::testing::TestWithParam<WrittenDesign> {};

TEST_P(WrittenDesignRun, SaysWhyTheDesignFails) {
    const WrittenDesign& row = GetParam();
    // The object must stay alive to the end of the test, because CASE.DAT is a relative name that
    // is written here and then looked up by the run. It also keeps the message free of a path that
    // changes from run to run.
    const ::lumepath::testing::TemporaryWorkingDirectory directory;
    ::lumepath::testing::writeFileBytes("CASE.DAT", row.text);
    const RunResult result = run({"CASE.DAT"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "lumepath-report: CASE.DAT: " + row.reason + "\n");
}

// The three texts are variants of one design. The second line is F, the sixth the glass path and
// the eighth the stop distance, so StopAtZero changes the last line and PathPastTheFloats the
// second and sixth. NameTooLong changes the label of the third line to one character more than the
// reader takes. The first two can be read but not computed, so their reason speaks of the main
// screen and not of the file.
INSTANTIATE_TEST_SUITE_P(
    Designs, WrittenDesignRun,
    ::testing::Values(
        WrittenDesign{"StopAtZero",
                      " 60 , a\r\n 350 , b\r\n 3 , 1-1/4 in. prism\r\n 33 , c\r\n 33 , d\r\n"
                      " 34.6 , e\r\n 27 , f\r\n 0 , g\r\n",
                      "the main screen cannot compute this design (a division by zero)"},
        WrittenDesign{"PathPastTheFloats",
                      " 60 , a\r\n 3E38 , b\r\n 3 , 1-1/4 in. prism\r\n 33 , c\r\n 33 , d\r\n"
                      " 3E38 , e\r\n 27 , f\r\n 40 , g\r\n",
                      "the main screen cannot compute this design (a figure out of range)"},
        WrittenDesign{"NameTooLong",
                      " 60 , a\r\n 350 , b\r\n 3 , " + std::string(32768, 'N') +
                          "\r\n 33 , c\r\n 33 , d\r\n 34.6 , e\r\n 27 , f\r\n 40 , g\r\n",
                      "not a design file (an item too long for a design)"}),
    [](const ::testing::TestParamInfo<WrittenDesign>& info) { return info.param.name; });

// The reason is the system's own, so the design is read by a user who may
// not read it: nobody, in a child process, when the tests run as root.
TEST(ReportRun, UnreadableFileIsNamed) {
    const ::lumepath::testing::TemporaryDirectory directory;
    const std::string name = directory / "LOCKED.DAT";
    ::lumepath::testing::writeFileBytes(name, "");
    // Taking every permission off the file leaves the folder as it was, so the file can still be
    // found and the failure comes from opening it.
    std::filesystem::permissions(name, std::filesystem::perms::none);
    // Returns "" for success and otherwise what went wrong. A string is used instead of EXPECT
    // macros because the check may run in a child process, where a gtest failure would be recorded
    // in the child's memory and be lost to the parent.
    const auto reportLocked = [&]() -> std::string {
        const RunResult result = run({name});
        const std::string expected =
            "lumepath-report: " + name + ": cannot be read (Permission denied)\n";
        if (result.status != 2 || result.err != expected) {
            return "exit " + std::to_string(result.status) + ", said: " + result.err;
        }
        return "";
    };
    // Root may read a file whatever its permission bits say, so the check runs directly just for
    // other users.
    if (::geteuid() != 0) {
        EXPECT_EQ(reportLocked(), "");
        return;
    }
    EXPECT_EQ(::lumepath::testing::inChildProcess([&]() -> std::string {
                  // The change of user happens in the child, so the tests that follow still run as
                  // root. If it fails, its error text is returned in place of the check's and
                  // shows up in the failed comparison.
                  const std::string dropped = ::lumepath::testing::becomeNobody(directory.path());
                  return dropped.empty() ? reportLocked() : dropped;
              }),
              "");
}

TEST(ReportRun, OneFailingDesignAmongSeveralLetsTheOthersThrough) {
    const RunResult result =
        run({examplesDir + "PRISM.DAT", "/nonexistent/NOPE.DAT", examplesDir + "MIRROR.DAT"});
    // The failing design stands between two good ones, so MIRROR.DAT in the output shows that the
    // run went on after the failure. The status is 1 and not 2 because part of the work was done.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "lumepath-report: /nonexistent/NOPE.DAT: no such file\n");
    EXPECT_NE(result.out.find("PRISM.DAT: 1-1/4 in. prism"), std::string::npos);
    EXPECT_NE(result.out.find("MIRROR.DAT: 1.52 in. mirror"), std::string::npos);
    // The comparison ends the text, one column for each design reported.
    const std::string heading = "Side by side (glass: program rule)\n";
    const std::size_t table = result.out.find(heading);
    ASSERT_NE(table, std::string::npos);
    // Cuts out the one line after the heading, which names the columns. Searching that line alone
    // matters: the design names also occur earlier in the text, where they would satisfy the
    // checks without any table.
    const std::size_t headerStart = table + heading.size();
    const std::string header =
        result.out.substr(headerStart, result.out.find('\n', headerStart) - headerStart);
    EXPECT_NE(header.find("PRISM.DAT"), std::string::npos);
    EXPECT_NE(header.find("MIRROR.DAT"), std::string::npos);
    EXPECT_EQ(header.find("NOPE"), std::string::npos);
}

// Each --eyepiece takes one value, so a design after it is a design and
// the option may be given again. PRISM.DAT has F = 350 mm and MIRROR.DAT
// F = 400 mm: 350 / 25 = 14, 350 / 10 = 35, 400 / 25 = 16.
TEST(ReportRun, EachEyepieceTakesOneValue) {
    struct Eyepiece {
        float focalLength;
        float magnification;
    };
    // The outer list of perDesign follows the designs in command-line order, the inner one the
    // eyepieces in the order given. In the second case the apparent field of 52 degrees leaves the
    // magnification at 14.
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::vector<Eyepiece>> perDesign;
    } cases[] = {
        {{examplesDir + "PRISM.DAT", "--eyepiece", "25", examplesDir + "MIRROR.DAT"},
         {{{25.0f, 14.0f}}, {{25.0f, 16.0f}}}},
        {{"--eyepiece", "25:52", examplesDir + "PRISM.DAT"}, {{{25.0f, 14.0f}}}},
        {{"--eyepiece", "25", "--eyepiece", "10", examplesDir + "PRISM.DAT"},
         {{{25.0f, 14.0f}, {10.0f, 35.0f}}}},
    };
    for (const auto& [arguments, perDesign] : cases) {
        std::vector<std::string> withJson = arguments;
        withJson.push_back("--json");
        const RunResult result = run(withJson);
        SCOPED_TRACE(result.err);
        ASSERT_EQ(result.status, 0);
        nlohmann::json reports = nlohmann::json::parse(result.out);
        // One design is written as a JSON object and several as an array. Wrapping the single
        // object lets the loop below treat both alike.
        if (!reports.is_array()) {
            reports = nlohmann::json::array({reports});
        }
        ASSERT_EQ(reports.size(), perDesign.size());
        for (std::size_t design = 0; design < perDesign.size(); ++design) {
            // Should the key be absent, this lookup yields a null value, whose size is 0, so the
            // size assertion fails before an element is read.
            const nlohmann::json& eyepieces = reports[design]["eyepieces"];
            ASSERT_EQ(eyepieces.size(), perDesign[design].size());
            for (std::size_t i = 0; i < eyepieces.size(); ++i) {
                // Exact comparison is sound here: 25, 10, 14, 16 and 35 are whole numbers that a
                // float holds exactly, and a division whose true result is such a number gives it
                // without rounding.
                EXPECT_EQ(eyepieces[i]["focalLength"].get<float>(),
                          perDesign[design][i].focalLength);
                EXPECT_EQ(eyepieces[i]["magnification"].get<float>(),
                          perDesign[design][i].magnification);
            }
        }
    }
    // A second value after one --eyepiece is a design of its own.
    const RunResult extra = run({"--eyepiece", "25", "10", examplesDir + "PRISM.DAT"});
    // The 25 goes to the option and the 10 is taken as a file name. That design is missing while
    // PRISM.DAT is still reported, hence 1 and not 2.
    EXPECT_EQ(extra.status, 1);
    EXPECT_EQ(extra.err, "lumepath-report: 10: no such file\n");
}

TEST(ReportRun, HelpAndVersion) {
    const RunResult help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--eyepiece"), std::string::npos);
    EXPECT_NE(help.out.find("--catalogue"), std::string::npos);
    const RunResult version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "lumepath-report 1.0.0\n");
}

TEST(ReportRun, PictureThatCannotBeWrittenIsNamed) {
    const RunResult result = run({examplesDir + "PRISM.DAT", "--svg", "/nonexistent/dir/page.svg"});
    EXPECT_EQ(result.status, 1);
    // Searching backwards from position 0 can match at the very start and nowhere else, so this
    // tests a prefix. The reason in the brackets is left open.
    EXPECT_EQ(result.err.rfind("lumepath-report: /nonexistent/dir/page.svg: cannot write (", 0),
              0u);
    // The prefix check says nothing about what follows it, so this adds that the error text has
    // exactly one newline.
    EXPECT_EQ(lineCount(result.err), 1u);
}

// The numbers the main screen's panel shows for an example design, read
// from the panel drawn on a headless screen, and the same figures as the
// report writes them.
struct PanelFigures {
    // The figures stay text so that they are compared digit by digit: 350.0 and 350.00 would be
    // equal as numbers but differ here.
    std::string objectiveDistance;
    std::string effective;  // with "!" when the aperture is limited
    std::string focalRatio;
    std::string fieldOfView;
};

// Joins the first two groups of the first match, or returns "" when nothing matches. The second
// group is there for the "!" of a limited aperture; patterns without such a mark give an empty
// group, (), in its place.
std::string firstMatch(const std::string& text, const std::string& pattern) {
    std::smatch match;
    const std::regex expression(pattern);
    return std::regex_search(text, match, expression) ? match[1].str() + match[2].str() : "";
}

class ExampleReport : public ::testing::TestWithParam<std::string> {};

TEST_P(ExampleReport, AgreesWithTheMainScreenToTheLastDigit) {
    // The expected figures come from a second route that does not run the report: the design file
    // is read here and the panel is drawn from it. The call also fills in derived quantities,
    // which this test does not look at.
    Design design;
    readDesignFile(examplesDir + GetParam(), design);
    Screen screen;
    screen.open();
    DerivedQuantities derived;
    drawTextPanel(screen, design, GetParam(), axialView, derived);
    std::string panel;
    // Screen rows are counted from 1. Each of the ten gets a newline, so a pattern ending in \n
    // can demand that the figure is the last thing on its row.
    for (int row = 1; row <= 10; ++row) {
        panel += ::lumepath::testing::trimmedRow(screen, row) + "\n";
    }
    const PanelFigures shown{firstMatch(panel, R"(to obj\.\s+(-?[0-9.]+)()\n)"),
                             firstMatch(panel, R"(eff\s+([0-9.]+)(!?))"),
                             firstMatch(panel, R"(f/\s+([0-9.]+)())"),
                             firstMatch(panel, R"(FOV\s+([0-9.]+)())")};
    // A pattern that finds nothing gives "", and two such results would compare as equal. These
    // assertions stop the test, printing the panel, when its first or last figure was not found.
    ASSERT_FALSE(shown.objectiveDistance.empty()) << panel;
    ASSERT_FALSE(shown.fieldOfView.empty()) << panel;

    const RunResult result = run({examplesDir + GetParam()});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string& text = result.out;
    EXPECT_EQ(firstMatch(text, R"(to obj\.\s+(-?[0-9.]+) mm()\n)"), shown.objectiveDistance);
    // The report puts the unit between the figure and the mark, the panel does not. With the unit
    // outside both groups, "55.0 mm !" here and "55.0!" on the panel both become "55.0!". The line
    // start and four spaces tie the match to the figure's own line.
    EXPECT_EQ(firstMatch(text, R"(\n    eff\s+([0-9.]+) mm ?(!?)\n)"), shown.effective);
    EXPECT_EQ(firstMatch(text, R"(\n    f/\s+([0-9.]+)()\n)"), shown.focalRatio);
    EXPECT_EQ(firstMatch(text, R"(\n    FOV\s+([0-9.]+)()°\n)"), shown.fieldOfView);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleReport,
                         ::testing::Values("PRISM.DAT", "MIRROR.DAT", "PORRO.DAT"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // A gtest name may not contain a dot, so PRISM.DAT becomes PRISM.
                             return info.param.substr(0, info.param.find('.'));
                         });

// What a builder reads about the reflections and the fit, line by line.
TEST(ReportText, SaysWhatThePrismKeepsAndWhatFits) {
    const RunResult porro = run({examplesDir + "PORRO.DAT", "--fit", "50"});
    ASSERT_EQ(porro.status, 0) << porro.err;
    // Figures written out in the pattern are fixed, the others may be any number. The critical
    // angle follows from the glass: adding 0.333 of the glass path to the focus means 1 - 1/n =
    // 0.333, so n = 1 / 0.667 = 1.4993 and asin(0.667) = 41.84°. The margin must be negative: an
    // f/3.75 cone leans atan(1 / 7.5) = 7.6° in air and about 5.1° in the glass, so its steepest
    // ray meets a 45° face at about 39.9°, which is 1.9° short of total reflection.
    EXPECT_TRUE(std::regex_search(
        porro.out,
        std::regex(
            R"(\n    Reflections: Program-rule glass \(n 1\.4993\) Porro pair at f/3\.75: )"
            R"([0-9.]+ % of the light kept on axis, [0-9.]+ % at the edge of the stop \(least at 45° round it from the first fold\)\n)"
            R"(      BK7 keeps [0-9.]+ % and [0-9.]+ %, BaK4 keeps [0-9.]+ % and [0-9.]+ %\n)"
            R"(      4 reflections, 45° on axis, critical angle 41\.84°, smallest margin )"
            R"(-[0-9.]+°: NOT total, the steepest rays leak out\n)")))
        << porro.out;
    // The argument 50 is shown as 50.0. The catalogue row and the widest field stop are pinned to
    // exact values, while the sizes in between are checked for their form and unit alone.
    EXPECT_TRUE(std::regex_search(
        porro.out,
        std::regex(R"(\n  Fit: 50\.0 % of the light at the edge of the field stop\n)"
                   R"(    Smallest face [0-9.]+ mm, glass path [0-9.]+ mm; Prism to )"
                   R"(obj\. [0-9.]+ mm, eff [0-9.]+ mm( !)?\n)"
                   R"(    Smallest catalogue row of this kind that fits: 5 \(small Porro-20\)\n)"
                   R"(    Widest field stop this prism lights to 50\.0 %: 20\.07 mm\n)")))
        << porro.out;
    const RunResult mirror = run({examplesDir + "MIRROR.DAT"});
    // A mirror has one reflection and no glass, so the share that passes is the coating's own 88.0
    // %.
    EXPECT_NE(mirror.out.find("\n    Reflection: a diagonal mirror, 1 reflection\n"
                              "    Surfaces and glass: the mirror's coating (aluminium) reflects "
                              "88.0 %: 88.0 % passes\n"),
              std::string::npos)
        << mirror.out;
}

// A value that rounds into the range as a float is that float: 100.000001
// is 100 as a float (they step by 2^-17 = 7.6e-6 near 100), and a glass of
// 3.0000001 is the index 3.
TEST(ReportRun, ValuesAreTakenAsStored) {
    // Between 2 and 4 floats step by 2^-22 = 2.4e-7, so 3.0000001 lies less than half a step above
    // 3 and is stored as 3. As doubles both values would be past the upper limits of 100 and 3, so
    // the run succeeds only if the range check looks at the float.
    const RunResult result =
        run({examplesDir + "PRISM.DAT", "--fit", "100.000001", "--glass", "3.0000001", "--json"});
    ASSERT_EQ(result.status, 0) << result.err;
    const nlohmann::json report = nlohmann::json::parse(result.out);
    EXPECT_EQ(report["fit"]["edgePercent"].get<float>(), 100.0f);
    EXPECT_EQ(report["glass"]["index"].get<float>(), 3.0f);
}

// Every column of the catalogue carries its unit. The prism example (60 mm,
// F 350, eff 60 mm): a 50 mm eyepiece gives 350 / 50 = 7x
// and a pupil of 60 / 7 = 8.57 mm, wider than the eye's 7 mm; a 40 mm one
// 8.75x and 60 / 8.75 = 6.86 mm, which the eye takes whole.
TEST(ReportText, EveryColumnHasItsUnitAndAWidePupilIsTold) {
    const RunResult result =
        run({examplesDir + "PRISM.DAT", "--catalogue", "--eyepiece", "50", "--eyepiece", "40"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string& text = result.out;
    // One match is one whole catalogue row: number, name, three lengths, the "!" or two spaces in
    // its place, a length that may be negative, a length or "none", and two percentages. The
    // closing newline is looked at but not consumed, because the next row's match begins with it;
    // were it consumed, every second row would be passed over and fifteen rows would count as 8.
    const std::regex fittingRow(
        R"(\n +[0-9]+ +[^\n]+? +[0-9.]+ mm +[0-9.]+ mm +[0-9.]+ mm( !|  ) +-?[0-9.]+ mm +)"
        R"(([0-9.]+ mm|none) +[0-9.]+ % +[0-9.]+ %(?=\n))");
    // The distance between the iterators is the number of matches. They refer to the text and the
    // expression without copying them, so both are named objects that outlive the count.
    const auto rows = std::distance(std::sregex_iterator(text.begin(), text.end(), fittingRow),
                                    std::sregex_iterator());
    // Every row fits this design: all fifteen are figures.
    EXPECT_EQ(rows, 15) << text;
    EXPECT_NE(text.find("\n    The 50.0 mm eyepiece's exit pupil of 8.57 mm is wider than a "
                        "dark-adapted eye's 7 mm: light is lost at the eye\n"),
              std::string::npos)
        << text;
    // Looks for the start of the sentence alone, so a warning about this eyepiece fails the test
    // whatever pupil it states.
    EXPECT_EQ(text.find("The 40.0 mm eyepiece's"), std::string::npos) << text;
}

}  // namespace
}  // namespace lumepath::report
