// Tests of the writer: the exact bytes of the eight lines, round trips
// through real files, and a design with no text form that touches no file.
#include "files/design_writer.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/program_failure.h"
#include "files/design_reader.h"
#include "folder/design_save.h"
#include "folder/posix_folder.h"
#include "numbers/number_text.h"
#include "support/design_description.h"
#include "support/temporary_directory.h"
#include "support/working_directory.h"
#include "tools/sample_designs.h"

namespace lumepath {
namespace {

// The tests work in the current directory, as the program does.
PosixFolder workingFolder;

using samples::diagonalRefractor;
using samples::smallPrismRefractor;
using samples::smallPrismRefractorFileText;
using samples::smallPrismRefractorWith;
using testing::describeDesign;
using testing::designFixturePath;
using testing::entriesOf;
using testing::Names;
using testing::readFileBytes;
using testing::TemporaryDirectory;
using testing::writeFileBytes;

// ---------------------------------------------------------------------------
// The bytes

TEST(DesignFileText, ExampleDesignsAreWrittenByteForByte) {
    const std::string prism = designFileText(smallPrismRefractor());
    EXPECT_EQ(prism.size(), 263u);
    EXPECT_EQ(prism, readFileBytes(designFixturePath("prism_example.dat")));
    EXPECT_EQ(prism.substr(0, 27), " 60 ,  Objective diameter\r\n");

    const std::string mirror = designFileText(diagonalRefractor());
    EXPECT_EQ(mirror.size(), 302u);
    EXPECT_EQ(mirror, readFileBytes(designFixturePath("mirror_example.dat")));
}

TEST(DesignFileText, LabelsFollowThePrismOrMirrorRule) {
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
    // 8 and 9 stand on either side of the switch from prism to mirror labels. The others show that
    // zero and negative types keep the prism labels and that both ends of the 16-bit range can be
    // written.
    for (const std::int16_t type : {-32768, -1, 0, 8, 9, 16, 32767}) {
        SCOPED_TRACE(type);
        const Design design{.objectiveDiameter = -1.0f,
                            .objectiveFocalLength = 2.0f,
                            .prismType = type,
                            .prismName = "name",
                            .frontAperture = 4.0f,
                            .rearAperture = 5.0f,
                            .prismThickness = 6.0f,
                            .fieldStopDiameter = 7.0f,
                            .stopDistance = 8.0f};
        std::string expected = type <= 8 ? prismLabels : mirrorLabels;
        // Three characters are replaced, the blank after %s included, because formatInteger brings
        // its own blanks: type 8 becomes " 8 " and the line reads " 8 ,  name". With only two
        // replaced, a second blank would stand before the comma.
        expected.replace(expected.find("%s "), 3, formatInteger(type));
        EXPECT_EQ(designFileText(design), expected);
    }
}

// ---------------------------------------------------------------------------
// Round trips through real files

TEST(DesignFileRoundTrip, WrittenDesignsReadBackUnchanged) {
    TemporaryDirectory directory;
    // Besides the two samples, the list takes each label set with a type away from the samples (0
    // and 16), then both limits of the type, an empty name, a name with a byte above 127, negative
    // values, the smallest subnormal float and one near the largest. A new value must have at most
    // seven significant digits, or the exact comparison below fails.
    const std::vector<Design> designs = {
        smallPrismRefractor(),
        diagonalRefractor(),
        smallPrismRefractorWith([](Design& design) {
            design.prismType = 0;
            design.prismName = "no prism";
        }),
        [] {
            Design design = diagonalRefractor();
            design.prismType = 16;
            design.prismName = "beyond the catalogue";
            return design;
        }(),
        Design{.objectiveDiameter = 0.1f,
               .objectiveFocalLength = 1e-7f,
               .prismType = -32768,
               .prismName = "",
               .frontAperture = -5.5f,
               .rearAperture = 1e38f,
               .prismThickness = FLT_TRUE_MIN,
               .fieldStopDiameter = 1234567.0f,
               .stopDistance = 0.0001f},
        Design{.objectiveDiameter = 99.9f,
               .objectiveFocalLength = 1000.1f,
               .prismType = 32767,
               .prismName = "caf\xe9 ~!",
               .frontAperture = -0.0f,
               .rearAperture = 7654321.0f,
               .prismThickness = 0.3f,
               .fieldStopDiameter = 12.34f,
               .stopDistance = 5e-5f},
    };
    for (const Design& original : designs) {
        SCOPED_TRACE(describeDesign(original));
        const std::string name = directory / "round.dat";
        // Each design goes to the same name, so from the second one on the write has to replace an
        // existing file. The assertion stops the test on a failed write, as the read would
        // otherwise see the design of the round before.
        ASSERT_EQ(writeDesignFile(workingFolder, name, original), WriteOutcome::Written);
        EXPECT_EQ(readFileBytes(name), designFileText(original));
        Design read;
        readDesignFile(name, read);
        // Every value here has at most seven significant digits, so it comes
        // back to the last bit (except the sign of -0, which is not written).
        Design expected = original;
        // Zeros compare equal whatever their sign, so this also matches -0.0f, and the assignment
        // changes nothing but the sign.
        if (expected.frontAperture == 0.0f) {
            expected.frontAperture = 0.0f;
        }
        EXPECT_EQ(describeDesign(read), describeDesign(expected));
    }
    // After all the rounds the folder holds one entry, so replacing the file leaves no helper file
    // behind.
    EXPECT_EQ(entriesOf(directory.path()), Names{"round.dat"});
}

// A name with a comma, a line end or a blank at either end is written in
// quotes and reads back whole, with every value after it in place; other
// names stay unquoted.
TEST(DesignFileRoundTrip, NamesThatWouldNotReadBackAreQuoted) {
    TemporaryDirectory directory;
    const struct {
        std::string name;
        std::string line3;
    } cases[] = {
        {"my Amici, coated", " 3 ,  \"my Amici, coated\"\r\n"},
        {"two\r\nlines", " 3 ,  \"two\r\nlines\"\r\n"},
        {"line\nfeed", " 3 ,  \"line\nfeed\"\r\n"},
        {"cr\ronly", " 3 ,  \"cr\ronly\"\r\n"},
        {"6\" roof", " 3 ,  6\" roof\r\n"},
        {"  lead and trail  ", " 3 ,  \"  lead and trail  \"\r\n"},
        {" lead", " 3 ,  \" lead\"\r\n"},
        {"trail ", " 3 ,  \"trail \"\r\n"},
        {"inner  blanks\tand tab", " 3 ,  inner  blanks\tand tab\r\n"},
        {"", " 3 ,  \r\n"},
    };
    // Quotes are used only where needed: a quote inside a name (6" roof), inner blanks and a tab
    // do not call for them, and an empty name leaves just the two blanks after the comma.
    for (const auto& [name, line3] : cases) {
        SCOPED_TRACE(name);
        const Design original =
            smallPrismRefractorWith([&](Design& design) { design.prismName = name; });
        const std::string path = directory / "quoted.dat";
        ASSERT_EQ(writeDesignFile(workingFolder, path, original), WriteOutcome::Written);
        const std::string bytes = readFileBytes(path);
        const std::size_t line3Start = bytes.find("\r\n", bytes.find("\r\n") + 2) + 2;
        EXPECT_EQ(bytes.substr(line3Start, line3.size()), line3);
        Design read;
        readDesignFile(path, read);
        EXPECT_EQ(describeDesign(read), describeDesign(original));
    }
}

// The line, loaded and saved: the saved file is the loaded one, byte
// for byte, and the name keeps its blanks.
TEST(DesignFileRoundTrip, AQuotedNameWithBlanksAtItsEndsIsSavedAsLoaded) {
    TemporaryDirectory directory;
    const std::string fixture = designFixturePath("quoted_name_blanks_only.dat");
    Design loaded;
    readDesignFile(fixture, loaded);
    // If loading dropped the blanks, the comparisons below would blame the writer for it, so the
    // test stops here.
    ASSERT_EQ(loaded.prismName, "  lead and trail  ");
    const std::string saved = directory / "saved.dat";
    ASSERT_EQ(writeDesignFile(workingFolder, saved, loaded), WriteOutcome::Written);
    EXPECT_EQ(readFileBytes(saved), readFileBytes(fixture));
    Design again;
    readDesignFile(saved, again);
    EXPECT_EQ(describeDesign(again), describeDesign(loaded));
}

// A name no design file can hold is refused with its reason before any
// file is touched: the old file stays, and no new one appears.
TEST(WriteDesignFile, NameTheFormatCannotHoldIsRefusedWithAReason) {
    TemporaryDirectory directory;
    const std::string oldText = smallPrismRefractorFileText();
    writeFileBytes(directory / "plan.dat", oldText);
    // The NUL case gives its length, 10, because a string built from the bare literal would end at
    // "Amici". A comma or an end blank calls for quotes, which a name that already contains a
    // quote cannot be given; 6" roof alone is accepted in the test above. 32768 is one character
    // more than the reader takes for an item.
    const struct {
        const char* what;
        std::string name;
    } cases[] = {
        {"NUL", std::string("Amici\0roof", 10)}, {"byte 26", "Amici\x1a roof"},
        {"quote and comma", "6\", coated"},      {"first quote", "\"roof\" prism"},
        {"quote and end blank", "6\" roof "},    {"too long", std::string(32768, 'a')},
    };
    for (const auto& [what, name] : cases) {
        SCOPED_TRACE(what);
        const Design design =
            smallPrismRefractorWith([&name](Design& changed) { changed.prismName = name; });
        try {
            static_cast<void>(designFileText(design));
            ADD_FAILURE() << "the name was written";
        } catch (const ProgramFailure& failure) {
            EXPECT_EQ(failure.reason(), FailureReason::UnwritableName);
            EXPECT_NE(std::string(failure.what()).find("prism name"), std::string::npos);
        }
        // The exception seen above must not leave writeDesignFile, which reports Failed instead.
        // Both an existing and a new target are tried, since overwriting and creating could go
        // wrong separately.
        EXPECT_EQ(writeDesignFile(workingFolder, directory / "plan.dat", design),
                  WriteOutcome::Failed);
        EXPECT_EQ(writeDesignFile(workingFolder, directory / "new.dat", design),
                  WriteOutcome::Failed);
    }
    EXPECT_EQ(readFileBytes(directory / "plan.dat"), oldText);
    EXPECT_EQ(entriesOf(directory.path()), Names{"plan.dat"});
}

// Values with more digits than a file keeps come back within half a unit of
// the seventh digit (plus the float's own rounding of the text).
TEST(DesignFileRoundTrip, OtherValuesComeBackToSevenDigits) {
    // The fixed seed repeats the same generator sequence in every run, so a failing sample can be
    // met again.
    std::mt19937 generator(7);
    std::uniform_real_distribution<float> mantissa(1.0f, 10.0f);
    std::uniform_int_distribution<int> power(-30, 30);
    for (int sample = 0; sample < 2000; ++sample) {
        Design original = smallPrismRefractor();
        // Magnitudes run from about 1e-30 to 1e31, well inside the normal float range. Subnormal
        // values have fewer bits and would not keep to the relative bound below.
        original.stopDistance = mantissa(generator) * std::pow(10.0f, float(power(generator)));
        Design read;
        readDesignText(designFileText(original), read);
        const double difference = std::fabs(double(read.stopDistance) - original.stopDistance);
        // Half a unit of the seventh digit is at most 5e-7 of the value, reached near a leading 1,
        // as with 1.0000005. Rounding the text to a float adds up to 2^-24, about 0.6e-7. Together
        // that is 5.6e-7, just under the bound.
        EXPECT_LE(difference, 5.7e-7 * std::fabs(original.stopDistance))
            << formatNumber(original.stopDistance).value_or("");
    }
}

// A value with no text form fails before any file is touched.
TEST(WriteDesignFile, DesignThatHasNoTextLeavesTheFileAlone) {
    TemporaryDirectory directory;
    const std::string oldText = smallPrismRefractorFileText();
    writeFileBytes(directory / "plan.dat", oldText);
    for (const float value :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        Design broken = diagonalRefractor();
        // The stop distance is the number on the last line, so the seven lines before it can all
        // be formed. A writer that put lines into the file as it went would have damaged plan.dat
        // by the time it failed.
        broken.stopDistance = value;
        EXPECT_EQ(writeDesignFile(workingFolder, directory / "plan.dat", broken),
                  WriteOutcome::Failed);
        EXPECT_EQ(writeDesignFile(workingFolder, directory / "new.dat", broken),
                  WriteOutcome::Failed);
    }
    EXPECT_EQ(readFileBytes(directory / "plan.dat"), oldText);
    // The failed writes to new.dat must not leave even an empty file.
    EXPECT_EQ(entriesOf(directory.path()), Names{"plan.dat"});
}

}  // namespace
}  // namespace lumepath
