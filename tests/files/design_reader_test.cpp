// Tests of the item reader: hand-made files with their item rules, files cut
// short anywhere, items too long, files far too large, and names that are no
// regular file.
#include "files/design_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/program_failure.h"
#include "files/design_writer.h"
#include "support/child_process.h"
#include "support/design_description.h"
#include "support/hang_watch.h"
#include "support/sparse_file.h"
#include "support/temporary_directory.h"
#include "support/working_directory.h"
#include "tools/sample_designs.h"

namespace lumepath {
namespace {

namespace fs = std::filesystem;

using samples::diagonalRefractor;
using samples::smallPrismRefractor;
using samples::smallPrismRefractorWith;
using testing::becomeNobody;
using testing::describeDesign;
using testing::designFixturePath;
using testing::errorText;
using testing::inChildProcess;
using testing::openDescriptorCount;
using testing::rootNeeded;
using testing::TemporaryDirectory;
using testing::writeFileBytes;
using testing::writeSparseFile;

// ---------------------------------------------------------------------------
// Fixture files

struct FixtureCase {
    // The part before the first dot also becomes the test's name, so it must differ between cases
    // and hold nothing but letters, digits and underscores, or GoogleTest refuses the suite.
    const char* file;
    std::optional<Design> expected;  // nothing: the read must fail
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FixtureCase. Without it a failing case would be printed as the raw bytes of the struct instead
// of the file's name.
void PrintTo(const FixtureCase& fixture, std::ostream* out) {
    *out << fixture.file;
}

class ReadDesignFixture : public ::testing::TestWithParam<FixtureCase> {};

// The same body serves good and bad files: an expected design demands an exact match, and nullopt
// demands a ProgramFailure together with an untouched design.
TEST_P(ReadDesignFixture, ReadsTheItemsOrFails) {
    const FixtureCase& fixture = GetParam();
    // No field here equals the one in the prism example (1 against 60, 2 against 350, type 99
    // against 3), so a value that the reader forgets to store shows up in the comparison. In the
    // failing cases the same marks reveal a design that was filled in part way before the
    // exception.
    const Design before = Design{.objectiveDiameter = 1.0f,
                                 .objectiveFocalLength = 2.0f,
                                 .prismType = 99,
                                 .prismName = "before",
                                 .frontAperture = 3.0f,
                                 .rearAperture = 4.0f,
                                 .prismThickness = 5.0f,
                                 .fieldStopDiameter = 6.0f,
                                 .stopDistance = 7.0f};
    Design design = before;
    if (fixture.expected) {
        readDesignFile(designFixturePath(fixture.file), design);
        EXPECT_EQ(describeDesign(design), describeDesign(*fixture.expected));
    } else {
        // The reader has to hold back its results until the whole file has been accepted. Storing
        // items one by one as they are read would pass this line and fail the next.
        EXPECT_THROW(readDesignFile(designFixturePath(fixture.file), design), ProgramFailure);
        EXPECT_EQ(describeDesign(design), describeDesign(before))
            << "a failed read changed the design";
    }
}

// A case that expects plain prism claims that the oddity in its file changes no field at all; the
// other cases name just the fields that differ.
const Design prism = smallPrismRefractor();

INSTANTIATE_TEST_SUITE_P(
    DesignReader, ReadDesignFixture,
    ::testing::Values(
        FixtureCase{"prism_example.dat", prism},
        FixtureCase{"mirror_example.dat", diagonalRefractor()},
        FixtureCase{"type_three_and_a_half.dat",
                    smallPrismRefractorWith([](Design& design) { design.prismType = 4; })},
        FixtureCase{"type_out_of_range.dat", std::nullopt},
        // No carriage return anywhere: each line feed ends a line.
        FixtureCase{"line_feeds_only.dat", prism},
        // Line 1's label becomes "350"; the number item after it is the
        // word Objective (0), and the label of line 2 realigns the rest.
        FixtureCase{"number_alone_on_line.dat", smallPrismRefractorWith([](Design& design) {
                        design.objectiveDiameter = 50.0f;
                        design.objectiveFocalLength = 0.0f;
                    })},
        FixtureCase{"empty_line_for_number.dat", Design{.objectiveDiameter = 0.0f,
                                                        .objectiveFocalLength = 0.0f,
                                                        .prismType = 350,
                                                        .prismName = "Objective focal length",
                                                        .frontAperture = 3.0f,
                                                        .rearAperture = 33.0f,
                                                        .prismThickness = 33.0f,
                                                        .fieldStopDiameter = 34.6f,
                                                        .stopDistance = 27.0f}},
        FixtureCase{"comma_right_after_number.dat", prism},
        FixtureCase{"no_final_line_end.dat", prism},
        FixtureCase{"ends_after_last_comma.dat", std::nullopt},
        FixtureCase{"seven_lines.dat", std::nullopt},
        FixtureCase{"text_after_last_line.dat", prism},
        FixtureCase{"end_byte_after_last_line.dat", prism},
        FixtureCase{"end_byte_in_last_label.dat", prism},
        FixtureCase{"end_byte_before_last_label.dat", std::nullopt},
        FixtureCase{"quoted_name.dat", smallPrismRefractorWith([](Design& design) {
                        design.prismName = "  Prism, with blanks  ";
                    })},
        FixtureCase{"quoted_name_over_lines.dat", smallPrismRefractorWith([](Design& design) {
                        design.prismName = "two\r\nlines";
                    })},
        FixtureCase{"exponent_letters.dat", prism},
        FixtureCase{"number_too_large.dat", std::nullopt}, FixtureCase{"nul_bytes.dat", prism},
        FixtureCase{"lenient_numbers.dat", smallPrismRefractorWith([](Design& design) {
                        design.fieldStopDiameter = 0.0f;
                        design.stopDistance = 0.0f;
                    })},
        // The mark is passed over, not read as part of the diameter.
        FixtureCase{"byte_order_mark.dat", prism},
        FixtureCase{"byte_order_mark_line_feeds.dat", prism},
        FixtureCase{"quoted_name_blanks_only.dat", smallPrismRefractorWith([](Design& design) {
                        design.prismType = 7;
                        design.prismName = "  lead and trail  ";
                    })}),
    [](const ::testing::TestParamInfo<FixtureCase>& info) {
        std::string name = info.param.file;
        name = name.substr(0, name.find('.'));
        return name;
    });

// ---------------------------------------------------------------------------
// Bytes: item rules

// The prism example with one line replaced by text (line 1 to 8).
std::string prismTextWithLine(int line, const std::string& text) {
    const std::string whole = designFileText(smallPrismRefractor());
    std::size_t begin = 0;
    for (int skipped = 1; skipped < line; ++skipped) {
        begin = whole.find("\r\n", begin) + 2;
    }
    // The old line's CR LF is kept, so the text passed in must not bring its own final line end.
    const std::size_t end = whole.find("\r\n", begin);
    return whole.substr(0, begin) + text + whole.substr(end);
}

// Bytes inside a number item that the item reader drops or passes on to
// the number reading; the items after it stay where they were.
TEST(ReadDesignText, NumberItemsKeepWhatTheNumberReadingSkips) {
    // The length 3 is needed because a plain C string would stop at the NUL byte, and the literal
    // is split because \00 in one piece would be a single octal escape. In the last case D marks
    // an exponent as E does, so 6D1 is 6 times 10, or 60.
    const std::vector<std::pair<std::string, float>> cases = {{std::string("6\0"
                                                                           "0",
                                                                           3),
                                                               60.0f},
                                                              {"\t60", 60.0f},
                                                              {"60mm", 60.0f},
                                                              {"6D1", 60.0f}};
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE("line 1: [" + text + "]");
        Design design;
        readDesignText(prismTextWithLine(1, text + " ,  Objective diameter"), design);
        EXPECT_EQ(design.objectiveDiameter, value);
        EXPECT_EQ(design.objectiveFocalLength, 350.0f);
    }
}

// A file with no carriage return at all reads as if each line feed were
// CR LF, inside quotes too; one carriage return anywhere, even after a byte
// 26, and a line feed alone ends nothing again.
TEST(ReadDesignText, LineFeedsEndLinesOnlyInAFileWithoutCarriageReturns) {
    const auto lineFeedsOnly = [](const Design& design) {
        std::string text = designFileText(design);
        // The search resumes at the same position because erase has moved the next character
        // there; going on from at + 1 would skip the second of two adjacent carriage returns.
        for (std::size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at)) {
            text.erase(at, 1);
        }
        return text;
    };
    // The comma makes the writer put this name in quotes, so the case also covers a quoted item in
    // a file without carriage returns.
    const Design quoted =
        smallPrismRefractorWith([](Design& design) { design.prismName = "Amici, coated"; });
    const Design overLines =
        smallPrismRefractorWith([](Design& design) { design.prismName = "two\r\nlines"; });
    // The hand-written case uses the labels a to g, which shows that their wording is not checked,
    // and its bare line feed inside the quotes comes back as CR LF. In the last case the 350 is
    // swallowed by the first label, so the next number item is the word Objective and gives 0.
    // From then on numbers are taken from names and labels, which is why the fields from the front
    // aperture on are 0 too.
    const struct {
        std::string bytes;
        Design expected;
    } cases[] = {
        {lineFeedsOnly(smallPrismRefractor()), smallPrismRefractor()},
        {lineFeedsOnly(diagonalRefractor()), diagonalRefractor()},
        {lineFeedsOnly(quoted), quoted},
        {" 60 ,  a\n 350 ,  b\n 3 ,  \"two\nlines\"\n 33 ,  c\n 33 ,  d\n 34.6 ,  e\n 27 ,  f\n"
         " 40 ,  g\n",
         overLines},
        // The first label runs on to the next comma, and every later item is
        // taken from the wrong place.
        {lineFeedsOnly(smallPrismRefractor()) + "\x1a\r", Design{.objectiveDiameter = 60.0f,
                                                                 .objectiveFocalLength = 0.0f,
                                                                 .prismType = 1,
                                                                 .prismName = "in. prism 33",
                                                                 .frontAperture = 0.0f,
                                                                 .rearAperture = 0.0f,
                                                                 .prismThickness = 0.0f,
                                                                 .fieldStopDiameter = 0.0f,
                                                                 .stopDistance = 0.0f}},
    };
    for (const auto& [bytes, expected] : cases) {
        SCOPED_TRACE(bytes);
        Design design;
        readDesignText(bytes, design);
        EXPECT_EQ(describeDesign(design), describeDesign(expected));
    }
}

// A type number is rounded and range-checked where it stands, on line 3,
// and a failed one leaves the design as it was.
TEST(ReadDesignText, TypeNumberOfLine3IsRoundedOrFails) {
    // The mirror design differs from the prism text in type and name, so neither expectation below
    // can be met by a value that was there before the read.
    Design design = diagonalRefractor();
    readDesignText(prismTextWithLine(3, "2.5 ,  name"), design);
    // A half goes to the even neighbour: 2.5 gives 2 here, while type_three_and_a_half.dat expects
    // 4. Rounding halves up would give 3 here.
    EXPECT_EQ(design.prismType, 2);
    EXPECT_EQ(design.prismName, "name");
    Design unchanged = diagonalRefractor();
    // 40000 is above 32767, the largest 16-bit type number. It has to fail rather than wrap round
    // to a negative type.
    EXPECT_THROW(readDesignText(prismTextWithLine(3, "40000 ,  name"), unchanged), ProgramFailure);
    EXPECT_EQ(describeDesign(unchanged), describeDesign(diagonalRefractor()));
}

// The file may stop anywhere; it reads only once the sixteenth item has
// begun, i.e. once a character other than a blank follows the last comma.
// A byte 26 at the same place must behave exactly like the end.
TEST(ReadDesignText, EveryShorterFileFailsAndByte26EndsTheFile) {
    const std::string whole = designFileText(smallPrismRefractor());
    // The last label follows its comma and two blanks, hence the 3. In the 263 bytes of the
    // example the comma is at 225 and the label's P at 228; the assertion below stops the test if
    // the layout changes, since the boundary would then be wrong.
    const std::size_t lastItemStart = whole.rfind(',') + 3;
    ASSERT_EQ(whole[lastItemStart], 'P');
    // The bound is inclusive so that the complete file is tried as well, once as it is and once
    // with a byte 26 behind its last line end.
    for (std::size_t length = 0; length <= whole.size(); ++length) {
        SCOPED_TRACE("first " + std::to_string(length) + " bytes");
        const std::string prefix = whole.substr(0, length);
        // The rest of the file follows the byte 26, so a reader that merely skipped that byte
        // would find a complete design and miss the expected failure.
        const std::string cutByEndByte = prefix + '\x1a' + whole.substr(length);
        for (const std::string& bytes : {prefix, cutByEndByte}) {
            Design design;
            // A prefix of 228 bytes stops just before the P and must fail; with 229 bytes the
            // label has one character, which is enough. The label's remaining text and its line
            // end are not required.
            if (length > lastItemStart) {
                readDesignText(bytes, design);
                EXPECT_EQ(describeDesign(design), describeDesign(smallPrismRefractor()));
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
        // These are the two sides of the limit: 32767 characters are still accepted and one more
        // fails.
        for (const std::size_t length : {std::size_t{32767}, std::size_t{32768}}) {
            SCOPED_TRACE(kind + " of " + std::to_string(length) + " characters");
            std::string lineText;
            if (kind == "name") {
                // The two blanks before the name do not count towards the limit, or the shorter
                // item would already fail.
                lineText = " 3 ,  " + std::string(length, 'x');
            } else if (kind == "quoted name") {
                // The quotes are not counted either, so the item holds exactly length characters
                // between them.
                lineText = " 3 ,  \"" + std::string(length, 'x') + "\"";
            } else if (kind == "number") {
                // Leading zeros fill the item up to length characters without changing its value,
                // so the diameter is still 60 when the item is accepted.
                lineText = std::string(length - 2, '0') + "60 ,  label";
            } else {
                lineText = " 3 ,  x" + std::string(length - 1, '\0');
            }
            Design design;
            const std::string bytes = prismTextWithLine(line, lineText);
            if (length == 32767) {
                readDesignText(bytes, design);
                EXPECT_EQ(design.objectiveDiameter, 60.0f);
                // The kind with dropped bytes is left out because its name is not a run of length
                // x characters; for that kind the test is whether the read succeeds.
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
// Names that are no regular file, permissions and open descriptors

TEST(ReadDesignFile, NamesThatAreNoRegularFileFailAtOnce) {
    TemporaryDirectory directory;
    const std::string fifo = directory / "waiting.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string report = inChildProcess([&]() -> std::string {
        // A complete design waits in the FIFO, so only the check of the
        // file's type can make this read fail.
        const int fifoHolder = ::open(fifo.c_str(), O_RDWR);
        const std::string text = designFileText(smallPrismRefractor());
        // The few hundred bytes of the example fit into the FIFO's buffer, so the write completes
        // although nobody has read yet.
        if (fifoHolder < 0 ||
            ::write(fifoHolder, text.data(), text.size()) != ssize_t(text.size())) {
            return errorText("filling the FIFO");
        }
        std::string failures;
        // The names stand for an empty name, a directory, a FIFO, a device that delivers NUL bytes
        // without end, and a file that does not exist.
        for (const std::string& name : {std::string(), directory.path(), fifo,
                                        std::string("/dev/zero"), directory / "missing.dat"}) {
            Design design;
            try {
                readDesignFile(name, design);
                // The loop goes on after a wrong success, so one run reports every name that was
                // read.
                failures += "[" + name + "] was read; ";
            } catch (const ProgramFailure&) {
            }
        }
        return failures;
    });
    // An empty report means that each name failed; a problem in preparing the FIFO also arrives
    // here as text and fails the test.
    EXPECT_EQ(report, "");
}

// A design is a few hundred bytes. A file that says it holds a petabyte (a
// design and then a hole) is refused before a byte of it is read; the watch
// ends the test should the reader scan it instead. Up to the bound a file is
// read as ever, text after the eighth line included.
TEST(ReadDesignFile, AFileLargerThanAnyDesignIsRefusedUnread) {
    TemporaryDirectory directory;
    const std::string text = designFileText(smallPrismRefractor());
    std::string lineFeedsOnly = text;
    std::erase(lineFeedsOnly, '\r');
    const std::string big = directory / "BIG.DAT";
    const std::uint64_t size = writeSparseFile(big, lineFeedsOnly);
    ASSERT_GT(size, std::uint64_t{1} << 40U);
    const std::string refusal = "larger than " + std::to_string(largestDesignBytes) + " bytes";
    const auto expectRefused = [&](const auto& read) {
        try {
            Design design;
            read(design);
            ADD_FAILURE() << "read";
        } catch (const ProgramFailure& failure) {
            EXPECT_EQ(failure.reason(), FailureReason::FileTooLarge);
            EXPECT_EQ(std::string(failure.what()), refusal);
        }
    };
    {
        std::atomic<std::uint64_t> progress{0};
        const testing::HangWatch watch(progress, size, std::chrono::seconds(60));
        expectRefused([&](Design& design) { readDesignFile(big, design); });
    }

    const std::string longest = text + std::string(largestDesignBytes - text.size(), 'x');
    for (const std::string& bytes : {longest, longest + "x"}) {
        SCOPED_TRACE(bytes.size());
        const std::string name = directory / "long.dat";
        writeFileBytes(name, bytes);
        if (bytes.size() > largestDesignBytes) {
            expectRefused([&](Design& design) { readDesignFile(name, design); });
            expectRefused([&](Design& design) { readDesignText(bytes, design); });
        } else {
            Design design;
            readDesignFile(name, design);
            EXPECT_EQ(describeDesign(design), describeDesign(smallPrismRefractor()));
            readDesignText(bytes, design);
            EXPECT_EQ(describeDesign(design), describeDesign(smallPrismRefractor()));
        }
    }
}

TEST(ReadDesignFile, DescriptorsAreClosedOnSuccessAndFailure) {
    // The count is compared with this starting value, not with a fixed number, because the test
    // process may already hold other descriptors open.
    const int before = openDescriptorCount();
    Design design;
    readDesignFile(designFixturePath("prism_example.dat"), design);
    // The two bad files fail for different reasons, one on a value out of range and one on a
    // missing last item, so a descriptor left open on either way out would raise the count.
    EXPECT_THROW(readDesignFile(designFixturePath("type_out_of_range.dat"), design),
                 ProgramFailure);
    EXPECT_THROW(readDesignFile(designFixturePath("end_byte_before_last_label.dat"), design),
                 ProgramFailure);
    EXPECT_EQ(openDescriptorCount(), before);
}

TEST(ReadDesignFile, UnreadableFileFails) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << rootNeeded;
    }
    TemporaryDirectory directory;
    const std::string name = directory / "plan.dat";
    testing::writeFileBytes(name, designFileText(smallPrismRefractor()));
    ASSERT_EQ(::chmod(name.c_str(), 0600), 0);
    EXPECT_EQ(inChildProcess([&]() -> std::string {
                  const std::string dropped = becomeNobody(directory.path());
                  if (!dropped.empty()) {
                      return dropped;
                  }
                  Design design;
                  try {
                      readDesignFile(name, design);
                  } catch (const ProgramFailure&) {
                      return "";
                  }
                  return "a file without read permission was read";
              }),
              "");
}

}  // namespace
}  // namespace lumepath
