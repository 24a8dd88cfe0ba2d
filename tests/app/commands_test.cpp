// Key commands: the key table, the selection marker, catalogue steps, value
// edits with their limits, the ray toggle and the quit question.
#include "app/commands.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/catalogue.h"
#include "support/screen_reader.h"
#include "support/test_designs.h"

namespace lumepath {
namespace {

using testing::f8PrismRefractor;
using testing::pixelMap;
using testing::queueKeys;
using testing::rowText;
using testing::typeText;

// The same objective and stops with the smallest diagonal, for the limits
// that differ between prisms and mirrors.
Design mirrorDesign() {
    Design design = f8PrismRefractor();
    design.prismType = 9;
    design.prismName = "1.1 in. mirror";
    design.frontAperture = 28.0f;
    design.rearAperture = 28.0f;
    design.prismThickness = 0.0f;
    return design;
}

struct EditCase {
    const char* what;
    Design start;
    std::int16_t row;
    const char* key;
    float objectiveDiameter;
    float objectiveFocalLength;
    float fieldStopDiameter;
    float stopDistance;
};

Design with(Design design, float D, float f, float s, float d) {
    design.objectiveDiameter = D;
    design.objectiveFocalLength = f;
    design.fieldStopDiameter = s;
    design.stopDistance = d;
    return design;
}

class ValueEdits : public ::testing::TestWithParam<EditCase> {};

TEST_P(ValueEdits, StepAndLimitsGiveTheStoredValues) {
    const EditCase& c = GetParam();
    Screen screen;
    screen.open();
    Design design = c.start;
    ViewState view;
    view.selectedRow = c.row;
    // The stop-distance limit reads the focus path of the last redraw.
    DerivedQuantities derived;
    derived.focusPathLength = static_cast<float>(
        0.333f * static_cast<double>(design.prismThickness) + design.objectiveFocalLength);
    EXPECT_EQ(handleKey(screen, c.key, design, view, derived), KeyOutcome::RedrawAll);
    EXPECT_FLOAT_EQ(design.objectiveDiameter, c.objectiveDiameter);
    EXPECT_FLOAT_EQ(design.objectiveFocalLength, c.objectiveFocalLength);
    EXPECT_FLOAT_EQ(design.fieldStopDiameter, c.fieldStopDiameter);
    EXPECT_FLOAT_EQ(design.stopDistance, c.stopDistance);
    EXPECT_EQ(design.prismType, c.start.prismType);
}

INSTANTIATE_TEST_SUITE_P(
    KeyTable, ValueEdits,
    ::testing::Values(
        EditCase{"diameter plus 100 cut back to f/2", with(f8PrismRefractor(), 100, 150, 20, 30), 2,
                 ".", 75, 150, 20, 30},
        EditCase{"diameter below zero becomes 0.01", with(f8PrismRefractor(), 0.05f, 500, 20, 30),
                 2, "-", 0.01f, 500, 20, 30},
        EditCase{"diameter times 0.9", f8PrismRefractor(), 2, "4", 45, 400, 20, 30},
        EditCase{"diameter times 1.1", f8PrismRefractor(), 2, "6", 55, 400, 20, 30},
        EditCase{"diameter plus 0.1", f8PrismRefractor(), 2, "=", 50.1f, 400, 20, 30},
        EditCase{"diameter minus 1", f8PrismRefractor(), 2, "[", 49, 400, 20, 30},
        EditCase{"diameter plus 1", f8PrismRefractor(), 2, "]", 51, 400, 20, 30},
        EditCase{"diameter minus 10", f8PrismRefractor(), 2, ";", 40, 400, 20, 30},
        EditCase{"diameter plus 10", f8PrismRefractor(), 2, "'", 60, 400, 20, 30},
        EditCase{"diameter minus 100", with(f8PrismRefractor(), 150, 400, 20, 30), 2, ",", 50, 400,
                 20, 30},
        EditCase{"focal length minus 100 held at f/2 then at the prism's reach",
                 [] {
                     Design d = with(f8PrismRefractor(), 100, 210, 20, 50);
                     return d;
                 }(),
                 3, ",", 100, 200, 20, 50},
        EditCase{"focal length held where the prism would pass the objective",
                 with(f8PrismRefractor(), 10, 100, 20, 90), 3, ";", 10, 0.66667f * 34.6f + 90, 20,
                 90},
        EditCase{"mirror focal length held at half the axis plus the stop distance",
                 with(mirrorDesign(), 10, 100, 20, 90), 3, ";", 10, 104, 20, 90},
        EditCase{"mirror stop distance held at half the minor axis",
                 with(mirrorDesign(), 60, 500, 20, 14.5f), 5, "[", 60, 500, 20, 14},
        EditCase{"mirror stop distance held short of the objective",
                 with(mirrorDesign(), 60, 500, 20, 480), 5, ".", 60, 500, 20, 486},
        EditCase{"prism stop distance held inside the focus path",
                 with(f8PrismRefractor(), 60, 500, 20, 450), 5, ".", 60, 500, 20,
                 static_cast<float>(500 + 0.333f * 34.6f) - 34.6f},
        EditCase{"field stop above 50.8 comes back to 50.8",
                 with(f8PrismRefractor(), 50, 400, 50, 30), 4, "6", 50, 400, 50.8f, 30},
        EditCase{"field stop below zero becomes 0.01", with(f8PrismRefractor(), 50, 400, 0.5f, 30),
                 4, "-", 50, 400, 0.4f, 30},
        EditCase{"field stop below zero becomes 0.01", with(f8PrismRefractor(), 50, 400, 0.5f, 30),
                 4, "[", 50, 400, 0.01f, 30},
        EditCase{"a file's field stop of 60 is limited by an edit of any row",
                 with(f8PrismRefractor(), 50, 400, 60, 30), 2, "]", 51, 400, 50.8f, 30},
        EditCase{"a file's stop distance of 0 is limited by an edit of any row",
                 with(f8PrismRefractor(), 50, 400, 20, 0), 3, "]", 50, 401, 20, 0.01f},
        EditCase{"stop distance below zero becomes 0.01",
                 with(f8PrismRefractor(), 50, 400, 20, 0.5f), 5, "[", 50, 400, 20, 0.01f}),
    [](const ::testing::TestParamInfo<EditCase>& info) {
        std::string name = std::to_string(info.index) + "_";
        for (const char* p = info.param.what; *p; ++p) {
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        }
        return name;
    });

TEST(KeyTable, StepKeysDoNothingOnThePrismRowAndKeysWithoutMeaningAreIgnored) {
    Screen screen;
    screen.open();
    const Design original = f8PrismRefractor();
    DerivedQuantities derived;
    for (const char* key :
         {"-", "=", "[", "]", ";", "'", ",", ".", "x", "9", "0", "5", "+", "Z", " "}) {
        SCOPED_TRACE(key);
        Design design = original;
        ViewState view;
        EXPECT_EQ(handleKey(screen, key, design, view, derived), KeyOutcome::KeepPolling);
        EXPECT_EQ(design.objectiveDiameter, original.objectiveDiameter);
        EXPECT_EQ(design.prismType, original.prismType);
    }
    // Two-character texts (cursor keys, the keypad with Num Lock off) match nothing,
    // not even on the rows where their second character would.
    for (const std::string& key :
         {keys::up, keys::down, keys::left, keys::right, std::string("\0008", 2)}) {
        Design design = original;
        ViewState view;
        view.selectedRow = 3;
        EXPECT_EQ(handleKey(screen, key, design, view, derived), KeyOutcome::KeepPolling);
        EXPECT_EQ(view.selectedRow, 3);
        EXPECT_EQ(design.objectiveFocalLength, original.objectiveFocalLength);
    }
    EXPECT_EQ(testing::screenText(screen), std::string(30, '\n'));
}

TEST(KeyTable, RaysToggleInEitherCase) {
    Screen screen;
    screen.open();
    Design design = f8PrismRefractor();
    ViewState view;
    DerivedQuantities derived;
    EXPECT_EQ(handleKey(screen, "R", design, view, derived), KeyOutcome::RedrawAll);
    EXPECT_EQ(view.raysShown, -1);
    EXPECT_EQ(handleKey(screen, "r", design, view, derived), KeyOutcome::RedrawAll);
    EXPECT_EQ(view.raysShown, 1);
}

TEST(CatalogueStep, WrapsInsideTheTableAndWalksInFromOutside) {
    struct Case {
        std::int16_t from;
        const char* key;
        std::int16_t to;
        bool filled;
    };
    const Case cases[] = {{1, "4", 15, true}, {15, "6", 1, true},   {8, "6", 9, true},
                          {3, "4", 2, true},  {0, "4", 15, true},   {-7, "4", 15, true},
                          {16, "6", 1, true}, {20, "4", 19, false}, {-5, "6", -4, false},
                          {16, "4", 15, true}};
    Screen screen;
    screen.open();
    DerivedQuantities derived;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + c.key);
        Design design = with(f8PrismRefractor(), 50, 100, 20,
                             300);  // breaks limits; a step must not fix them
        design.prismType = c.from;
        design.prismName = "from the file";
        ViewState view;
        EXPECT_EQ(handleKey(screen, c.key, design, view, derived), KeyOutcome::RedrawAll);
        EXPECT_EQ(design.prismType, c.to);
        EXPECT_EQ(design.prismName != "from the file", c.filled);
        EXPECT_EQ(design.objectiveFocalLength, 100.0f);
        EXPECT_EQ(design.stopDistance, 300.0f);
    }
}

