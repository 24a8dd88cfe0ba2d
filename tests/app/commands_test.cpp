// Key commands: the key table, the selection marker, catalogue steps, value
// edits with their limits, the ray toggle and the quit question.
#include "app/commands.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/key_texts.h"
#include "folder/posix_folder.h"
#include "optics/catalogue.h"
#include "support/screen_reader.h"
#include "support/scripted_keys.h"
#include "tools/sample_designs.h"

namespace lumepath {
namespace {

// The tests work in the current directory, as the program does.
PosixFolder workingFolder;

using samples::f8PrismRefractor;
using testing::pixelMap;
using testing::rowText;

// The 50 mm f/8 objective and stops of f8PrismRefractor with the 1.1 in.
// diagonal (minor axis 28), for the limits that differ between prisms and
// mirrors.
Design f8SmallDiagonalRefractor() {
    // Both apertures hold the minor axis 28 and the glass has no thickness, so the mirror limits
    // worked out in editCases rest on half the axis, 28 / 2 = 14: the stop stays at least 14 from
    // the mirror and at least 14 short of the objective.
    return {.objectiveDiameter = 50.0f,
            .objectiveFocalLength = 400.0f,
            .prismType = 9,
            .prismName = "1.1 in. mirror",
            .frontAperture = 28.0f,
            .rearAperture = 28.0f,
            .prismThickness = 0.0f,
            .fieldStopDiameter = 20.0f,
            .stopDistance = 30.0f};
}

// The four values a key on rows 2 to 5 may change: the objective's diameter
// and focal length, the field stop's diameter and its distance.
struct EditedValues {
    // Floats, like the literals in editCases, because the results are compared with == and no
    // tolerance. A double 50.1 would not equal the stored 50.1f.
    float diameter;
    float focalLength;
    float fieldStop;
    float stopDistance;
};

// Picks the base design, and with it the catalogue number the test expects to find unchanged after
// the edit: 3 for Prism, 9 for Mirror.
enum class DesignKind { Prism, Mirror };

// The design of the given kind holding the given values.
Design designWithValues(DesignKind kind, const EditedValues& values) {
    // The apertures, the glass thickness and the name come from the base design; only the four
    // edited values are replaced. The limits read those other fields too, so a case's expected
    // numbers hold only for its own kind.
    Design design = kind == DesignKind::Prism ? f8PrismRefractor() : f8SmallDiagonalRefractor();
    // The values are written straight into the design, past the limits that handleKey applies.
    // That is how a case can start from values only a file could bring in, such as a field stop of
    // 60 or a stop distance of 0.
    design.objectiveDiameter = values.diameter;
    design.objectiveFocalLength = values.focalLength;
    design.fieldStopDiameter = values.fieldStop;
    design.stopDistance = values.stopDistance;
    return design;
}

// A starting point well inside the limits (400 / 50 is f/8), so a case that starts here shows the
// plain step of its key: plus 10 on the diameter gives 60 and nothing else moves.
constexpr EditedValues f8Values{
    .diameter = 50.0f, .focalLength = 400.0f, .fieldStop = 20.0f, .stopDistance = 30.0f};

// One key press: the design before it, the row it acts on and the four values after it. All four
// are given, not just the edited one, because an edit also applies limits to values on other rows.
struct EditCase {
    const char* name;  // the test's name: letters, digits and underscores
    DesignKind kind;
    EditedValues start;
    // Goes into ViewState::selectedRow and decides which value the key changes: 2 the diameter, 3
    // the focal length, 4 the field stop, 5 the stop distance.
    std::int16_t row;
    const char* key;
    EditedValues expected;
    // The focus path of the last redraw, which the prism's stop-distance
    // limit reads; only row 5 of a prism design looks at it.
    float focusPathLength = 0.0f;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of EditCase. Without it a failing case would be reported as the raw bytes of the struct instead
// of its name.
void PrintTo(const EditCase& editCase, std::ostream* out) {
    *out << editCase.name;
}

// Holds no state of its own. The body of the test builds a new screen, design and view for each
// parameter, so the cases do not depend on their order.
class ValueEdits : public ::testing::TestWithParam<EditCase> {};

// Sends one key through handleKey with the row already selected, then compares the whole set of
// editable values. The step comes first and the limits after it: 100 + 100 = 200 on the diameter
// is cut back to 75, not refused.
TEST_P(ValueEdits, StepAndLimitsGiveTheStoredValues) {
    const EditCase& editCase = GetParam();
    Screen screen;
    testing::ScriptedKeys keys;
    screen.open();
    Design design = designWithValues(editCase.kind, editCase.start);
    ViewState view;
    view.selectedRow = editCase.row;
    DerivedQuantities derived;
    // No redraw happens here to work out the derived quantities, so the one that a limit needs is
    // supplied by hand. It stays 0 in the cases that do not edit row 5 of a prism design.
    derived.focusPathLength = editCase.focusPathLength;
    EXPECT_EQ(keys.run(handleKey(screen, keys, workingFolder, editCase.key, design, view, derived)),
              KeyOutcome::RedrawAll);
    // Bit for bit: every edit is rounded once to the float it stores.
    EXPECT_EQ(design.objectiveDiameter, editCase.expected.diameter);
    // The values that the key does not step are compared as well.
    // FileFieldStopLimitedByAnEditOfAnyRow needs this: its key takes the diameter from 50 to 51,
    // and the same edit pulls the field stop from 60 down to 50.8.
    EXPECT_EQ(design.objectiveFocalLength, editCase.expected.focalLength);
    EXPECT_EQ(design.fieldStopDiameter, editCase.expected.fieldStop);
    EXPECT_EQ(design.stopDistance, editCase.expected.stopDistance);
    // An edit of a value must leave the choice of prism or mirror alone; 3 and 9 are the numbers
    // the two base designs start with.
    EXPECT_EQ(design.prismType, editCase.kind == DesignKind::Prism ? 3 : 9);
}

// Each case's comment works its stored values out; a value that is not a
// whole number is the float nearest to the exact result.
const EditCase editCases[] = {
    // 100 + 100 = 200 would be f/0.75; the diameter comes back to 150 / 2.
    {.name = "DiameterPlus100CutBackToF2",
     .kind = DesignKind::Prism,
     .start = {.diameter = 100, .focalLength = 150, .fieldStop = 20, .stopDistance = 30},
     .row = 2,
     .key = ".",
     .expected = {.diameter = 75, .focalLength = 150, .fieldStop = 20, .stopDistance = 30}},
    {.name = "DiameterBelowZeroBecomesOneHundredth",
     .kind = DesignKind::Prism,
     .start = {.diameter = 0.05f, .focalLength = 500, .fieldStop = 20, .stopDistance = 30},
     .row = 2,
     .key = "-",
     .expected = {.diameter = 0.01f, .focalLength = 500, .fieldStop = 20, .stopDistance = 30}},
    // 50 x 0.9f = 44.9999988, which rounds to 45.
    {.name = "DiameterTimesNineTenths",
     .kind = DesignKind::Prism,
     .start = f8Values,
     .row = 2,
     .key = "4",
     .expected = {.diameter = 45, .focalLength = 400, .fieldStop = 20, .stopDistance = 30}},
    // 50 x 1.1f = 55.0000012, which rounds to 55.
    {.name = "DiameterTimesElevenTenths",
     .kind = DesignKind::Prism,
     .start = f8Values,
     .row = 2,
     .key = "6",
     .expected = {.diameter = 55, .focalLength = 400, .fieldStop = 20, .stopDistance = 30}},
    // 50 + 0.1f = 50.1000000015, whose nearest float is that of 50.1.
    {.name = "DiameterPlusOneTenth",
     .kind = DesignKind::Prism,
     .start = f8Values,
     .row = 2,
     .key = "=",
     .expected = {.diameter = 50.1f, .focalLength = 400, .fieldStop = 20, .stopDistance = 30}},
    {.name = "DiameterMinus1",
     .kind = DesignKind::Prism,
     .start = f8Values,
     .row = 2,
     .key = "[",
     .expected = {.diameter = 49, .focalLength = 400, .fieldStop = 20, .stopDistance = 30}},
    {.name = "DiameterPlus1",
     .kind = DesignKind::Prism,
     .start = f8Values,
     .row = 2,
     .key = "]",
     .expected = {.diameter = 51, .focalLength = 400, .fieldStop = 20, .stopDistance = 30}},
    {.name = "DiameterMinus10",
     .kind = DesignKind::Prism,
     .start = f8Values,
     .row = 2,
     .key = ";",
     .expected = {.diameter = 40, .focalLength = 400, .fieldStop = 20, .stopDistance = 30}},
    {.name = "DiameterPlus10",
     .kind = DesignKind::Prism,
     .start = f8Values,
     .row = 2,
     .key = "'",
     .expected = {.diameter = 60, .focalLength = 400, .fieldStop = 20, .stopDistance = 30}},
    {.name = "DiameterMinus100",
     .kind = DesignKind::Prism,
     .start = {.diameter = 150, .focalLength = 400, .fieldStop = 20, .stopDistance = 30},
     .row = 2,
     .key = ",",
     .expected = {.diameter = 50, .focalLength = 400, .fieldStop = 20, .stopDistance = 30}},
    // 210 - 100 = 110 is held at f/2, 200; the prism needs only
    // 0.66667 x 34.6 + 50 = 73.1.
    {.name = "FocalLengthMinus100HeldAtF2",
     .kind = DesignKind::Prism,
     .start = {.diameter = 100, .focalLength = 210, .fieldStop = 20, .stopDistance = 50},
     .row = 3,
     .key = ",",
     .expected = {.diameter = 100, .focalLength = 200, .fieldStop = 20, .stopDistance = 50}},
    // 100 - 10 = 90 is f/9, but the prism needs 0.66667 x 34.6 + 90 =
    // 113.066782, stored as 113.06678.
    {.name = "FocalLengthHeldAtThePrismsReach",
     .kind = DesignKind::Prism,
     .start = {.diameter = 10, .focalLength = 100, .fieldStop = 20, .stopDistance = 90},
     .row = 3,
     .key = ";",
     .expected = {.diameter = 10, .focalLength = 113.06678f, .fieldStop = 20, .stopDistance = 90}},
    // 100 - 10 = 90 is held at 28 / 2 + 90 = 104.
    {.name = "MirrorFocalLengthHeldAtHalfTheAxisPlusTheStop",
     .kind = DesignKind::Mirror,
     .start = {.diameter = 10, .focalLength = 100, .fieldStop = 20, .stopDistance = 90},
     .row = 3,
     .key = ";",
     .expected = {.diameter = 10, .focalLength = 104, .fieldStop = 20, .stopDistance = 90}},
    // 14.5 - 1 = 13.5 is held at 28 / 2 = 14.
    {.name = "MirrorStopDistanceHeldAtHalfTheAxis",
     .kind = DesignKind::Mirror,
     .start = {.diameter = 60, .focalLength = 500, .fieldStop = 20, .stopDistance = 14.5f},
     .row = 5,
     .key = "[",
     .expected = {.diameter = 60, .focalLength = 500, .fieldStop = 20, .stopDistance = 14}},
    // 480 + 100 = 580 is held at 500 - 28 / 2 = 486.
    {.name = "MirrorStopDistanceHeldShortOfTheObjective",
     .kind = DesignKind::Mirror,
     .start = {.diameter = 60, .focalLength = 500, .fieldStop = 20, .stopDistance = 480},
     .row = 5,
     .key = ".",
     .expected = {.diameter = 60, .focalLength = 500, .fieldStop = 20, .stopDistance = 486}},
    // The focus path is 500 + 0.333 x 34.6 = 511.5218, stored as
    // 511.52179; 450 + 100 = 550 plus the glass would pass it, so the
    // distance is held at 511.52179 - 34.6 (stored as 34.5999985) =
    // 476.9217915, stored as 476.921783.
    {.name = "PrismStopDistanceHeldInsideTheFocusPath",
     .kind = DesignKind::Prism,
     .start = {.diameter = 60, .focalLength = 500, .fieldStop = 20, .stopDistance = 450},
     .row = 5,
     .key = ".",
     .expected = {.diameter = 60, .focalLength = 500, .fieldStop = 20, .stopDistance = 476.921783f},
     .focusPathLength = 511.52179f},
    {.name = "FieldStopAboveTwoInchesComesBack",
     .kind = DesignKind::Prism,
     .start = {.diameter = 50, .focalLength = 400, .fieldStop = 50, .stopDistance = 30},
     .row = 4,
     .key = "6",
     .expected = {.diameter = 50, .focalLength = 400, .fieldStop = 50.8f, .stopDistance = 30}},
    // 0.5 - 0.1f = 0.3999999985, whose nearest float is that of 0.4.
    {.name = "FieldStopMinusOneTenth",
     .kind = DesignKind::Prism,
     .start = {.diameter = 50, .focalLength = 400, .fieldStop = 0.5f, .stopDistance = 30},
     .row = 4,
     .key = "-",
     .expected = {.diameter = 50, .focalLength = 400, .fieldStop = 0.4f, .stopDistance = 30}},
    {.name = "FieldStopBelowZeroBecomesOneHundredth",
     .kind = DesignKind::Prism,
     .start = {.diameter = 50, .focalLength = 400, .fieldStop = 0.5f, .stopDistance = 30},
     .row = 4,
     .key = "[",
     .expected = {.diameter = 50, .focalLength = 400, .fieldStop = 0.01f, .stopDistance = 30}},
    {.name = "FileFieldStopLimitedByAnEditOfAnyRow",
     .kind = DesignKind::Prism,
     .start = {.diameter = 50, .focalLength = 400, .fieldStop = 60, .stopDistance = 30},
     .row = 2,
     .key = "]",
     .expected = {.diameter = 51, .focalLength = 400, .fieldStop = 50.8f, .stopDistance = 30}},
    {.name = "FileStopDistanceLimitedByAnEditOfAnyRow",
     .kind = DesignKind::Prism,
     .start = {.diameter = 50, .focalLength = 400, .fieldStop = 20, .stopDistance = 0},
     .row = 3,
     .key = "]",
     .expected = {.diameter = 50, .focalLength = 401, .fieldStop = 20, .stopDistance = 0.01f}},
    // 0.5 - 1 = -0.5 stays inside the focus path of 400 + 0.333 x 34.6
    // (411.52179) and is then raised to the smallest length.
    {.name = "StopDistanceBelowZeroBecomesOneHundredth",
     .kind = DesignKind::Prism,
     .start = {.diameter = 50, .focalLength = 400, .fieldStop = 20, .stopDistance = 0.5f},
     .row = 5,
     .key = "[",
     .expected = {.diameter = 50, .focalLength = 400, .fieldStop = 20, .stopDistance = 0.01f},
     .focusPathLength = 411.52179f},
};

// The suite runs once per element of editCases. The function at the end turns the name field into
// the last part of the test's name, so the names must differ from one another as well as keep to
// the permitted characters; GoogleTest rejects duplicates.
INSTANTIATE_TEST_SUITE_P(KeyTable, ValueEdits, ::testing::ValuesIn(editCases),
                         [](const ::testing::TestParamInfo<EditCase>& info) {
                             return std::string(info.param.name);
                         });

// Two groups of texts must leave design and view as they were: single characters that mean nothing
// on row 1, and two-character texts on a row where a single character would act. One screen serves
// both loops, so the last check covers everything sent.
TEST(KeyTable, StepKeysDoNothingOnThePrismRowAndKeysWithoutMeaningAreIgnored) {
    Screen screen;
    testing::ScriptedKeys keys;
    screen.open();
    const Design original = f8PrismRefractor();
    DerivedQuantities derived;
    // The first eight are the step keys that change values on rows 2 to 5. The keys 4 and 6 are
    // left out because they do act on row 1, where they step through the catalogue.
    for (const char* key :
         {"-", "=", "[", "]", ";", "'", ",", ".", "x", "9", "0", "5", "+", "Z", " "}) {
        SCOPED_TRACE(key);
        // A new copy for each key, so a change made by one key cannot be undone or hidden by the
        // next, as - and = would do to each other.
        Design design = original;
        ViewState view;
        EXPECT_EQ(keys.run(handleKey(screen, keys, workingFolder, key, design, view, derived)),
                  KeyOutcome::KeepPolling);
        EXPECT_EQ(design.objectiveDiameter, original.objectiveDiameter);
        EXPECT_EQ(design.prismType, original.prismType);
    }
    // Two-character texts (cursor keys, the keypad with Num Lock off) match nothing,
    // not even on the rows where their second character would.
    for (const std::string& key : std::initializer_list<std::string>{
             keys::up, keys::down, keys::left, keys::right, std::string("\0008", 2)}) {
        // The last text in the list is a NUL followed by the character 8. An octal escape takes at
        // most three digits, so \000 ends before the 8, and the explicit length 2 keeps the NUL
        // from ending the string early.
        Design design = original;
        ViewState view;
        // A middle row, so that a move up and a move down would both show. On row 1 an 8 wrongly
        // taken from the second character would change nothing and go unnoticed.
        view.selectedRow = 3;
        EXPECT_EQ(keys.run(handleKey(screen, keys, workingFolder, key, design, view, derived)),
                  KeyOutcome::KeepPolling);
        // Reading only the second character of the NUL and 8 pair would give row 2 here.
        EXPECT_EQ(view.selectedRow, 3);
        EXPECT_EQ(design.objectiveFocalLength, original.objectiveFocalLength);
    }
    // Thirty line ends and nothing between them: the 30 rows are still blank after both loops, so
    // an ignored key writes no message either.
    EXPECT_EQ(testing::screenText(screen), std::string(30, '\n'));
}

// raysShown carries its state in its sign, 1 or -1, and a press flips it. The same view goes
// through both presses: R takes the starting value to -1, and r brings it back to 1.
TEST(KeyTable, RaysToggleInEitherCase) {
    Screen screen;
    testing::ScriptedKeys keys;
    screen.open();
    Design design = f8PrismRefractor();
    ViewState view;
    DerivedQuantities derived;
    EXPECT_EQ(keys.run(handleKey(screen, keys, workingFolder, "R", design, view, derived)),
              KeyOutcome::RedrawAll);
    EXPECT_EQ(view.raysShown, -1);
    EXPECT_EQ(keys.run(handleKey(screen, keys, workingFolder, "r", design, view, derived)),
              KeyOutcome::RedrawAll);
    EXPECT_EQ(view.raysShown, 1);
}

// The step of one is taken first and the wrap is decided afterwards, by direction: going down, a
// result below 1 becomes 15; going up, a result above 15 becomes 1. A result beyond the opposite
// end is kept, so a number from outside approaches the table one step at a time.
TEST(CatalogueStep, WrapsInsideTheTableAndWalksInFromOutside) {
    struct Case {
        std::int16_t from;
        const char* key;
        std::int16_t to;
        // True when the step ends on a number from 1 to 15, whose table entry then replaces the
        // prism's name; false when the number is still outside and the old prism data stays.
        bool filled;
    };
    // Worked through: 0 - 1 = -1 and -7 - 1 = -8 are below 1 and give 15; 16 + 1 = 17 gives 1. But
    // 20 - 1 = 19 and -5 + 1 = -4 are kept, with nothing filled in, while 16 - 1 = 15 lands on the
    // last entry.
    const Case cases[] = {{1, "4", 15, true}, {15, "6", 1, true},   {8, "6", 9, true},
                          {3, "4", 2, true},  {0, "4", 15, true},   {-7, "4", 15, true},
                          {16, "6", 1, true}, {20, "4", 19, false}, {-5, "6", -4, false},
                          {16, "4", 15, true}};
    Screen screen;
    testing::ScriptedKeys keys;
    screen.open();
    DerivedQuantities derived;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + c.key);
        // A focal length and a stop distance past their limits: a catalogue
        // step must not fix them.
        Design design = f8PrismRefractor();
        // With the starting prism and the stop distance below, the focal length would have to be
        // 0.66667 x 34.6 + 300 = 323.07 or more, so 100 would not survive the limits that an edit
        // on rows 2 to 5 applies.
        design.objectiveFocalLength = 100.0f;
        design.stopDistance = 300.0f;
        design.prismType = c.from;
        // A marker text: if it is still there after the key, no table entry was copied into the
        // design.
        design.prismName = "from the file";
        ViewState view;
        // Even a step that ends outside the table asks for a full redraw, as the number has
        // changed.
        EXPECT_EQ(keys.run(handleKey(screen, keys, workingFolder, c.key, design, view, derived)),
                  KeyOutcome::RedrawAll);
        EXPECT_EQ(design.prismType, c.to);
        EXPECT_EQ(design.prismName != "from the file", c.filled);
        EXPECT_EQ(design.objectiveFocalLength, 100.0f);
        EXPECT_EQ(design.stopDistance, 300.0f);
    }
}

// One screen and one view go through the whole walk, so each move has to erase the outline that
// the move before it drew. The pixel comparisons at both ends would show whatever was left behind.
TEST(SelectionMarker, WalkDownAndUpMovesTheOutlineRowByRow) {
    Screen screen;
    testing::ScriptedKeys keys;
    screen.open();
    Design design = f8PrismRefractor();
    ViewState view;
    DerivedQuantities derived;
    // Puts the first outline on the screen, so that the first move has one to take away.
    drawSelectionMarker(screen, view);
    // The two lit pixels lie 2 columns to the right of the corners passed to drawBox for row 1 at
    // the end of this test: 1 + 2 = 3 and 151 + 2 = 153. Column numbers for pixel and for drawBox
    // are therefore not interchangeable.
    EXPECT_EQ(screen.pixel(3, 14), 15);
    EXPECT_EQ(screen.pixel(153, 31), 15);

    struct Position {
        std::int16_t row, left, top;
    };
    // Rows 2 to 5 stand 16 pixels apart, from 78 to 126, and share the left edge 155. The last
    // entry appears twice because the key for down on row 5 stays there instead of wrapping to row
    // 1.
    const Position down[] = {
        {2, 155, 78}, {3, 155, 94}, {4, 155, 110}, {5, 155, 126}, {5, 155, 126}};
    for (const Position& p : down) {
        keys.run(handleKey(screen, keys, workingFolder, "2", design, view, derived));
        EXPECT_EQ(view.selectedRow, p.row);
        EXPECT_EQ(view.markerLeft, p.left);
        EXPECT_EQ(view.markerTop, p.top);
    }
    // Only the row-5 outline is left on the screen.
    Screen expected;
    // The expected picture is drawn on a screen of its own and compared pixel by pixel. It also
    // shows that the extra press on row 5 did not wipe out the outline.
    expected.open();
    expected.drawBox(155, 126, 210, 143, 15);
    EXPECT_EQ(screen.pixels(), expected.pixels());

    // The same walk backwards, again with one press too many: 8 on row 1 leaves the marker at 1,
    // 14.
    const Position up[] = {{4, 155, 110}, {3, 155, 94}, {2, 155, 78}, {1, 1, 14}, {1, 1, 14}};
    for (const Position& p : up) {
        keys.run(handleKey(screen, keys, workingFolder, "8", design, view, derived));
        EXPECT_EQ(view.selectedRow, p.row);
        EXPECT_EQ(view.markerLeft, p.left);
        EXPECT_EQ(view.markerTop, p.top);
    }
    Screen back;
    back.open();
    back.drawBox(1, 14, 151, 31, 15);
    EXPECT_EQ(screen.pixels(), back.pixels());
}

// The answer is queued before handleKey runs, because the question is asked and answered inside
// that one call. The outcome then says whether the program ends or goes on polling.
TEST(QuitQuestion, OnlyYesEndsAndADeclineBlanksRow28Columns2To50) {
    struct Case {
        const char* answer;
        bool ends;
    };
    // Blanks around the answer and quotes enclosing it are dropped before the comparison, which
    // wants exactly one letter: "  y  " and a quoted Y end the program, while yes and an empty
    // answer count as a decline.
    const Case cases[] = {{"Y", true},  {"y", true}, {"  y  ", true}, {"yes", false},
                          {"N", false}, {"", false}, {"\"Y\"", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Screen screen;
        testing::ScriptedKeys keys;
        screen.open();
        screen.moveCursor(28, 1);
        // Fills columns 1 to 80, so the blanking shows exactly where it starts and stops.
        screen.writeText(std::string(80, '#'));
        Design design = f8PrismRefractor();
        ViewState view;
        DerivedQuantities derived;
        keys.type(c.answer);
        keys.press({keys::enter});
        const KeyOutcome outcome =
            keys.run(handleKey(screen, keys, workingFolder, "q", design, view, derived));
        EXPECT_EQ(outcome, c.ends ? KeyOutcome::EndProgram : KeyOutcome::KeepPolling);
        if (!c.ends) {
            // 1 + 49 + 30 = 80 columns: the filler survives in column 1 and in columns 51 to 80,
            // and only columns 2 to 50 are blanked.
            EXPECT_EQ(rowText(screen, 28), "#" + std::string(49, ' ') + std::string(30, '#'));
            EXPECT_EQ(screen.cursorRow(), 29);
            EXPECT_EQ(screen.cursorColumn(), 1);
        } else {
            // After a yes the question is left standing. Its 24 characters, the closing blank
            // included, take columns 2 to 25, so the filler in column 1 is untouched.
            EXPECT_EQ(rowText(screen, 28, 1, 25), "#Definitely Quit (Y/N) ? ");
            EXPECT_EQ(testing::cellColour(screen, 28, 2), 12);
        }
    }
}

}  // namespace
}  // namespace lumepath
