// The report's pictures as files: the names a picture may have, standard
// output, one file per design even when two designs share a name, a write
// that fails leaving the old picture whole, and the PNG's pixels.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "report/output/page_raster.h"
#include "report/output/png_writer.h"
#include "report_invocation.h"
#include "support/child_process.h"
#include "support/temporary_directory.h"
#include "support/working_directory.h"

namespace lumepath::report {
namespace {

namespace fs = std::filesystem;

using ::lumepath::testing::entriesOf;
using ::lumepath::testing::Names;
using ::lumepath::testing::readFileBytes;
using ::lumepath::testing::TemporaryWorkingDirectory;
using ::lumepath::testing::writeFileBytes;
using testing::FailingRun;
using testing::RunResult;

const std::string examplesDir = std::string(LUMEPATH_SOURCE_DIR) + "/examples/";
// The eight bytes that begin a PNG file. None of them is zero, so the string built from the
// literal holds them all.
const std::string pngSignature = "\x89PNG\r\n\x1a\n";

// A working directory holding copies of the prism and Porro examples.
struct ExampleFolder {
    // The member below is built before this body runs, so the relative target names already lie in
    // the temporary directory. Moving the copies out of the body to an earlier point would break
    // that.
    ExampleFolder() {
        fs::copy_file(examplesDir + "PRISM.DAT", "PRISM.DAT");
        fs::copy_file(examplesDir + "PORRO.DAT", "PORRO.DAT");
    }
    TemporaryWorkingDirectory directory;
};

class RefusedPictureName : public ::testing::TestWithParam<FailingRun> {};

// Refused before anything is read or written: the folder stays as it was.
TEST_P(RefusedPictureName, ExitsTwoAndWritesNothing) {
    const ExampleFolder folder;
    // A design with a picture's suffix, for the case that names it as both input and output. It is
    // in the folder for the other cases as well, so one list of entries fits them all.
    fs::copy_file("PRISM.DAT", "P.svg");
    // Read before the run, because the case with --svg PORRO.DAT names this design as the picture
    // to write.
    const std::string porro = readFileBytes("PORRO.DAT");
    const RunResult result = testing::runReportWith(GetParam().arguments);
    // Status 2 is for a command line that is refused; a picture that cannot be written gives 1, as
    // FailedWriteLeavesTheOldPictureWhole checks.
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, GetParam().message + "\n");
    EXPECT_EQ(entriesOf("."), (Names{"P.svg", "PORRO.DAT", "PRISM.DAT"}));
    EXPECT_EQ(readFileBytes("PORRO.DAT"), porro);
    EXPECT_EQ(readFileBytes("P.svg"), readFileBytes("PRISM.DAT"));
}

INSTANTIATE_TEST_SUITE_P(
    Names, RefusedPictureName,
    ::testing::Values(
        FailingRun{"DesignAfterSvg",
                   {"--svg", "PORRO.DAT", "PRISM.DAT"},
                   "lumepath-report: --svg 'PORRO.DAT': a picture's name must end in .svg (any "
                   "case), or be - "
                   "for standard output"},
        FailingRun{"SvgNameForPng",
                   {"PRISM.DAT", "--png", "page.svg"},
                   "lumepath-report: --png 'page.svg': a picture's name must end in .png (any "
                   "case), or be - "
                   "for standard output"},
        FailingRun{"NoSuffix",
                   {"PRISM.DAT", "--svg", "svg"},
                   "lumepath-report: --svg 'svg': a picture's name must end in .svg (any case), or "
                   "be - for "
                   "standard output"},
        FailingRun{
            "DesignNamedLikeAPicture",
            {"P.svg", "--svg", "./P.svg"},
            "lumepath-report: --svg './P.svg': that is the design P.svg, which a picture never "
            "replaces"},
        FailingRun{"BothOnStandardOutput",
                   {"PRISM.DAT", "--svg", "-", "--png", "-"},
                   "lumepath-report: --svg and --png cannot both write to standard output"},
        FailingRun{
            "SeveralDesignsOnStandardOutput",
            {"PRISM.DAT", "PORRO.DAT", "--png", "-"},
            "lumepath-report: --png '-': standard output takes the picture of one design only"},
        // An empty name is a name, and no picture's.
        FailingRun{"EmptySvg",
                   {"PRISM.DAT", "--svg", ""},
                   "lumepath-report: --svg '': a picture's name must end in .svg (any case), or "
                   "be - for standard output"},
        FailingRun{"EmptyPng",
                   {"PRISM.DAT", "--png", ""},
                   "lumepath-report: --png '': a picture's name must end in .png (any case), or "
                   "be - for standard output"},
        // Among several designs the pages are OUT-PRISM.png and so on: a
        // name that is its suffix alone leaves no OUT.
        FailingRun{"SuffixAloneForSeveral",
                   {"PRISM.DAT", "PORRO.DAT", "--png", ".png"},
                   "lumepath-report: --png '.png': with several designs each page is named after "
                   "its design, OUT-NAME.png for OUT.png, and this name has nothing before .png"},
        FailingRun{"SuffixAloneInAFolderForSeveral",
                   {"PRISM.DAT", "PORRO.DAT", "--svg", "pages/.SVG"},
                   "lumepath-report: --svg 'pages/.SVG': with several designs each page is named "
                   "after its design, OUT-NAME.svg for OUT.svg, and this name has nothing before "
                   ".svg"},
        FailingRun{"CompareWithoutAPicture",
                   {"PRISM.DAT", "PORRO.DAT", "--compare"},
                   "lumepath-report: --compare draws one page of the designs: give --svg or "
                   "--png"},
        FailingRun{"CompareOneDesign",
                   {"PRISM.DAT", "--compare", "--svg", "c.svg"},
                   "lumepath-report: --compare needs two designs or more"},
        FailingRun{"CompareMoreThanItHasColoursFor",
                   {"PRISM.DAT", "PORRO.DAT", "PRISM.DAT", "PORRO.DAT", "PRISM.DAT", "PORRO.DAT",
                    "PRISM.DAT", "PORRO.DAT", "PRISM.DAT", "--compare", "--svg", "c.svg"},
                   "lumepath-report: --compare takes at most 8 designs, one colour each"}),
    [](const ::testing::TestParamInfo<FailingRun>& info) { return info.param.name; });

// Two designs of the same name in two folders get a picture each, numbered
// by their place on the command line; the suffix may be in any case.
TEST(ReportPictures, DesignsThatShareAStemGetNumberedNames) {
    // The stems X and x differ in case alone and still count as shared, so both files are
    // numbered. The number is the design's place on the command line, and the suffix keeps the
    // case it was given in: out.PNG becomes out-1-X.PNG.
    const TemporaryWorkingDirectory directory;
    fs::create_directories("a");
    fs::create_directories("b");
    fs::copy_file(examplesDir + "PRISM.DAT", "a/X.DAT");
    fs::copy_file(examplesDir + "MIRROR.DAT", "b/x.dat");
    const RunResult result =
        testing::runReportWith({"a/X.DAT", "b/x.dat", "--svg", "out.svg", "--png", "out.PNG"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(entriesOf("."),
              (Names{"a", "b", "out-1-X.PNG", "out-1-X.svg", "out-2-x.PNG", "out-2-x.svg"}));
    // The title holds the path as given, which ties each number to its design and not merely to
    // some page. The > is the end of the SVG tag before the text.
    EXPECT_NE(readFileBytes("out-1-X.svg").find(">a/X.DAT: 1-1/4 in. prism"), std::string::npos);
    EXPECT_NE(readFileBytes("out-2-x.svg").find(">b/x.dat: 1.52 in. mirror"), std::string::npos);
    EXPECT_EQ(readFileBytes("out-1-X.PNG").substr(0, 8), pngSignature);
    EXPECT_NE(readFileBytes("out-1-X.PNG"), readFileBytes("out-2-x.PNG"));
}

// The names built for several designs keep the suffix as it was given, and
// what stands before it, dots and all.
TEST(ReportPictures, NamesForSeveralDesignsEndInTheSuffixGiven) {
    const ExampleFolder folder;
    const RunResult result =
        testing::runReportWith({"PRISM.DAT", "PORRO.DAT", "--png", "v.1.PNG", "--svg", "v.2.svg"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(entriesOf("."), (Names{"PORRO.DAT", "PRISM.DAT", "v.1-PORRO.PNG", "v.1-PRISM.PNG",
                                     "v.2-PORRO.svg", "v.2-PRISM.svg"}));
}

// "-" puts the picture, and nothing else, on standard output.
TEST(ReportPictures, DashIsStandardOutput) {
    const ExampleFolder folder;
    const struct {
        std::string option;
        std::string begins;
    } cases[] = {{"--svg", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "},
                 {"--png", pngSignature}};
    for (const auto& [option, begins] : cases) {
        SCOPED_TRACE(option);
        const RunResult result = testing::runReportWith({"PRISM.DAT", option, "-"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out.substr(0, begins.size()), begins);
        // A line of the text report, which must not be mixed into the picture's bytes.
        EXPECT_EQ(result.out.find("(catalogue row 3, prism)\n"), std::string::npos);
        EXPECT_EQ(entriesOf("."), (Names{"PORRO.DAT", "PRISM.DAT"}));
    }
    // Only one of the two pictures can take standard output, but the other may go to a file in the
    // same run.
    const RunResult both = testing::runReportWith({"PRISM.DAT", "--svg", "-", "--png", "page.png"});
    ASSERT_EQ(both.status, 0) << both.err;
    EXPECT_EQ(both.out.rfind("<?xml", 0), 0u);
    EXPECT_EQ(readFileBytes("page.png").substr(0, 8), pngSignature);
}

// A file size limit stands in for a full disk: the write fails part-way,
// and the picture that was there before is still there, whole, also when it
// has a second name and so is written in place.
TEST(ReportPictures, FailedWriteLeavesTheOldPictureWhole) {
    const ExampleFolder folder;
    const std::string old = "the picture of an earlier run";
    const struct {
        std::string name;
        std::string secondName;  // a hard link to it, or none
    } cases[] = {{"page.svg", ""},
                 {"page.png", ""},
                 {"linked.svg", "other.svg"},
                 {"linked.png", "other.png"}};
    for (const auto& [name, secondName] : cases) {
        SCOPED_TRACE(name);
        writeFileBytes(name, old);
        if (!secondName.empty()) {
            fs::create_hard_link(name, secondName);
        }
        const std::string option = name.ends_with(".svg") ? "--svg" : "--png";
        EXPECT_EQ(::lumepath::testing::inChildProcess([&]() -> std::string {
                      const rlimit limit{4096, 4096};
                      ::signal(SIGXFSZ, SIG_IGN);
                      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                          return ::lumepath::testing::errorText("setrlimit");
                      }
                      const RunResult result = testing::runReportWith({"PRISM.DAT", option, name});
                      const std::string said =
                          "lumepath-report: " + name + ": cannot write (File too large)\n";
                      return result.status == 1 && result.err == said
                                 ? ""
                                 : "exit " + std::to_string(result.status) + ": " + result.err;
                  }),
                  "");
        EXPECT_EQ(readFileBytes(name), old);
        if (!secondName.empty()) {
            EXPECT_EQ(readFileBytes(secondName), old);
        }
    }
    EXPECT_EQ(entriesOf("."), (Names{"PORRO.DAT", "PRISM.DAT", "linked.png", "linked.svg",
                                     "other.png", "other.svg", "page.png", "page.svg"}));
}

// A FIFO whose reader has stopped would hold the report in its write for
// good; the child's hang watch ends a report that blocks.
TEST(ReportPictures, PictureToAFifoIsRefused) {
    const ExampleFolder folder;
    ASSERT_EQ(::mkfifo("page.svg", 0644), 0);
    const int reader = ::open("page.svg", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const int filler = ::open("page.svg", O_WRONLY | O_NONBLOCK);
    ASSERT_GE(filler, 0);
    const std::string block(4096, 'f');
    while (::write(filler, block.data(), block.size()) > 0) {
    }
    ::close(filler);
    EXPECT_EQ(
        ::lumepath::testing::inChildProcess([&]() -> std::string {
            const RunResult result = testing::runReportWith({"PRISM.DAT", "--svg", "page.svg"});
            const std::string said =
                "lumepath-report: page.svg: cannot write (not a regular file)\n";
            return result.status == 1 && result.err == said
                       ? ""
                       : "exit " + std::to_string(result.status) + ": " + result.err;
        }),
        "");
    ::close(reader);
}

// Pixels of six distinct colours, so that a swapped channel, a row read
// with the wrong stride or a skipped pixel shows in the decoded PNG.
TEST(ReportPictures, PngHoldsTheSurfacesPixels) {
    const std::vector<std::uint32_t> colours = {0x102030, 0xFF0000, 0x00FF00,
                                                0x0000FF, 0xFEDCBA, 0x000001};
    // Three by two pixels, so that width and height cannot be swapped unnoticed.
    const CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 3, 2),
                               &cairo_surface_destroy);
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Row by row, as the decoded PNG will list them: x = 2, y = 1 gives index 5, the
            // colour 0x000001.
            const std::uint32_t pixel = colours[static_cast<std::size_t>(3 * y + x)];
            // In RGB24 a pixel is a 32-bit number in the machine's own byte order with red in bits
            // 16 to 23, so the colour is copied in whole. The stride is in bytes, hence the 4 * x.
            std::memcpy(data + y * stride + 4 * x, &pixel, sizeof pixel);
        }
    }
    // Cairo must be told that the pixels were changed behind its back before the surface is used
    // again.
    cairo_surface_mark_dirty(surface.get());
    const std::string png = pngFromSurface(surface.get());

    // libpng's simplified interface requires the structure to be zeroed and its version set before
    // the first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_memory(&image, png.data(), png.size()), 0) << image.message;
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    // An RGB24 surface has no alpha, and its unused top byte must not end up in the PNG as one.
    EXPECT_EQ(image.format & PNG_FORMAT_FLAG_ALPHA, 0u);
    // Set between the two read calls, this makes libpng deliver three bytes per pixel, so the
    // buffer is 3 * 3 * 2 = 18 bytes. The row stride of 0 passed below means rows packed without
    // gaps.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> decoded(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr), 0)
        << image.message;
    std::vector<unsigned char> expected;
    for (const std::uint32_t colour : colours) {
        // The casts keep the low eight bits after each shift: 0x102030 becomes 0x10, 0x20, 0x30,
        // in the red, green, blue order of the decoded rows.
        expected.insert(expected.end(), {static_cast<unsigned char>(colour >> 16),
                                         static_cast<unsigned char>(colour >> 8),
                                         static_cast<unsigned char>(colour)});
    }
    EXPECT_EQ(decoded, expected);
}

}  // namespace
}  // namespace lumepath::report