TEST(SelectionMarker, WalkDownAndUpMovesTheOutlineAsOnTheRowTable) {
    Screen screen;
    screen.open();
    Design design = f8PrismRefractor();
    ViewState view;
    DerivedQuantities derived;
    drawSelectionMarker(screen, view);
    EXPECT_EQ(screen.pixel(3, 14), 15);
    EXPECT_EQ(screen.pixel(153, 31), 15);

    struct Position {
        std::int16_t row, left, top;
    };
    const Position down[] = {
        {2, 155, 78}, {3, 155, 94}, {4, 155, 110}, {5, 155, 126}, {5, 155, 126}};
    for (const Position& p : down) {
        handleKey(screen, "2", design, view, derived);
        EXPECT_EQ(view.selectedRow, p.row);
        EXPECT_EQ(view.markerLeft, p.left);
        EXPECT_EQ(view.markerTop, p.top);
    }
    // Only the row-5 outline is left on the screen.
    Screen expected;
    expected.open();
    expected.drawBox(155, 126, 210, 143, 15);
    EXPECT_EQ(screen.pixels(), expected.pixels());

    const Position up[] = {{4, 155, 110}, {3, 155, 94}, {2, 155, 78}, {1, 1, 14}, {1, 1, 14}};
    for (const Position& p : up) {
        handleKey(screen, "8", design, view, derived);
        EXPECT_EQ(view.selectedRow, p.row);
        EXPECT_EQ(view.markerLeft, p.left);
        EXPECT_EQ(view.markerTop, p.top);
    }
    Screen back;
    back.open();
    back.drawBox(1, 14, 151, 31, 15);
    EXPECT_EQ(screen.pixels(), back.pixels());
}

