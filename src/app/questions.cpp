// Where and how the main screen asks: row 28, column 2, and a blanking that
// covers the longest question and its answer without touching the panel.
#include "app/questions.h"

#include "line_input/line_input.h"

namespace lumepath {
namespace {

constexpr int questionRow = 28;
constexpr int questionColumn = 2;
constexpr std::size_t questionBlanks = 49;  // columns 2 to 50

}  // namespace

Task<std::string> askOnQuestionRow(Screen& screen, KeyWait& keys, int colour,
                                   std::string_view prompt) {
    screen.moveCursor(questionRow, questionColumn);
    screen.setTextColour(colour);
    co_return co_await promptLine(screen, keys, prompt);
}

void blankQuestionRow(Screen& screen) {
    screen.moveCursor(questionRow, questionColumn);
    screen.writeLine(std::string(questionBlanks, ' '));
}

Task<std::string> askAndBlankQuestionRow(Screen& screen, KeyWait& keys, int colour,
                                         std::string_view prompt) {
    std::string answer = co_await askOnQuestionRow(screen, keys, colour, prompt);
    blankQuestionRow(screen);
    co_return answer;
}

bool isYes(std::string_view answer) {
    return answer == "Y" || answer == "y";
}

}  // namespace lumepath
