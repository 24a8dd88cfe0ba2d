// Tests of the design file: number texts, the writer's exact bytes, the item
// reader on hand-made files and bytes, round trips, and saving under faults
// that are really provoked (no permission, read-only or full file systems,
// devices and FIFOs).

#include "files/design_file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/program_failure.h"
#include "support/test_designs.h"
#include "support/working_directory.h"

namespace lumepath {
namespace {

namespace fs = std::filesystem;

using testing::diagonalRefractor;
using testing::readFileBytes;
using testing::smallPrismRefractor;
using testing::writeFileBytes;

// The numeric ids that Linux systems customarily give to nobody. setresuid and setresgid take
// plain numbers, so no account entry has to exist where the tests run.
constexpr uid_t nobodyUser = 65534;
constexpr gid_t nobodyGroup = 65534;

// Takes the design by value and returns the changed copy, so the caller's object stays as it was.
// The arguments follow the order of the values in the file: two objective values, type, name, then
// the four prism or diagonal values and the stop distance at the end. Keep that order in mind when
// adding a row, since the many float parameters would accept swapped values silently.
Design withValues(Design design, float diameter, float focalLength, std::int16_t type,
                  std::string name, float front, float rear, float thickness, float fieldStop,
                  float stopDistance) {
    design.objectiveDiameter = diameter;
    design.objectiveFocalLength = focalLength;
    design.prismType = type;
    design.prismName = std::move(name);
    design.frontAperture = front;
    design.rearAperture = rear;
    design.prismThickness = thickness;
    design.fieldStopDiameter = fieldStop;
    design.stopDistance = stopDistance;
    return design;
}

// Every field, floats to the last bit (9 digits tell any two floats apart,
// and -0 shows its sign), so a mismatch shows which field differs.
std::string describe(const Design& design) {
    // Room to spare: seven floats of at most 15 characters, one type number and the labels stay
    // well below 512. The name has no length limit, so it is not printed into this buffer.
    char text[512];
    std::snprintf(text, sizeof text,
                  "diameter=%.9g focal=%.9g type=%d front=%.9g rear=%.9g thickness=%.9g "
                  "fieldStop=%.9g stopDistance=%.9g name=[",
                  design.objectiveDiameter, design.objectiveFocalLength, design.prismType,
                  design.frontAperture, design.rearAperture, design.prismThickness,
                  design.fieldStopDiameter, design.stopDistance);
    // The name is joined as a std::string, so a NUL byte inside it would not cut it short, and the
    // closing bracket makes trailing blanks visible in a failure message.
    return text + design.prismName + "]";
}

std::string fixturePath(const std::string& name) {
    return std::string(LUMEPATH_TEST_DATA_DIR) + "/design_files/" + name;
}

// Directory iteration gives names in no fixed order, so they are sorted before tests compare them
// with a list. Hidden names are included, which lets a leftover temporary file show up.
// Subdirectories appear by name and are not entered.
std::vector<std::string> entriesOf(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

using Names = std::vector<std::string>;

// A fresh directory that ordinary users may enter but not write, removed
// with everything in it at the end of the test.
class TemporaryDirectory {
  public:
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string
    // and path_ can take its value only after the call.
    TemporaryDirectory() {
        std::string pattern = (fs::temp_directory_path() / "lumepath-design-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        // mkdtemp creates the directory with mode 0700. The chmod below opens it for entering and
        // listing, since the tests that become nobody in a child process must still reach the
        // files inside.
        path_ = pattern;
        ::chmod(path_.c_str(), 0755);
    }
    // A copy would share the path, and the first of the two to be destroyed would delete the
    // directory under the other.
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    // Runs also when an ASSERT leaves the test early. The error_code overload reports a failed
    // removal through its argument, so that this destructor does not throw for it.
    ~TemporaryDirectory() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }

    const std::string& path() const { return path_; }
    // Plain text joining: the name may lead through subdirectories, and a trailing slash is kept,
    // which the test of names that cannot be saved depends on.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// Runs body in a forked child, so that it may drop privileges, enter its own
// mount namespace or hang without harming the test run. The child reports an
// empty text for success, else what went wrong; a hang ends it after 20 s.
std::string inChildProcess(const std::function<std::string()>& body) {
    // The pipe has to exist before the fork so that both processes inherit its two ends.
    int channel[2];
    if (::pipe(channel) != 0) {
        return "pipe failed";
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return "fork failed";
    }
    // The child keeps just the writing end. A pending alarm is not inherited through fork, so it
    // is set here; SIGALRM is not handled, and its default action ends a child that blocks.
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(20);
        std::string report;
        // An exception that left this block would unwind into the child's copy of the test runner,
        // which could then go on with the test as a second process. The same separation means that
        // an EXPECT failing in the child is unknown to the parent, so a body returns its findings
        // as text.
        try {
            report = body();
        } catch (const ProgramFailure&) {
            report = "unexpected ProgramFailure";
        } catch (const std::exception& exception) {
            report = std::string("unexpected exception: ") + exception.what();
        }
        // write may take only part of the report, so the loop goes on from the first byte not yet
        // sent. _exit then ends the child without flushing stdio buffers copied from the parent,
        // which would print their content twice.
        std::size_t written = 0;
        while (written < report.size()) {
            const ssize_t count =
                ::write(channel[1], report.data() + written, report.size() - written);
            if (count <= 0) {
                break;
            }
            written += static_cast<std::size_t>(count);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    // The parent has just closed its own writing end; otherwise read would wait forever, because a
    // pipe reports its end only when no writer is left. Reading comes before waitpid, since a
    // child with a report larger than the pipe's buffer would block in write while the parent
    // waited for it.
    std::string report;
    char buffer[256];
    ssize_t count = 0;
    while ((count = ::read(channel[0], buffer, sizeof buffer)) > 0) {
        report.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A killed child may have sent nothing, and an empty report means success. The added text
    // makes the result non-empty, so a crash or a hang still fails the comparison with "".
    if (WIFSIGNALED(status)) {
        return report + " (child ended by signal " + std::to_string(WTERMSIG(status)) +
               (WTERMSIG(status) == SIGALRM ? ": it hung)" : ")");
    }
    return report;
}

// Reads errno, so call it directly after the failed system call, before another call can overwrite
// the value.
std::string errorText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// Drops root for good in a child process, and proves it did: nobody may not
// create a file in a directory owned by root with mode 0755.
std::string becomeNobody(const std::string& rootOwnedDirectory) {
    // The order matters: once the user id is given up, the process no longer has the right to
    // change its groups. Setting the real, effective and saved ids together leaves no saved root
    // id to switch back to.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(nobodyGroup, nobodyGroup, nobodyGroup) != 0 ||
        ::setresuid(nobodyUser, nobodyUser, nobodyUser) != 0) {
        return errorText("dropping privileges");
    }
    // This open is expected to fail. Should it succeed, the probe file is removed again, so that
    // it does not add a second, misleading failure to a later directory listing.
    const std::string probe = rootOwnedDirectory + "/privilege-probe";
    const int descriptor = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (descriptor >= 0) {
        ::close(descriptor);
        ::unlink(probe.c_str());
        return "privileges were not dropped";
    }
    return "";
}

// A private mount namespace with a fresh tmpfs on mountPoint, for a child.
std::string mountPrivateTmpfs(const std::string& mountPoint, const char* options) {
    // Needs root. The child gets its own copy of the mount table, and its mounts vanish with it,
    // so nothing has to be unmounted afterwards.
    if (::unshare(CLONE_NEWNS) != 0) {
        return errorText("unshare");
    }
    // Even in a new namespace, mounts can be linked to the parent's and pass changes on. Making
    // the whole tree private first keeps the tmpfs below out of the system's own view.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return errorText("making mounts private");
    }
    // The options go to tmpfs as its mount data, such as "size=4k". The mount covers the directory
    // for this process only, so the parent cannot see files written there and the child has to
    // check them itself.
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, options) != 0) {
        return errorText("mounting tmpfs");
    }
    return "";
}

// Returns an empty text when the save fails as wanted. This is the form inChildProcess reports,
// and several results can simply be joined: the sum is empty only if each part is.
std::string expectSaveFails(const std::string& name, const Design& design) {
    if (writeDesignFile(name, design) == WriteOutcome::Failed) {
        return "";
    }
    return "saving to " + name + " succeeded";
}

constexpr const char* rootNeeded =
    "needs root: it drops to the user nobody or mounts a file system of its own";

// The directory iterator holds a descriptor of its own while it counts, so the number is higher
// than what the tests opened. That extra one is in both counts of a comparison, so use this for
// differences, not as an absolute value.
int openDescriptorCount() {
    return static_cast<int>(
        std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// ---------------------------------------------------------------------------
// Number and integer texts

struct NumberCase {
    float value;
    const char* text;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// NumberCase. Brackets keep the leading and trailing blanks visible.
void PrintTo(const NumberCase& number, std::ostream* out) {
    *out << '[' << number.text << ']';
}

class FormatNumberTable : public ::testing::TestWithParam<NumberCase> {};

TEST_P(FormatNumberTable, WritesSignDigitsAndOneBlank) {
    EXPECT_EQ(formatNumber(GetParam().value), GetParam().text);
}

// The rows mark the borders between plain and exponent form. At most seven digits are written:
// 1234567 stays plain, while 12345678 needs eight and becomes 1.234568E+07. Below one, the limit
// is seven places after the point: .1234567 and .0000001 fit, but 0.01234567 would need eight
// places and becomes 1.234567E-02. The zero before the point is left out, and -0 is written like
// 0.
INSTANTIATE_TEST_SUITE_P(
    DesignFile, FormatNumberTable,
    ::testing::Values(
        NumberCase{60.0f, " 60 "}, NumberCase{2000.0f, " 2000 "}, NumberCase{34.6f, " 34.6 "},
        NumberCase{50.8f, " 50.8 "}, NumberCase{0.5f, " .5 "}, NumberCase{0.05f, " .05 "},
        NumberCase{0.01f, " .01 "}, NumberCase{0.0f, " 0 "}, NumberCase{-0.0f, " 0 "},
        NumberCase{-3.25f, "-3.25 "}, NumberCase{1234567.0f, " 1234567 "},
        NumberCase{12345678.0f, " 1.234568E+07 "}, NumberCase{0.1234567f, " .1234567 "},
        NumberCase{0.01234567f, " 1.234567E-02 "}, NumberCase{0.0000001f, " .0000001 "},
        NumberCase{0.00000012f, " 1.2E-07 "}, NumberCase{1234567.5f, " 1234568 "},
        NumberCase{1e38f, " 1E+38 "},
        // A carry through seven nines that moves the value into exponent form.
        NumberCase{9999999.5f, " 1E+07 "}, NumberCase{9999999.0f, " 9999999 "},
        NumberCase{10000000.0f, " 1E+07 "}, NumberCase{16777216.0f, " 1.677722E+07 "},
        // Held as 0.00000014999999: the eighth digit 9 carries all the way.
        NumberCase{0.00000015f, " 1.5E-07 "}, NumberCase{123.4567f, " 123.4567 "},
        NumberCase{-0.75f, "-.75 "}, NumberCase{-1e-20f, "-1E-20 "},
        NumberCase{FLT_MAX, " 3.402823E+38 "}, NumberCase{-FLT_MAX, "-3.402823E+38 "},
        NumberCase{FLT_MIN, " 1.175494E-38 "}, NumberCase{FLT_TRUE_MIN, " 1.401298E-45 "}));

// A save of a design holding such a value ends in WriteOutcome::Failed, as
// DesignThatHasNoTextLeavesTheFileAlone checks with a NaN.
TEST(FormatNumber, ValueThatIsNoNumberFails) {
    for (const float value :
         {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
          std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_THROW(formatNumber(value), ProgramFailure) << value;
    }
}

// Checks the text of many floats of every magnitude against the C library's
// own correctly rounded seven digits. The two roundings differ only for a
// value that is exactly halfway at the eighth digit, which the file rounds
// away from zero. Each text must also read back to the nearest float.
TEST(FormatNumber, AgreesWithCorrectRoundingAndReadsBack) {
    // The fixed seed repeats the same samples on each run with the same library, so a failure can
    // be reproduced.
    std::mt19937 generator(20240611);
    std::uniform_int_distribution<std::uint32_t> bits;
    int ties = 0;
    for (int sample = 0; sample < 50000; ++sample) {
        // Random bit patterns spread the samples evenly over the exponents, from subnormal numbers
        // to the largest ones, where a uniform range of values would give almost only large ones.
        // About one pattern in 256 is an infinity or a NaN and is skipped.
        const float value = std::bit_cast<float>(bits(generator));
        if (!std::isfinite(value)) {
            continue;
        }
        const std::string text = formatNumber(value);
        SCOPED_TRACE(text);
        // -0 is not less than zero, so a blank is expected in front of it, in line with the table
        // above.
        ASSERT_TRUE(text.front() == (value < 0 ? '-' : ' ') && text.back() == ' ');
        // The search starts behind the sign position, so the first blank it finds must be the
        // closing one: no blank may stand between the digits.
        ASSERT_EQ(text.find(' ', 1), text.size() - 1);
        const double written = std::strtod(text.c_str(), nullptr);

        // One digit before the point and six after it make seven significant digits. Widening a
        // float to double is exact, so this is the only rounding in the reference.
        char rounded[40];
        std::snprintf(rounded, sizeof rounded, "%.6e", std::fabs(static_cast<double>(value)));
        const double reference = std::strtod(rounded, nullptr);
        // Both texts are compared as doubles because their forms differ: .1234567 and 1.234567e-01
        // name the same number and convert to the same double.
        if (std::fabs(written) != reference) {
            char eightDigits[40];
            std::snprintf(eightDigits, sizeof eightDigits, "%.7e",
                          std::fabs(static_cast<double>(value)));
            // In the form d.ddddddde, index 8 is the eighth significant digit. If these eight
            // digits give back the value itself and the last one is 5, the value lies halfway
            // between two seven-digit numbers. For 1234566.5 the C library rounds to the even
            // 1234566, while the file has 1234567, so the written number must be the larger one.
            const bool exactHalf =
                std::strtod(eightDigits, nullptr) == std::fabs(static_cast<double>(value)) &&
                eightDigits[8] == '5';
            ASSERT_TRUE(exactHalf && std::fabs(written) > reference) << rounded;
            ++ties;
        }

        Design design = smallPrismRefractor();
        readDesignText(text + ",  x\r\n" + designFileText(smallPrismRefractor()), design);
        // Comparing bits makes a difference in the last place or in the sign of zero count.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(design.objectiveDiameter),
                  std::bit_cast<std::uint32_t>(std::strtof(text.c_str(), nullptr)));
    }
    EXPECT_GT(ties, 0) << "no halfway value met; the check of the away-from-zero rule never ran";
}

TEST(FormatInteger, WritesSignDigitsAndOneBlank) {
    // The smallest int64_t has no positive counterpart, so code that negated the value before
    // writing its digits would overflow on the last row.
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {0, " 0 "},
        {3, " 3 "},
        {-1, "-1 "},
        {32767, " 32767 "},
        {-32768, "-32768 "},
        {std::numeric_limits<std::int64_t>::max(), " 9223372036854775807 "},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808 "}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(formatInteger(value), text);
    }
}

// ---------------------------------------------------------------------------
// The writer's bytes

TEST(DesignFileText, ExampleDesignsAreWrittenByteForByte) {
    // The fixtures contain carriage returns and are compared byte for byte, so they must be kept
    // free of line-end conversion. The size check comes first because a wrong length is easier to
    // read than two long texts. The first line has 27 bytes: 4 for the number, 3 for the comma and
    // blanks, 18 for the label and 2 for the line end.
    const std::string prism = designFileText(smallPrismRefractor());
    EXPECT_EQ(prism.size(), 263u);
    EXPECT_EQ(prism, readFileBytes(fixturePath("prism_example.dat")));
    EXPECT_EQ(prism.substr(0, 27), " 60 ,  Objective diameter\r\n");

    const std::string mirror = designFileText(diagonalRefractor());
    EXPECT_EQ(mirror.size(), 302u);
    EXPECT_EQ(mirror, readFileBytes(fixturePath("mirror_example.dat")));
}

TEST(DesignFileText, LabelsFollowThePrismOrMirrorRule) {
    // The numbers differ from line to line, so two swapped fields would show. The placeholder %s
    // marks where the type number goes; it is replaced as text and not used as a printf format.
    const std::string prismLabels =
        "-1 ,  Objective diameter\r\n"
        " 2 ,  Objective focal length\r\n"
        "%s ,  name\r\n"
        " 4 ,  Prism front aperture\r\n"
        " 5 ,  Prism rear aperture\r\n"
        " 6 ,  Prism thickness along optical axis\r\n"
        " 7 ,  Eyepiece field stop diameter\r\n"
        " 8 ,  Prism rear-to-field stop distance\r\n";
    const std::string mirrorLabels =
        "-1 ,  Objective diameter\r\n"
        " 2 ,  Objective focal length\r\n"
        "%s ,  name\r\n"
        " 4 ,  Diagonal minor axis\r\n"
        " 5 ,  Diagonal minor axis (identical to prev.)\r\n"
        " 6 ,  Diagonal surface thickness (must be zero)\r\n"
        " 7 ,  Eyepiece field stop diameter\r\n"
        " 8 ,  Diagonal center-to-field stop distance\r\n";
    // 8 and 9 stand on the two sides of the border between prism and mirror labels. Zero and
    // negative types count as prisms, and the outermost values are the limits of the 16-bit type.
    for (const std::int16_t type : {-32768, -1, 0, 8, 9, 16, 32767}) {
        SCOPED_TRACE(type);
        const Design design = withValues({}, -1, 2, type, "name", 4, 5, 6, 7, 8);
        std::string expected = type <= 8 ? prismLabels : mirrorLabels;
        // Three characters are replaced, the placeholder and the blank behind it, because
        // formatInteger brings its own closing blank: for type 8 the line becomes " 8 ,  name".
        expected.replace(expected.find("%s "), 3, formatInteger(type));
        EXPECT_EQ(designFileText(design), expected);
    }
}

// ---------------------------------------------------------------------------
// Reading hand-made files

struct FixtureCase {
    const char* file;
    std::optional<Design> expected;  // nothing: the read must fail
};

void PrintTo(const FixtureCase& fixture, std::ostream* out) {
    *out << fixture.file;
}

class ReadDesignFixture : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(ReadDesignFixture, ReadsTheItemsOrFails) {
    const FixtureCase& fixture = GetParam();
    // The design starts out filled, not empty. A successful read has to overwrite each of these
    // values, and a failed one has to keep them all, even if the fault lies in a late line of the
    // file.
    const Design before = withValues({}, 1, 2, 99, "before", 3, 4, 5, 6, 7);
    Design design = before;
    if (fixture.expected) {
        readDesignFile(fixturePath(fixture.file), design);
        EXPECT_EQ(describe(design), describe(*fixture.expected));
    } else {
        EXPECT_THROW(readDesignFile(fixturePath(fixture.file), design), ProgramFailure);
        EXPECT_EQ(describe(design), describe(before)) << "a failed read changed the design";
    }
}

// The starting point of most rows below. withValues replaces each field that describe prints, so a
// row that passes this design is still fully defined by its own arguments.
const Design prism = smallPrismRefractor();

// Items alternate between a number and a text, and a number item also ends at a blank. This
// explains the shifted rows. With an empty first line, item 1 is empty and gives 0, the label item
// takes 60, the next number item takes the word Objective and gives 0, and its label is
// "diameter". Then 350 is read as the type. In line_feeds_only.dat the type comes from "1-1/4",
// which reads as 1, and the name is what follows the blank.
INSTANTIATE_TEST_SUITE_P(
    DesignFile, ReadDesignFixture,
    ::testing::Values(
        FixtureCase{"prism_example.dat", prism},
        FixtureCase{"mirror_example.dat", diagonalRefractor()},
        FixtureCase{"type_three_and_a_half.dat",
                    withValues(prism, 60, 350, 4, "1-1/4 in. prism", 33, 33, 34.6f, 27, 40)},
        FixtureCase{"type_out_of_range.dat", std::nullopt},
        // A line feed alone ends nothing: the first label runs on to the
        // next comma, and every later item is taken from the wrong place.
        FixtureCase{"line_feeds_only.dat",
                    withValues(prism, 60, 0, 1, "in. prism 33", 0, 0, 0, 0, 0)},
        // Line 1's label becomes "350"; the number item after it is the
        // word Objective (0), and the label of line 2 realigns the rest.
        FixtureCase{"number_alone_on_line.dat",
                    withValues(prism, 50, 0, 3, "1-1/4 in. prism", 33, 33, 34.6f, 27, 40)},
        FixtureCase{"empty_line_for_number.dat",
                    withValues(prism, 0, 0, 350, "Objective focal length", 3, 33, 33, 34.6f, 27)},
        FixtureCase{"comma_right_after_number.dat", prism},
        FixtureCase{"no_final_line_end.dat", prism},
        FixtureCase{"ends_after_last_comma.dat", std::nullopt},
        FixtureCase{"seven_lines.dat", std::nullopt},
        FixtureCase{"text_after_last_line.dat", prism},
        FixtureCase{"end_byte_after_last_line.dat", prism},
        FixtureCase{"end_byte_in_last_label.dat", prism},
        FixtureCase{"end_byte_before_last_label.dat", std::nullopt},
        FixtureCase{"quoted_name.dat",
                    withValues(prism, 60, 350, 3, "  Prism, with blanks  ", 33, 33, 34.6f, 27, 40)},
        FixtureCase{"quoted_name_over_lines.dat",
                    withValues(prism, 60, 350, 3, "two\r\nlines", 33, 33, 34.6f, 27, 40)},
        FixtureCase{"exponent_letters.dat", prism},
        FixtureCase{"number_too_large.dat", std::nullopt}, FixtureCase{"nul_bytes.dat", prism},
        FixtureCase{"lenient_numbers.dat",
                    withValues(prism, 60, 350, 3, "1-1/4 in. prism", 33, 33, 34.6f, 0, 0)}),
    [](const ::testing::TestParamInfo<FixtureCase>& info) {
        // googletest accepts only letters, digits and underscores in these names, so the extension
        // is cut off. The part before the first dot must therefore keep to those characters and be
        // unique within the table.
        std::string name = info.param.file;
        name = name.substr(0, name.find('.'));
        return name;
    });

// ---------------------------------------------------------------------------
// Reading bytes: conversions and item rules

// The prism example with one line replaced by text (line 1 to 8).
std::string prismTextWithLine(int line, const std::string& text) {
    const std::string whole = designFileText(smallPrismRefractor());
    std::size_t begin = 0;
    for (int skipped = 1; skipped < line; ++skipped) {
        begin = whole.find("\r\n", begin) + 2;
    }
    const std::size_t end = whole.find("\r\n", begin);
    return whole.substr(0, begin) + text + whole.substr(end);
}

// A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The range applies to the rounded
// result, so -32768.5 becomes -32768 and passes, while 32767.5 becomes 32768 and fails. The two
// long texts around 2.5 would both turn into exactly 2.5 in a double, yet they must give 2 and 3,
// so the digits have to be judged before such a conversion.
TEST(ReadDesignText, TypeNumberIsRoundedHalfToEvenAndRangeChecked) {
    // D and E both introduce an exponent, and one without digits counts as zero: "7.9e" is 7.9 and
    // gives 8. The enormous exponents would overflow an integer that collected them unchecked;
    // with a zero in front the result is still 0. Text that does not begin with a number gives 0,
    // and in "0x1F" reading stops at the x.
    const std::vector<std::pair<std::string, std::optional<std::int16_t>>> cases = {
        {"3.5", 4},
        {"2.5", 2},
        {"-2.5", -2},
        {"-3.5", -4},
        {".5", 0},
        {".51", 1},
        {"2.4999999999999999999", 2},
        {"2.5000000000000000001", 3},
        {"32767", 32767},
        {"32767.49", 32767},
        {"32767.5", std::nullopt},
        {"-32768.5", -32768},
        {"-32768.51", std::nullopt},
        {"40000", std::nullopt},
        {"3.27675E4", std::nullopt},
        {"1E4", 10000},
        {"25D-1", 2},
        {"35d-1", 4},
        {"+7", 7},
        {"7.9e", 8},
        {"1e999999999999999999999", std::nullopt},
        {"0e999999999999999999999", 0},
        {"1e-999999999999999999999", 0},
        {"", 0},
        {"-", 0},
        {"abc", 0},
        {"0x1F", 0}};
    for (const auto& [text, type] : cases) {
        SCOPED_TRACE("line 3: [" + text + "]");
        Design design;
        const std::string bytes = prismTextWithLine(3, text + " ,  name");
        if (type) {
            readDesignText(bytes, design);
            EXPECT_EQ(design.prismType, *type);
            // The name shows that an odd number text was consumed exactly up to its comma and took
            // nothing from the next item.
            EXPECT_EQ(design.prismName, "name");
        } else {
            EXPECT_THROW(readDesignText(bytes, design), ProgramFailure);
        }
    }
}

TEST(ReadDesignText, ValuesAreTheNearestFloatAndTooLargeFails) {
    // The literal with the NUL byte is split because "\00" would be read as a single octal escape,
    // and its length is given because the constructor would otherwise stop at the NUL. At the
    // upper limit an exact tie rounds to the even neighbour, 2 to the power 128, which no float
    // can hold, so it fails. Values that are too small do not fail: 1e-46 is less than half the
    // smallest float and becomes 0.
    const std::vector<std::pair<std::string, std::optional<float>>> cases = {
        {"60", 60.0f},
        {"6D1", 60.0f},
        {"6d1", 60.0f},
        {"6e+1", 60.0f},
        {"600E-1", 60.0f},
        {"60.", 60.0f},
        {"\t60", 60.0f},
        {std::string("6\0"
                     "0",
                     3),
         60.0f},
        {"60mm", 60.0f},
        {".5", 0.5f},
        {"-.5", -0.5f},
        {"-0", -0.0f},
        {"34.6", 34.6f},
        {"1e38", 1e38f},
        {"3.4028235e38", FLT_MAX},
        // Just below and exactly at the halfway point between FLT_MAX and the
        // next power of two: a conversion that went through double would
        // round the first to that halfway point and then overflow.
        {"340282356779733661637539395458142568447", FLT_MAX},
        {"340282356779733661637539395458142568448", std::nullopt},
        {"1E39", std::nullopt},
        {"-1e39", std::nullopt},
        {"1e400000000000", std::nullopt},
        {"0e400000000000", 0.0f},
        {"1e-46", 0.0f},
        {"1.401298E-45", FLT_TRUE_MIN},
        {"", 0.0f},
        {"Objective", 0.0f}};
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE("line 1: [" + text + "]");
        Design design;
        const std::string bytes = prismTextWithLine(1, text + " ,  Objective diameter");
        if (value) {
            readDesignText(bytes, design);
            // Compared as bits because -0 and 0 are equal as floats, and the row "-0" must keep
            // its sign.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(design.objectiveDiameter),
                      std::bit_cast<std::uint32_t>(*value))
                << design.objectiveDiameter;
            EXPECT_EQ(design.objectiveFocalLength, 350.0f);
        } else {
            EXPECT_THROW(readDesignText(bytes, design), ProgramFailure);
        }
    }
}

// The file may stop anywhere; it reads only once the sixteenth item has
// begun, i.e. once a character other than a blank follows the last comma.
// A byte 26 at the same place must behave exactly like the end.
TEST(ReadDesignText, EveryShorterFileFailsAndByte26EndsTheFile) {
    const std::string whole = designFileText(smallPrismRefractor());
    // Behind the last comma come two blanks and then the P of "Prism rear-to-field stop distance".
    // The assertion below guards this calculation against a changed label.
    const std::size_t lastItemStart = whole.rfind(',') + 3;
    ASSERT_EQ(whole[lastItemStart], 'P');
    for (std::size_t length = 0; length <= whole.size(); ++length) {
        SCOPED_TRACE("first " + std::to_string(length) + " bytes");
        const std::string prefix = whole.substr(0, length);
        // The rest of the file stays behind the end byte. If the reader went past byte 26, it
        // would find a complete design and the short cases would wrongly succeed.
        const std::string cutByEndByte = prefix + '\x1a' + whole.substr(length);
        for (const std::string& bytes : {prefix, cutByEndByte}) {
            Design design;
            // With length equal to lastItemStart the prefix ends just before the P and must fail.
            // One byte more is enough, and the design is complete even though the label is cut
            // off, because that label is not kept.
            if (length > lastItemStart) {
                readDesignText(bytes, design);
                EXPECT_EQ(describe(design), describe(smallPrismRefractor()));
            } else {
                EXPECT_THROW(readDesignText(bytes, design), ProgramFailure);
            }
        }
    }
}

TEST(ReadDesignText, ItemsOfMoreThan32767CharactersFail) {
    const std::vector<std::pair<std::string, int>> items = {
        {"name", 3},  // text item: prismName
        {"quoted name", 3},
        {"number", 1},
        {"dropped bytes", 3},  // NUL bytes count although they are not kept
    };
    for (const auto& [kind, line] : items) {
        // 32767 is the longest item accepted and 32768 the first one refused, so each kind is
        // tried on both sides of the limit.
        for (const std::size_t length : {std::size_t{32767}, std::size_t{32768}}) {
            SCOPED_TRACE(kind + " of " + std::to_string(length) + " characters");
            std::string lineText;
            if (kind == "name") {
                // The blanks between the comma and the first x do not count, and neither do the
                // quotes in the next branch; otherwise the longest allowed name would already be
                // refused.
                lineText = " 3 ,  " + std::string(length, 'x');
            } else if (kind == "quoted name") {
                lineText = " 3 ,  \"" + std::string(length, 'x') + "\"";
            } else if (kind == "number") {
                // Leading zeros fill the item up to exactly the wanted length, with 60 as its last
                // two characters. The value is right only if the reader takes the item to its end.
                lineText = std::string(length - 2, '0') + "60 ,  label";
            } else {
                lineText = " 3 ,  x" + std::string(length - 1, '\0');
            }
            Design design;
            const std::string bytes = prismTextWithLine(line, lineText);
            if (length == 32767) {
                readDesignText(bytes, design);
                EXPECT_EQ(design.objectiveDiameter, 60.0f);
                // The kind with dropped bytes is left out because only its x is kept, so the name
                // does not show the length.
                if (kind == "name" || kind == "quoted name") {
                    EXPECT_EQ(design.prismName, std::string(length, 'x'));
                }
            } else {
                EXPECT_THROW(readDesignText(bytes, design), ProgramFailure);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Round trips through real files

TEST(DesignFileRoundTrip, WrittenDesignsReadBackUnchanged) {
    TemporaryDirectory directory;
    // Besides the two examples, the designs cover the limits of the type, types with no catalogue
    // prism, an empty name, a name with a byte above 127, negative values, and floats near both
    // ends of the range.
    const std::vector<Design> designs = {
        smallPrismRefractor(),
        diagonalRefractor(),
        withValues({}, 60, 350, 0, "no prism", 33, 33, 34.6f, 27, 40),
        withValues({}, 80, 400, 16, "beyond the catalogue", 38.6f, 38.6f, 0, 20.5f, 62.25f),
        withValues({}, 0.1f, 1e-7f, -32768, "", -5.5f, 1e38f, FLT_TRUE_MIN, 1234567, 0.0001f),
        withValues({}, 99.9f, 1000.1f, 32767, "caf\xe9 ~!", -0.0f, 7654321, 0.3f, 12.34f, 5e-5f),
    };
    for (const Design& original : designs) {
        SCOPED_TRACE(describe(original));
        // The same name is used for each design, so from the second turn on the save replaces an
        // existing file.
        const std::string name = directory / "round.dat";
        ASSERT_EQ(writeDesignFile(name, original), WriteOutcome::Written);
        EXPECT_EQ(readFileBytes(name), designFileText(original));
        Design read;
        readDesignFile(name, read);
        // Every value here has at most seven significant digits, so it comes
        // back to the last bit (except the sign of -0, which is not written).
        Design expected = original;
        // -0 equals 0 in this comparison, so the assignment changes only its sign. That matches
        // the file, where both are written as " 0 ".
        if (expected.frontAperture == 0.0f) {
            expected.frontAperture = 0.0f;
        }
        EXPECT_EQ(describe(read), describe(expected));
    }
    EXPECT_EQ(entriesOf(directory.path()), Names{"round.dat"});
}

// Values with more digits than a file keeps come back within half a unit of
// the seventh digit (plus the float's own rounding of the text).
TEST(DesignFileRoundTrip, OtherValuesComeBackToSevenDigits) {
    std::mt19937 generator(7);
    std::uniform_real_distribution<float> mantissa(1.0f, 10.0f);
    std::uniform_int_distribution<int> power(-30, 30);
    for (int sample = 0; sample < 2000; ++sample) {
        Design original = smallPrismRefractor();
        // The values lie between 1e-30 and 1e31, well inside the range of normal floats. Near the
        // subnormal numbers the relative error would grow and the limit below would not hold.
        original.stopDistance = mantissa(generator) * std::pow(10.0f, float(power(generator)));
        Design read;
        readDesignText(designFileText(original), read);
        const double difference = std::fabs(double(read.stopDistance) - original.stopDistance);
        // The limit is the sum of two roundings. Half a unit of the seventh digit is at worst 5e-7
        // of the value, for a first digit of 1, and reading the text into a float adds up to
        // 0.6e-7. Together that is 5.6e-7, with a little added as margin.
        EXPECT_LE(difference, 5.7e-7 * std::fabs(original.stopDistance))
            << formatNumber(original.stopDistance);
    }
}

// ---------------------------------------------------------------------------
// Reading: names that are no regular file, and open descriptors

TEST(ReadDesignFile, NamesThatAreNoRegularFileFailAtOnce) {
    TemporaryDirectory directory;
    const std::string fifo = directory / "waiting.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Run in a child because opening or reading a FIFO can block without end, and /dev/zero never
    // ends. The alarm turns either into a failed test.
    const std::string report = inChildProcess([&]() -> std::string {
        // A complete design waits in the FIFO, so only the check of the
        // file's type can make this read fail.
        const int fifoHolder = ::open(fifo.c_str(), O_RDWR);
        const std::string text = designFileText(smallPrismRefractor());
        if (fifoHolder < 0 ||
            ::write(fifoHolder, text.data(), text.size()) != ssize_t(text.size())) {
            return errorText("filling the FIFO");
        }
        // Failures are collected instead of returned at the first one, so a single run names each
        // kind of file that was wrongly read.
        std::string failures;
        for (const std::string& name : {std::string(), directory.path(), fifo,
                                        std::string("/dev/zero"), directory / "missing.dat"}) {
            Design design;
            try {
                readDesignFile(name, design);
                failures += "[" + name + "] was read; ";
            } catch (const ProgramFailure&) {
            }
        }
        return failures;
    });
    EXPECT_EQ(report, "");
}

TEST(ReadDesignFile, DescriptorsAreClosedOnSuccessAndFailure) {
    // The paths tried here differ in where they stop: a complete read, a value out of range, a
    // file that ends too early, a failed write and a successful save. The failed reads leave the
    // design unchanged, so it still holds the prism example when it is saved.
    const int before = openDescriptorCount();
    Design design;
    readDesignFile(fixturePath("prism_example.dat"), design);
    EXPECT_THROW(readDesignFile(fixturePath("type_out_of_range.dat"), design), ProgramFailure);
    EXPECT_THROW(readDesignFile(fixturePath("end_byte_before_last_label.dat"), design),
                 ProgramFailure);
    EXPECT_EQ(writeDesignFile("/dev/full", design), WriteOutcome::Failed);
    TemporaryDirectory directory;
    ASSERT_EQ(writeDesignFile(directory / "plan.dat", design), WriteOutcome::Written);
    EXPECT_EQ(openDescriptorCount(), before);
}

// ---------------------------------------------------------------------------
// Saving

class DesignFileSaving : public ::testing::Test {
  protected:
    // googletest builds a new fixture object for each test, so each one starts with its own empty
    // directory.
    TemporaryDirectory directory;
    const std::string oldText = designFileText(smallPrismRefractor());
    const Design newDesign = diagonalRefractor();
    const std::string newText = designFileText(diagonalRefractor());
};

TEST_F(DesignFileSaving, ReplacesAFileKeepingItsModeAndLeavesNoOtherFile) {
    const std::string name = directory / "plan.dat";
    // The old file has 263 + 41 = 304 bytes and the new text 302. Writing over it without cutting
    // it off would leave two old bytes at the end.
    writeFileBytes(name, oldText + "and a longer tail than the new text has\r\n");
    // 0640 is not what a plain create gives under the usual mask 022, so a replacement that took
    // the default mode would be noticed.
    ASSERT_EQ(::chmod(name.c_str(), 0640), 0);
    ASSERT_EQ(writeDesignFile(name, newDesign), WriteOutcome::Written);
    EXPECT_EQ(readFileBytes(name), newText);
    struct stat status {};
    ASSERT_EQ(::stat(name.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(entriesOf(directory.path()), Names{"plan.dat"});
}

TEST_F(DesignFileSaving, NewFileGetsTheModeOfAPlainCreate) {
    // The expected modes are 0644, 0600 and 0666. A temporary file made by mkstemp has mode 0600,
    // which would match only the second case, so one mask alone could hide a mistake.
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}}) {
        SCOPED_TRACE(mask);
        // to_string writes the mask in decimal: octal 022 gives new18.dat and 077 gives new63.dat,
        // the names listed at the end.
        const std::string name = directory / ("new" + std::to_string(mask) + ".dat");
        const mode_t previousMask = ::umask(mask);
        ASSERT_EQ(writeDesignFile(name, newDesign), WriteOutcome::Written);
        ::umask(previousMask);
        struct stat status {};
        ASSERT_EQ(::stat(name.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0666u & ~mask);
        EXPECT_EQ(readFileBytes(name), newText);
    }
    EXPECT_EQ(entriesOf(directory.path()), (Names{"new0.dat", "new18.dat", "new63.dat"}));
}

TEST_F(DesignFileSaving, NameWithoutDirectoryIsSavedInTheCurrentDirectory) {
    const fs::path previous = fs::current_path();
    // The name used below has no slash, so the save has to take the current directory as the place
    // of the file. The setting belongs to the whole process and is put back before the checks,
    // which use absolute paths.
    fs::current_path(directory.path());
    writeFileBytes("plan.dat", oldText);
    ASSERT_EQ(writeDesignFile("plan.dat", newDesign), WriteOutcome::Written);
    fs::current_path(previous);
    EXPECT_EQ(readFileBytes(directory / "plan.dat"), newText);
    EXPECT_EQ(entriesOf(directory.path()), Names{"plan.dat"});
}

TEST_F(DesignFileSaving, SymbolicLinksStayAndTheFileTheyLeadToIsReplaced) {
    fs::create_directory(directory / "real");
    writeFileBytes(directory / "real/plan.dat", oldText);
    // A relative target counts from the directory of the link, not from the current directory,
    // while the second link has an absolute target. Saving through link-to-link.dat therefore
    // needs both ways of following a link, one after the other.
    fs::create_symlink("real/plan.dat", directory / "link.dat");
    fs::create_symlink(directory / "link.dat", directory / "link-to-link.dat");
    fs::create_symlink("real/fresh.dat", directory / "dangling.dat");

    ASSERT_EQ(writeDesignFile(directory / "link-to-link.dat", newDesign), WriteOutcome::Written);
    EXPECT_EQ(readFileBytes(directory / "real/plan.dat"), newText);
    // read_symlink would throw if the save had replaced the link itself by a regular file.
    EXPECT_EQ(fs::read_symlink(directory / "link.dat").string(), "real/plan.dat");
    EXPECT_EQ(fs::read_symlink(directory / "link-to-link.dat").string(), directory / "link.dat");

    // A link to a file that does not exist yet creates that file.
    ASSERT_EQ(writeDesignFile(directory / "dangling.dat", newDesign), WriteOutcome::Written);
    EXPECT_EQ(fs::read_symlink(directory / "dangling.dat").string(), "real/fresh.dat");
    EXPECT_EQ(readFileBytes(directory / "real/fresh.dat"), newText);

    EXPECT_EQ(entriesOf(directory.path()),
              (Names{"dangling.dat", "link-to-link.dat", "link.dat", "real"}));
    EXPECT_EQ(entriesOf(directory / "real"), (Names{"fresh.dat", "plan.dat"}));
}

TEST_F(DesignFileSaving, DevicesAndFifosWithAReaderAreWrittenInPlace) {
    // When the tests run as root, a save that replaced the name could turn /dev/null into an
    // ordinary file for the whole system. The type and the device number are compared to show that
    // the node is the same.
    struct stat before {};
    ASSERT_EQ(::stat("/dev/null", &before), 0);
    ASSERT_EQ(writeDesignFile("/dev/null", newDesign), WriteOutcome::Written);
    struct stat after {};
    ASSERT_EQ(::stat("/dev/null", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, before.st_rdev);

    const std::string fifo = directory / "plan.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // The reading end must be open before the save, because a FIFO without a reader makes it fail.
    // O_NONBLOCK lets this open return although no writer is there yet.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(writeDesignFile(fifo, newDesign), WriteOutcome::Written);
    // The 302 bytes wait in the pipe's buffer after the save and fit into this text, so a single
    // read collects them.
    std::string received(1000, '\0');
    const ssize_t count = ::read(reader, received.data(), received.size());
    ::close(reader);
    ASSERT_GE(count, 0);
    received.resize(static_cast<std::size_t>(count));
    EXPECT_EQ(received, newText);
    struct stat fifoStatus {};
    ASSERT_EQ(::stat(fifo.c_str(), &fifoStatus), 0);
    EXPECT_TRUE(S_ISFIFO(fifoStatus.st_mode));
    EXPECT_EQ(entriesOf(directory.path()), Names{"plan.fifo"});
}

// ---------------------------------------------------------------------------
// Saving under faults: each must fail, keep the old file byte for byte and
// leave no other file in the directory.

class DesignFileSavingFaults : public DesignFileSaving {
  protected:
    void SetUp() override { writeFileBytes(directory / "plan.dat", oldText); }

    // Fits only a directory in which plan.dat is the sole entry; tests that put more into it
    // compare the listing themselves.
    void expectOldFileAlone(const std::string& where) {
        EXPECT_EQ(readFileBytes(where + "/plan.dat"), oldText);
        EXPECT_EQ(entriesOf(where), Names{"plan.dat"});
    }

    // The same check for a child process, which can only report what it saw.
    std::string oldFileAloneReport(const std::string& where) const {
        std::string problem;
        if (readFileBytes(where + "/plan.dat") != oldText) {
            problem += "; the old file changed";
        }
        if (entriesOf(where) != Names{"plan.dat"}) {
            problem += "; other files were left";
        }
        return problem;
    }
};

TEST_F(DesignFileSavingFaults, NamesThatCannotBeSaved) {
    // Each link names the other, so following them has no end and the save has to give up.
    fs::create_symlink("loop-b", directory / "loop-a");
    fs::create_symlink("loop-a", directory / "loop-b");
    fs::create_directory(directory / "folder");
    // In order: no name at all, a directory, a parent directory that is missing, a regular file
    // named as if it were a directory, and the loop of links.
    for (const std::string& name :
         {std::string(), directory / "folder", directory / "missing/plan.dat",
          directory / "plan.dat/", directory / "loop-a"}) {
        SCOPED_TRACE("[" + name + "]");
        EXPECT_EQ(writeDesignFile(name, newDesign), WriteOutcome::Failed);
    }
    EXPECT_EQ(readFileBytes(directory / "plan.dat"), oldText);
    EXPECT_EQ(entriesOf(directory.path()), (Names{"folder", "loop-a", "loop-b", "plan.dat"}));
    EXPECT_EQ(entriesOf(directory / "folder"), Names{});
}

// A value with no text form fails before any file is touched.
TEST_F(DesignFileSavingFaults, DesignThatHasNoTextLeavesTheFileAlone) {
    Design broken = newDesign;
    broken.stopDistance = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(writeDesignFile(directory / "plan.dat", broken), WriteOutcome::Failed);
    expectOldFileAlone(directory.path());
}

// /dev/full can be opened like any device, but each write to it fails for lack of space, so the
// fault appears only after the file was opened.
TEST_F(DesignFileSavingFaults, FullDeviceFails) {
    EXPECT_EQ(writeDesignFile("/dev/full", newDesign), WriteOutcome::Failed);
    struct stat status {};
    ASSERT_EQ(::stat("/dev/full", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
}

TEST_F(DesignFileSavingFaults, FifoWithoutReaderFailsAtOnce) {
    const std::string fifo = directory / "plan.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // A blocking open for writing would wait until a reader appears. In the child that ends as a
    // reported hang after the alarm instead of stopping the whole run.
    EXPECT_EQ(inChildProcess([&] { return expectSaveFails(fifo, newDesign); }), "");
    struct stat status {};
    ASSERT_EQ(::stat(fifo.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(entriesOf(directory.path()), (Names{"plan.dat", "plan.fifo"}));
}

// Run as nobody, since root may write anything. The first case is the one
// a rename alone would get wrong: the directory allows replacing the file,
// but the file itself may not be written.
TEST_F(DesignFileSavingFaults, WithoutPermissionFails) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << rootNeeded;
    }
    struct Case {
        const char* description;
        mode_t directoryMode;
        uid_t fileOwner;
        mode_t fileMode;
        const char* target;
    };
    // Each directory belongs to nobody, so its mode alone decides whether entries can be added or
    // replaced. In the second case the file belongs to root and nobody has just the group's read
    // permission. In the last two the directory refuses new entries, even where the file itself
    // could be written.
    const Case cases[] = {
        {"read-only file in a writable directory", 0755, nobodyUser, 0444, "plan.dat"},
        {"another user's file in a writable directory", 0755, 0, 0644, "plan.dat"},
        {"writable file in a read-only directory", 0555, nobodyUser, 0644, "plan.dat"},
        {"new file in a read-only directory", 0555, nobodyUser, 0644, "new.dat"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.description);
        const std::string where = directory / test.description;
        fs::create_directory(where);
        // The file is made first and the rights are narrowed afterwards, since the directory may
        // end up read-only. The description serves as the directory name, so it must be unique and
        // hold no slash.
        writeFileBytes(where + "/plan.dat", oldText);
        ASSERT_EQ(::chown((where + "/plan.dat").c_str(), test.fileOwner, nobodyGroup), 0);
        ASSERT_EQ(::chmod((where + "/plan.dat").c_str(), test.fileMode), 0);
        ASSERT_EQ(::chown(where.c_str(), nobodyUser, nobodyGroup), 0);
        ASSERT_EQ(::chmod(where.c_str(), test.directoryMode), 0);
        EXPECT_EQ(inChildProcess([&] {
                      // The probe uses the outer directory, which root owns. In the case's own
                      // directory nobody may create files in some rows, and the probe would
                      // wrongly report that the privileges were kept.
                      const std::string dropped = becomeNobody(directory.path());
                      return dropped.empty() ? expectSaveFails(where + "/" + test.target, newDesign)
                                             : dropped;
                  }),
                  "");
        // Checked by the parent, which is still root and can read the file whatever its mode.
        expectOldFileAlone(where);
    }
}

TEST_F(DesignFileSavingFaults, UnreadableFileFailsToRead) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << rootNeeded;
    }
    // The file belongs to root and holds a complete design, so the missing read permission is the
    // one thing that can stop nobody from reading it.
    ASSERT_EQ(::chmod((directory / "plan.dat").c_str(), 0600), 0);
    EXPECT_EQ(inChildProcess([&]() -> std::string {
                  const std::string dropped = becomeNobody(directory.path());
                  if (!dropped.empty()) {
                      return dropped;
                  }
                  Design design;
                  try {
                      readDesignFile(directory / "plan.dat", design);
                  } catch (const ProgramFailure&) {
                      return "";
                  }
                  return "a file without read permission was read";
              }),
              "");
}

TEST_F(DesignFileSavingFaults, ReadOnlyFileSystemFails) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << rootNeeded;
    }
    const std::string mountPoint = directory / "mount";
    fs::create_directory(mountPoint);
    EXPECT_EQ(inChildProcess([&]() -> std::string {
                  // 64k leaves plenty of space, so a failed save here comes from the read-only
                  // state and not from a full file system.
                  std::string problem = mountPrivateTmpfs(mountPoint, "size=64k");
                  if (!problem.empty()) {
                      return problem;
                  }
                  // The old file has to be written before the remount, which then changes the
                  // flags of the same tmpfs and keeps its content.
                  writeFileBytes(mountPoint + "/plan.dat", oldText);
                  if (::mount("tmpfs", mountPoint.c_str(), nullptr, MS_REMOUNT | MS_RDONLY,
                              nullptr) != 0) {
                      return errorText("remounting read-only");
                  }
                  // One save would replace a file and the other would create one. Both reports are
                  // joined with the state of the directory, so the child names each thing that
                  // went wrong.
                  problem = expectSaveFails(mountPoint + "/plan.dat", newDesign) +
                            expectSaveFails(mountPoint + "/new.dat", newDesign);
                  return problem + oldFileAloneReport(mountPoint);
              }),
              "");
}

TEST_F(DesignFileSavingFaults, FullFileSystemFailsAndKeepsTheOldFile) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << rootNeeded;
    }
    const std::string mountPoint = directory / "mount";
    fs::create_directory(mountPoint);
    EXPECT_EQ(inChildProcess([&]() -> std::string {
                  // tmpfs hands out whole pages. With pages of 4 KiB this one has a single page
                  // for data, and the old file of 263 bytes takes all of it.
                  std::string problem = mountPrivateTmpfs(mountPoint, "size=4k");
                  if (!problem.empty()) {
                      return problem;
                  }
                  writeFileBytes(mountPoint + "/plan.dat", oldText);
                  struct statvfs space {};
                  // Confirms that the fault is really in place. With a free page left the save
                  // could succeed, and the test would blame the writer for it.
                  if (::statvfs(mountPoint.c_str(), &space) != 0 || space.f_bavail != 0) {
                      return "the old file did not fill the file system";
                  }
                  // The new text has 302 bytes and would fit into the page of the old file, so an
                  // overwrite in place could succeed. The expected failure shows that the new text
                  // needs space of its own before the old file is given up.
                  problem = expectSaveFails(mountPoint + "/plan.dat", newDesign);
                  return problem + oldFileAloneReport(mountPoint);
              }),
              "");
}

}  // namespace
}  // namespace lumepath
