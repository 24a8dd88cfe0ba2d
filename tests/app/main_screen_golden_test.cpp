// The whole main screen after a full redraw, pixel for pixel, against
// reference pictures kept as palette PNGs under tests/data/golden. With
// LUMEPATH_UPDATE_GOLDEN=1 in the environment the references are written
// anew instead (scripts/update_golden.sh); look at them before keeping them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "app/program.h"
#include "core/palette.h"
#include "tools/sample_designs.h"
#include "tools/screen_png.h"

namespace lumepath {
namespace {

using samples::largeDiagonalRefractor;
using samples::twoInchPrismRefractor;
using samples::vignettingPorroRefractor;

// The name does triple duty: it is the reference file's stem, the stem of the .actual.png written
// on a mismatch, and the suffix of the test's name. It must therefore be unique within the suite
// and hold only letters, digits and underscores, or GoogleTest rejects it.
struct GoldenCase {
    std::string name;  // also the reference file's name
    Design design;
    std::int16_t raysShown;
    std::string fileName;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of GoldenCase. Without it a failing case would be printed as a dump of raw bytes.
void PrintTo(const GoldenCase& golden, std::ostream* out) {
    *out << golden.name;
}

// Only the exact text "1" turns updating on. An unset variable, an empty one, "0" or "true" all
// leave the test comparing, so references are not overwritten by accident.
bool updating() {
    const char* update = std::getenv("LUMEPATH_UPDATE_GOLDEN");
    return update != nullptr && std::string_view(update) == "1";
}

class MainScreenGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(MainScreenGolden, FullRedrawMatchesTheReferencePicture) {
    const GoldenCase& golden = GetParam();
    Screen screen;
    screen.open();
    screen.setPaletteEntry(palette::grey, palette::greyLevels);  // as start-up leaves it
    ViewState view;  // prism row selected, marker at (3, 14)
    view.raysShown = golden.raysShown;
    view.currentFileName = golden.fileName;
    DerivedQuantities derived;
    redrawMainScreen(screen, golden.design, view, derived);

    const std::string referencePath =
        std::string(LUMEPATH_TEST_DATA_DIR) + "/golden/" + golden.name + ".png";
    // Update mode returns before any comparison, so a pass here says only that the file was
    // written.
    if (updating()) {
        ASSERT_TRUE(writeIndexedPng(screen, referencePath)) << referencePath;
        std::cout << "wrote " << referencePath << '\n';
        return;
    }

    const std::optional<IndexedPicture> reference = readIndexedPng(referencePath);
    ASSERT_TRUE(reference.has_value()) << "cannot read " << referencePath;
    const IndexedPicture actual = indexedPicture(screen);
    // The sizes are asserted, not just expected: the loop below runs over the actual picture's
    // indices and reads the reference at the same positions, so it relies on equal dimensions.
    ASSERT_EQ(reference->widthPx, actual.widthPx);
    ASSERT_EQ(reference->heightPx, actual.heightPx);
    // The palette is checked apart from the pixels, because those are compared as colour indices
    // and would match even if an index stood for another colour. A mismatch here does not stop the
    // pixel comparison.
    EXPECT_EQ(reference->palette, actual.palette);

    int differing = 0;
    std::string firstDifference;
    for (std::size_t i = 0; i < actual.indices.size(); ++i) {
        if (actual.indices[i] != reference->indices[i]) {
            if (differing++ == 0) {
                // The index runs row by row from the top left, so the remainder is x and the
                // quotient is y: i = screenWidthPx + 3 is reported as (3, 1).
                firstDifference = "first at (" + std::to_string(i % screenWidthPx) + ", " +
                                  std::to_string(i / screenWidthPx) + "): colour " +
                                  std::to_string(actual.indices[i]) + ", reference " +
                                  std::to_string(reference->indices[i]);
            }
        }
    }
    // Differences are counted first and reported as a single failure, since one misplaced line
    // could otherwise produce hundreds. The path has no directory, so the picture lands in the
    // working directory of the test run, not beside the references.
    if (differing != 0) {
        const std::string actualPath = golden.name + ".actual.png";
        writeIndexedPng(screen, actualPath);
        ADD_FAILURE() << differing << " pixels differ, " << firstDifference
                      << "; this picture is in " << actualPath;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Designs, MainScreenGolden,
    ::testing::Values(
        GoldenCase{"prism_axial", twoInchPrismRefractor(), axialView, "PRISM.DAT"},
        GoldenCase{"prism_field_edge", twoInchPrismRefractor(), fieldEdgeView, "PRISM.DAT"},
        GoldenCase{"mirror_axial", largeDiagonalRefractor(), axialView, "MIRROR.DAT"},
        GoldenCase{"limited_axial", vignettingPorroRefractor(), axialView, "LIMITED.DAT"}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) { return info.param.name; });

}  // namespace
}  // namespace lumepath
