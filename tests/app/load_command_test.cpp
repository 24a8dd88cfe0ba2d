// The load question: where it stands, in which colour, and that only a yes
// leads to the file list.
#include "app/load_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/palette.h"
#include "core/program_end.h"
#include "support/screen_reader.h"
#include "support/scripted_keys.h"

namespace lumepath {
namespace {

using testing::cellColour;
using testing::rowText;

class LoadQuestionTest : public ::testing::Test {
  protected:
    void SetUp() override { reset(); }

    // The main screen as far as the question can touch it: row 28 full of
    // ink, the cursor somewhere else.
    void reset() {
        screen = Screen{};
        screen.open();
        screen.moveCursor(28, 1);
        screen.writeText(std::string(80, 'X'));
        screen.moveCursor(5, 5);
    }

    Screen screen;
    testing::ScriptedKeys keys;
};

TEST_F(LoadQuestionTest, IsAskedAtRow28InTheConfirmationColour) {
    keys.type("Y");  // no Enter: the keys run out with the answer on screen
    EXPECT_THROW(keys.run(confirmLoad(screen, keys)), ProgramEnd);
    EXPECT_EQ(rowText(screen, 28, 1, 31), "XDefinitely open file (Y/N) ? Y");
    EXPECT_EQ(cellColour(screen, 28, 2), palette::lightRed);
    EXPECT_EQ(cellColour(screen, 28, 31), palette::lightRed);
}

TEST_F(LoadQuestionTest, OnlyYOrLowerYLeadsToTheFileList) {
    struct AnswerCase {
        std::string typed;
        KeyOutcome outcome;
    };
    const std::vector<AnswerCase> cases = {
        {"Y", KeyOutcome::SelectFile},     {"y", KeyOutcome::SelectFile},
        {"  y  ", KeyOutcome::SelectFile}, {"\"Y\"", KeyOutcome::SelectFile},
        {"Yes", KeyOutcome::KeepPolling},  {"N", KeyOutcome::KeepPolling},
        {"n", KeyOutcome::KeepPolling},    {"", KeyOutcome::KeepPolling},
        {" ", KeyOutcome::KeepPolling},    {"YY", KeyOutcome::KeepPolling},
    };
    for (const AnswerCase& test : cases) {
        SCOPED_TRACE(test.typed);
        reset();
        keys.type(test.typed + "\r");

        EXPECT_EQ(keys.run(confirmLoad(screen, keys)), test.outcome);

        EXPECT_EQ(rowText(screen, 28, 2, 50), std::string(49, ' '));
        EXPECT_EQ(rowText(screen, 28, 1, 1), "X");
        EXPECT_EQ(rowText(screen, 28, 51, 80), std::string(30, 'X'));
        EXPECT_EQ(screen.cursorRow(), 29);
        EXPECT_EQ(screen.cursorColumn(), 1);
        EXPECT_FALSE(keys.waiting());
    }
}

}  // namespace
}  // namespace lumepath
