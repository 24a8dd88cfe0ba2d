// The text panel read back from the screen: every item in its cell and
// colour, the prism and mirror variants, long and too-wide values, and what
// stays on the screen when a calculation fails half-way.
#include "panel/text_panel.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/program_failure.h"
#include "support/screen_reader.h"
#include "tools/sample_designs.h"

namespace lumepath {
namespace {

using samples::f8PrismRefractor;
using samples::largeDiagonalRefractor;
using samples::vignettingPorroRefractor;
using testing::cellColour;
using testing::rowText;
using testing::screenText;

// Text expected at a cell, with the palette index of its ink.
struct Placed {
    // Row and column count from 1, and expectScreen subtracts 1 from both before indexing, so a 0
    // here would reach outside its grid.
    int row;
    int column;
    std::string text;
    int colour;
};

// Lays the pieces out on an empty 30 x 80 grid (later pieces over earlier
// ones) and compares the whole screen: the text of every row, and the colour
// of every cell that holds ink.
void expectScreen(const Screen& screen, const std::vector<Placed>& pieces) {
    std::array<std::string, textRows> rows;
    rows.fill(std::string(textColumns, ' '));
    // Zero-initialised, so a cell that no piece covers expects colour 0; the comparison below
    // reads this entry only where the screen shows ink.
    std::array<std::array<int, textColumns>, textRows> colours{};
    for (const Placed& piece : pieces) {
        for (std::size_t i = 0; i < piece.text.size(); ++i) {
            const int column = piece.column + static_cast<int>(i);
            // There is no bounds check, so a piece must end by column 80. Its blanks are written
            // too and can wipe out an earlier piece.
            rows[piece.row - 1][column - 1] = piece.text[i];
            colours[piece.row - 1][column - 1] = piece.colour;
        }
    }
    std::string expectedText;
    for (std::string& row : rows) {
        // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
        // row is erased and just the newline remains.
        row.erase(row.find_last_not_of(' ') + 1);
        expectedText += row + '\n';
    }
    // A wrong text ends the helper here, before up to 30 x 80 colour checks could repeat the same
    // mistake. ASSERT returns from this function alone; the calling test carries on.
    ASSERT_EQ(screenText(screen), expectedText);
    for (int row = 1; row <= textRows; ++row) {
        for (int column = 1; column <= textColumns; ++column) {
            // Blank cells are skipped, since a piece such as "  33.0" records its colour under its
            // leading blanks as well, where there is no ink to compare.
            if (rowText(screen, row, column, column) != " ") {
                SCOPED_TRACE("row " + std::to_string(row) + ", column " + std::to_string(column));
                EXPECT_EQ(cellColour(screen, row, column), colours[row - 1][column - 1]);
            }
        }
    }
}

// The file line and the help block, the same on every main screen.
std::vector<Placed> fileLineAndHelp(const std::string& fileName) {
    // Neighbouring pieces join without a gap: "CURRENT FILE:  " is 15 characters from column 21,
    // so the name starts at 36. Keys are in colour 15 and the words around them in 8, which is why
    // one line is split into several pieces.
    return {
        {1, 21, "CURRENT FILE:  ", 8},
        {1, 36, fileName, 15},
        {25, 30, "ENABLE NUMLOCK!", 8},
        {26, 30, "NUMPAD 8/2", 15},
        {26, 40, ": U/D", 8},
        {27, 30, "4/6", 15},
        {27, 33, ": sel. prism", 8},
        {28, 30, "... and -/+ 10%", 8},
        {25, 49, "<", 8},
        {25, 50, "- =", 15},
        {25, 53, "> -/+ 0.1", 8},
        {26, 49, "<", 8},
        {26, 50, "[ ]", 15},
        {26, 53, "> -/+ 1", 8},
        {27, 49, "<", 8},
        {27, 50, "; '", 15},
        {27, 53, "> -/+ 10", 8},
        {28, 49, "<", 8},
        {28, 50, ", .", 15},
        {28, 53, "> -/+ 100", 8},
        {25, 66, "<", 8},
        {25, 67, "R", 15},
        {25, 68, ">ay toggle", 8},
        {26, 66, "<", 8},
        {26, 67, "S", 15},
        {26, 68, ">ave file", 8},
        {27, 66, "<", 8},
        {27, 67, "L", 15},
        {27, 68, ">oad file", 8},
        {28, 66, "<", 8},
        {28, 67, "Q", 15},
        {28, 68, ">uit", 8},
    };
}

void append(std::vector<Placed>& to, const std::vector<Placed>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

class TextPanelTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so each one starts on its own freshly opened
    // screen.
    void SetUp() override { screen.open(); }

    // Draws under a fixed file name, which has to match the one given to fileLineAndHelp, and
    // leaves the computed quantities in the fixture for the test to read.
    void draw(const Design& design, std::int16_t raysShown = axialView) {
        drawTextPanel(screen, design, "PRISM.DAT", raysShown, derived);
    }

    Screen screen;
    DerivedQuantities derived;
};

TEST_F(TextPanelTest, F8PrismRefractorShowsEveryItemInItsCellAndColour) {
    draw(f8PrismRefractor());

    // The prism does not limit this design: the formula gives an effective aperture of about
    // 248.7, wider than the 50 mm objective, and the panel then shows the objective's own 50.0
    // after "eff".
    std::vector<Placed> expected = fileLineAndHelp("PRISM.DAT");
    // In rows 3 to 10 a value's colour is its label's plus 8, such as 2 and 10 or 3 and 11, except
    // for the thickness, which has 8 and 7.
    append(expected, {
                         {2, 2, "1-1/4 in. prism", 7},
                         {2, 21, "<-- NUMPAD 4/6 selects", 8},
                         {3, 2, " (front aperture)", 2},
                         {3, 21, "  33.0", 10},
                         {4, 2, " (rear aperture)", 1},
                         {4, 21, "  33.0", 9},
                         {5, 2, " (prism thickness)", 8},
                         {5, 21, "  34.6", 7},
                         {6, 2, "Obj. diam.", 3},
                         {6, 21, "  50.0", 11},
                         {6, 29, "eff", 3},
                         {6, 33, " 50.0", 11},
                         {7, 2, "Obj. f.l.", 3},
                         {7, 21, " 400.0", 11},
                         {7, 29, "f/", 3},
                         {7, 33, " 8.00", 11},
                         {8, 2, "Field stop diam.", 4},
                         {8, 21, "  20.0", 12},
                         {8, 29, "FOV", 4},
                         {8, 33, " 2.86", 12},
                         {9, 2, "Prism to stop", 1},
                         {9, 21, "  30.0", 9},
                         {10, 2, "Prism to obj.", 2},
                         {10, 21, " 346.9", 10},
                     });
    expectScreen(screen, expected);
}

TEST_F(TextPanelTest, PanelFillsBothStagesOfTheDerivedQuantities) {
    // Values of the first stage (the objective distance, 400 + 0.333 x 34.6
    // - 34.6 - 30, and the effective aperture) and of the second (a radius
    // and the field-edge view's offsets), to as many digits as are written.
    draw(f8PrismRefractor(), fieldEdgeView);
    // Each tolerance is half a unit of the last digit written: 0.0005 for three decimals, 0.00005
    // for four.
    EXPECT_NEAR(derived.objectiveDistance, 346.922, 0.0005);
    // 400 / (400 - 346.922) x 33: the front face carried back to the objective.
    EXPECT_NEAR(derived.effectiveAperture, 248.690, 0.0005);
    // The cone angle over the widest angle, here the rear aperture's, times 100: 0.0624188 /
    // 0.502843 x 100 = 12.4132.
    EXPECT_NEAR(derived.coneCircleRadius, 12.4132, 0.00005);
    // The two offsets are the reason for passing fieldEdgeView above; in draw's default axial view
    // they are zero.
    EXPECT_NEAR(derived.rearCircleOffset, 59.4787, 0.00005);
    EXPECT_NEAR(derived.frontCircleOffset, 32.2108, 0.00005);
}

TEST_F(TextPanelTest, LimitedApertureShowsWhatIsLeftInLightRedWithAMark) {
    // The light cone, at 0.132552, is wider than the front aperture's angle of 0.112271, so the
    // computed 67.6468 is shown in place of the objective diameter.
    draw(vignettingPorroRefractor());
    EXPECT_EQ(rowText(screen, 6, 29, 38), "eff  67.6!");
    // The five-character field starts at column 33 with a blank, so the ink runs from 34 to the
    // mark at 38.
    for (int column = 34; column <= 38; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(cellColour(screen, 6, column), 12);
    }
    EXPECT_EQ(rowText(screen, 6, 39, 80), std::string(42, ' '));
}

TEST_F(TextPanelTest, MirrorShowsOneApertureRowAndDiagonalLabels) {
    draw(largeDiagonalRefractor());

    // Rows 4 and 5 are left out on purpose: the whole-screen comparison then proves them blank.
    // The one aperture row takes the colours a prism's rear aperture has, 1 and 9. With no glass
    // in the path, the objective distance is simply 400 - 100 = 300.
    std::vector<Placed> expected = fileLineAndHelp("PRISM.DAT");
    append(expected, {
                         {2, 2, "1.83 in. mirror", 7},
                         {2, 21, "<-- NUMPAD 4/6 selects", 8},
                         {3, 2, " (minor axis)", 1},
                         {3, 21, "  46.5", 9},
                         {6, 2, "Obj. diam.", 3},
                         {6, 21, "  80.0", 11},
                         {6, 29, "eff", 3},
                         {6, 33, " 80.0", 11},
                         {7, 2, "Obj. f.l.", 3},
                         {7, 21, " 400.0", 11},
                         {7, 29, "f/", 3},
                         {7, 33, " 5.00", 11},
                         {8, 2, "Field stop diam.", 4},
                         {8, 21, "  20.0", 12},
                         {8, 29, "FOV", 4},
                         {8, 33, " 2.86", 12},
                         {9, 2, "Diag. to stop", 1},
                         {9, 21, " 100.0", 9},
                         {10, 2, "Diag. to obj.", 2},
                         {10, 21, " 300.0", 10},
                     });
    expectScreen(screen, expected);
}

struct KindCase {
    std::int16_t prismType;
    bool mirrorLabels;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// without it a failure would show the raw bytes of the case.
void PrintTo(const KindCase& kind, std::ostream* out) {
    *out << "prismType " << kind.prismType;
}

// WithParamInterface adds the parameter to the existing fixture. TestWithParam would bring in a
// second ::testing::Test base.
class TextPanelKind : public TextPanelTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TextPanelKind, TypeNumberAloneChoosesTheLabels) {
    // The name, both 33 mm apertures and the 34.6 mm of glass stay those of a prism, so a change
    // of labels can come from nothing but the type number.
    Design design = f8PrismRefractor();
    design.prismType = GetParam().prismType;
    draw(design);
    if (GetParam().mirrorLabels) {
        EXPECT_EQ(rowText(screen, 3, 2, 14), " (minor axis)");
        EXPECT_EQ(rowText(screen, 4, 1, 80), std::string(80, ' '));
        EXPECT_EQ(rowText(screen, 5, 1, 80), std::string(80, ' '));
        EXPECT_EQ(rowText(screen, 9, 2, 14), "Diag. to stop");
        EXPECT_EQ(rowText(screen, 10, 2, 14), "Diag. to obj.");
        // Column 24 holds a digit of "  33.0", which fills columns 21 to 26; columns 21 and 22 are
        // blank.
        EXPECT_EQ(cellColour(screen, 3, 24), 9);
    } else {
        EXPECT_EQ(rowText(screen, 3, 2, 18), " (front aperture)");
        EXPECT_EQ(rowText(screen, 4, 2, 17), " (rear aperture)");
        EXPECT_EQ(rowText(screen, 4, 21, 26), "  33.0");
        EXPECT_EQ(rowText(screen, 5, 2, 19), " (prism thickness)");
        EXPECT_EQ(rowText(screen, 5, 21, 26), "  34.6");
        EXPECT_EQ(rowText(screen, 9, 2, 14), "Prism to stop");
        EXPECT_EQ(rowText(screen, 10, 2, 14), "Prism to obj.");
        EXPECT_EQ(cellColour(screen, 3, 24), 10);
    }
}

// 8 and 9 stand on either side of the change from prism to mirror. 16 and 20 lie past the
// catalogue's last row and still count as mirrors, while 0 and -2 count as prisms.
INSTANTIATE_TEST_SUITE_P(PrismOrMirror, TextPanelKind,
                         ::testing::Values(KindCase{-2, false}, KindCase{0, false},
                                           KindCase{8, false}, KindCase{9, true},
                                           KindCase{16, true}, KindCase{20, true}),
                         [](const ::testing::TestParamInfo<KindCase>& info) {
                             const int type = info.param.prismType;
                             // Test names may not hold a minus sign, so -2 becomes TypeMinus2.
                             return (type < 0 ? "TypeMinus" : "Type") +
                                    std::to_string(std::abs(type));
                         });

TEST_F(TextPanelTest, PointerCoversANameLongerThanNineteenCharacters) {
    struct NameCase {
        std::string name;
        std::string row2;
    };
    // The name starts at column 2 and the pointer at 21, which leaves 19 columns. The pointer is
    // 22 characters long and ends at 42, so of the 50 letters the nine in columns 43 to 51 remain
    // visible.
    const NameCase cases[] = {
        {"single bino-24.5", " single bino-24.5   <-- NUMPAD 4/6 selects"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", " ABCDEFGHIJKLMNOPQRS<-- NUMPAD 4/6 selects"},
        // Columns 2 to 51; what reaches past the pointer stays.
        {std::string(50, 'N'),
         " " + std::string(19, 'N') + "<-- NUMPAD 4/6 selects" + std::string(9, 'N')},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one screen, so without this the tail of a longer name could show behind
        // a shorter one if the table were reordered.
        screen.clear();
        Design design = f8PrismRefractor();
        design.prismName = c.name;
        draw(design);
        EXPECT_EQ(testing::trimmedRow(screen, 2), c.row2);
        EXPECT_EQ(cellColour(screen, 2, 2), 7);
        EXPECT_EQ(cellColour(screen, 2, 21), 8);
        EXPECT_EQ(rowText(screen, 3, 2, 18), " (front aperture)");
    }
}

TEST_F(TextPanelTest, FileNameTooLongForTheFirstRowStartsTheSecondUnderThePrismLine) {
    // From column 36 there is room for 45 characters up to column 80, so these 50 do not fit and
    // the name moves to row 2 as a whole instead of being split.
    const std::string fileName = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWX";  // 50
    drawTextPanel(screen, f8PrismRefractor(), fileName, axialView, derived);
    EXPECT_EQ(testing::trimmedRow(screen, 1), std::string(20, ' ') + "CURRENT FILE:");
    // The prism line is drawn over the file name and blanks columns 17 to 20 as well, so what
    // survives is the first letter in column 1 and, from index 42 on, the letters in columns 43 to
    // 50.
    EXPECT_EQ(testing::trimmedRow(screen, 2),
              "a1-1/4 in. prism    <-- NUMPAD 4/6 selects" + fileName.substr(42));
    EXPECT_EQ(cellColour(screen, 2, 1), 15);
    EXPECT_EQ(cellColour(screen, 2, 43), 15);
}

TEST_F(TextPanelTest, FocalLengthTooWideForItsFieldRunsOnUnderTheRatioLabel) {
    Design design = f8PrismRefractor();
    design.objectiveFocalLength = 123456789.0f;
    draw(design);
    // "% 123.5E+06" from column 21, then "f/" over its columns 29 and 30.
    EXPECT_EQ(rowText(screen, 7, 21, 31), "% 123.5Ef/6");
    EXPECT_EQ(cellColour(screen, 7, 28), 11);
    EXPECT_EQ(cellColour(screen, 7, 29), 3);
    EXPECT_EQ(cellColour(screen, 7, 30), 3);
    // This 6 is the last digit of the focal length's exponent; the ratio label has replaced the
    // "+0" before it.
    EXPECT_EQ(cellColour(screen, 7, 31), 11);
    // 123456789 / 50 is about 2469136, too wide for two digits before the point, so the ratio
    // turns exponential too.
    EXPECT_EQ(rowText(screen, 7, 33, 42), "% 2.47E+06");
}

TEST_F(TextPanelTest, FailureInFirstStageLeavesRowsUpToTheStopDistance) {
    Design design = f8PrismRefractor();
    // The rear offset angle divides by the stop distance, so the first stage fails at its eighth
    // step.
    design.stopDistance = 0.0f;
    EXPECT_THROW(draw(design), ProgramFailure);

    // The field of view and focal ratio are computed before the failing step, yet "eff", "f/",
    // "FOV" and row 10 are all missing: the panel writes the design's own values first, then runs
    // the stage, and shows derived values only once it has succeeded.
    std::vector<Placed> expected = fileLineAndHelp("PRISM.DAT");
    append(expected, {
                         {2, 2, "1-1/4 in. prism", 7},
                         {2, 21, "<-- NUMPAD 4/6 selects", 8},
                         {3, 2, " (front aperture)", 2},
                         {3, 21, "  33.0", 10},
                         {4, 2, " (rear aperture)", 1},
                         {4, 21, "  33.0", 9},
                         {5, 2, " (prism thickness)", 8},
                         {5, 21, "  34.6", 7},
                         {6, 2, "Obj. diam.", 3},
                         {6, 21, "  50.0", 11},
                         {7, 2, "Obj. f.l.", 3},
                         {7, 21, " 400.0", 11},
                         {8, 2, "Field stop diam.", 4},
                         {8, 21, "  20.0", 12},
                         {9, 2, "Prism to stop", 1},
                         {9, 21, "   0.0", 9},
                     });
    expectScreen(screen, expected);
}

TEST_F(TextPanelTest, FailureInSecondStageLeavesTheWholePanel) {
    // No aperture and a negative diameter make every angle zero or below, so
    // the end-on scale divides by zero after the panel is complete.
    Design design = f8PrismRefractor();
    // The cone angle becomes atan(-50 / 800), below zero, and the zero apertures give angles of
    // exactly 0, so the largest angle is 0. The first stage still succeeds, because its divisors
    // do not include the apertures and the diameter is not zero.
    design.objectiveDiameter = -50.0f;
    design.frontAperture = 0.0f;
    design.rearAperture = 0.0f;
    EXPECT_THROW(draw(design), ProgramFailure);
    EXPECT_EQ(rowText(screen, 10, 2, 14), "Prism to obj.");
    EXPECT_EQ(rowText(screen, 10, 21, 26), " 346.9");
    // A negative cone angle is not wider than the front aperture's 0, so the design does not count
    // as limited and the diameter is shown as it stands, without a mark.
    EXPECT_EQ(rowText(screen, 6, 29, 37), "eff -50.0");
    EXPECT_EQ(rowText(screen, 8, 29, 37), "FOV  2.86");
}

}  // namespace
}  // namespace lumepath
