// The questions of the main screen: the place and colour of the prompt on
// row 28, the blanking that follows, and which answers confirm.
#include "app/questions.h"

#include <gtest/gtest.h>

#include <string>

#include "core/palette.h"
#include "support/screen_reader.h"
#include "support/scripted_keys.h"

namespace lumepath {
namespace {

using testing::cellColour;
using testing::rowText;

// The row is filled with ink first, so that any cell written or blanked beyond the expected
// columns shows up.
TEST(QuestionRow, AsksFromColumn2InTheColourAndBlanksColumns2To50) {
    Screen screen;
    testing::ScriptedKeys keys;
    screen.open();
    screen.moveCursor(28, 1);
    screen.writeText(std::string(80, '#'));
    screen.moveCursor(3, 7);
    screen.setTextColour(palette::white);
    keys.type("maybe\r");

    EXPECT_EQ(keys.run(askOnQuestionRow(screen, keys, palette::yellow, "Well")), "maybe");
    // The function adds "? " to the prompt itself: "Well? " takes columns 2 to 7 and "maybe" 8 to
    // 12. Column 13, where the typing mark stood last, must have its ink back, and in white rather
    // than the question's yellow.
    EXPECT_EQ(rowText(screen, 28, 1, 14), "#Well? maybe##");
    EXPECT_EQ(cellColour(screen, 28, 2), palette::yellow);
    EXPECT_EQ(cellColour(screen, 28, 12), palette::yellow);
    EXPECT_EQ(cellColour(screen, 28, 13), palette::white);
    EXPECT_EQ(screen.cursorRow(), 29);

    blankQuestionRow(screen);
    EXPECT_EQ(rowText(screen, 28, 1, 1), "#");
    EXPECT_EQ(rowText(screen, 28, 2, 50), std::string(49, ' '));
    EXPECT_EQ(rowText(screen, 28, 51, 80), std::string(30, '#'));
    EXPECT_EQ(screen.cursorRow(), 29);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

// The whole answer is compared and nothing is trimmed here: " y" does not confirm, so blanks have
// to be removed before the answer is passed in.
TEST(IsYes, OnlyYAndLowerYConfirm) {
    EXPECT_TRUE(isYes("Y"));
    EXPECT_TRUE(isYes("y"));
    for (const char* answer : {"", " ", "Yes", "yes", "N", "n", "YY", " y", "J"}) {
        EXPECT_FALSE(isYes(answer)) << "[" << answer << "]";
    }
}

}  // namespace
}  // namespace lumepath