TEST(QuitQuestion, OnlyYesEndsAndADeclineBlanksRow28Columns2To50) {
    struct Case {
        const char* answer;
        bool ends;
    };
    const Case cases[] = {{"Y", true},  {"y", true}, {"  y  ", true}, {"yes", false},
                          {"N", false}, {"", false}, {"\"Y\"", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Screen screen;
        screen.open();
        screen.moveCursor(28, 1);
        screen.writeText(std::string(80, '#'));
        Design design = f8PrismRefractor();
        ViewState view;
        DerivedQuantities derived;
        typeText(screen, c.answer);
        queueKeys(screen, {keys::enter});
        const KeyOutcome outcome = handleKey(screen, "q", design, view, derived);
        EXPECT_EQ(outcome, c.ends ? KeyOutcome::EndProgram : KeyOutcome::KeepPolling);
        if (!c.ends) {
            EXPECT_EQ(rowText(screen, 28), "#" + std::string(49, ' ') + std::string(30, '#'));
            EXPECT_EQ(screen.cursorRow(), 29);
            EXPECT_EQ(screen.cursorColumn(), 1);
        } else {
            EXPECT_EQ(rowText(screen, 28, 1, 25), "#Definitely Quit (Y/N) ? ");
            EXPECT_EQ(testing::cellColour(screen, 28, 2), 12);
        }
    }
}

}  // namespace
}  // namespace lumepath
