// The main screen's rows said as a person reads them out, with the names
// written in full that the panel shortens to fit.
#include "browser/screen_words.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "display/screen_text.h"
#include "display/text_grid.h"
#include "numbers/field_format.h"

namespace lumepath {
namespace {

// The main screen asks on row 28 from column 2; the help block on that row
// starts at column 30, so anything before it is a question.
constexpr int questionRow = 28;
constexpr int questionColumn = 2;
constexpr int helpColumn = 30;
// The main screen's file line: "CURRENT FILE:" from column 21 of row 1.
constexpr int fileLineColumn = 21;
// Thirteen characters, so the comparison in mainScreenShown covers columns 21 to 33 of row 1.
constexpr std::string_view fileLineLabel = "CURRENT FILE:";

// The rows of the text grid that show selection rows 1 to 5.
constexpr std::array<int, 6> screenRowOfSelection = {0, 2, 6, 7, 8, 9};

// Strips spaces only, at both ends: "  4.50 " has its first other character at 2 and its last at
// 5, which leaves the four characters "4.50". Text that is blank throughout has to return early,
// since substr throws when it is given npos as its start.
std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Formatted as the given field has it, then without the blanks around the number, so that a unit
// or a comma can follow it directly.
std::string shown(float value, NumericTemplate field) {
    return trimmed(formatField(value, field));
}

std::string millimetres(float value, NumericTemplate field = lengthField) {
    return shown(value, field) + " mm";
}

// The words for one selection row, 1 to 5; any other row gives an empty string. derived may be
// null, and then the words stop after the design's own value, without the figure that follows from
// it.
std::string selectedRowWords(const Design& design, std::int16_t row,
                             const DerivedQuantities* derived) {
    const bool mirror = isMirrorDesign(design);
    const std::string part = mirror ? "Diagonal" : "Prism";
    std::string words;
    switch (row) {
        case 1:
            return (mirror ? "Diagonal mirror " : "Prism ") + trimmed(design.prismName);
        case 2:
            words = "Objective diameter " + millimetres(design.objectiveDiameter);
            if (derived && apertureLimited(*derived)) {
                words += "; eff " +
                         millimetres(derived->effectiveAperture, effectiveApertureField) +
                         ", limited by the " + (mirror ? "diagonal" : "prism");
            } else if (derived) {
                // With nothing limiting the aperture, the effective figure is the objective's own
                // diameter, written in the narrower figure's field rather than in lengthField.
                words += "; eff " + millimetres(design.objectiveDiameter, effectiveApertureField);
            }
            return words;
        case 3:
            words = "Objective focal length " + millimetres(design.objectiveFocalLength);
            if (derived) {
                words += "; f/" + shown(derived->focalRatio, twoDecimalField);
            }
            return words;
        case 4:
            words = "Field stop diameter " + millimetres(design.fieldStopDiameter);
            if (derived) {
                words += "; field of view " + shown(derived->fieldOfView, twoDecimalField) + "°";
            }
            return words;
        case 5:
            words = part + " to stop " + millimetres(design.stopDistance);
            if (derived) {
                words += "; " + std::string(mirror ? "diagonal" : "prism") + " to objective " +
                         millimetres(derived->objectiveDistance);
            }
            return words;
        default:
            return {};
    }
}

// A JSON string: quotes, backslashes and control characters escaped; the
// rest (UTF-8) as it is.
void addString(std::string& json, std::string_view key, std::string_view value) {
    // The object starts as "{" alone, so a length of 1 means that this is the first member and
    // takes no comma. The key is written unescaped and must therefore be a plain literal.
    json += json.size() > 1 ? ",\"" : "\"";
    json += key;
    json += "\":\"";
    for (const char byte : value) {
        if (byte == '"' || byte == '\\') {
            json += '\\';
            json += byte;
        } else if (static_cast<unsigned char>(byte) < 0x20) {
            std::array<char, 8> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\u%04x",
                          static_cast<unsigned>(static_cast<unsigned char>(byte)));
            json += escaped.data();
        } else {
            json += byte;
        }
    }
    json += '"';
}

void addNumber(std::string& json, std::string_view key, int value) {
    json += json.size() > 1 ? ",\"" : "\"";
    json += key;
    json += "\":";
    json += std::to_string(value);
}

// Searches from the bottom row up and gives the first row that holds more than spaces, or an empty
// string on a blank screen.
std::string lastLine(const Screen& screen) {
    for (int row = textRows; row >= 1; --row) {
        std::string text = trimmedRow(screen, row);
        if (!trimmed(text).empty()) {
            return text;
        }
    }
    return {};
}

}  // namespace

bool mainScreenShown(const Screen& screen) {
    return rowText(screen, 1, fileLineColumn,
                   fileLineColumn + static_cast<int>(fileLineLabel.size()) - 1) == fileLineLabel;
}

// Relies on being called while the cursor still stands right behind a new prompt, because the
// cursor's column is what separates prompt from answer. Away from the main screen the row counts
// as blank, which forgets the question.
void noteQuestion(QuestionWatch& watch, const Screen& screen) {
    const std::string asked = mainScreenShown(screen)
                                  ? rowText(screen, questionRow, questionColumn, helpColumn - 1)
                                  : std::string{};
    if (trimmed(asked).empty()) {
        watch.prompt.clear();
        return;
    }
    // A new question (the save's second, say) replaces the first on the row.
    if (watch.prompt.empty() ||
        rowText(screen, questionRow, questionColumn, watch.answerColumn - 1) != watch.prompt) {
        // The column is set first because the prompt is cut with it: with the cursor at column 20,
        // the prompt is columns 2 to 19. Later keys change the row only from column 20 on, so
        // those columns still match and the noted prompt stays.
        watch.answerColumn = screen.cursorColumn();
        watch.prompt = rowText(screen, questionRow, questionColumn, watch.answerColumn - 1);
    }
}

std::string screenWords(const ScreenState& state) {
    std::string json = "{";
    // A main screen counts only once derived is there, so selectedRowWords is given its figures
    // whenever it is called from here.
    const bool main = !state.ended && state.derived && mainScreenShown(state.screen);
    const bool asking = main && !state.question.prompt.empty();
    // The first state that holds wins: ended, then question, then main. What remains, a listing
    // for example, is "prompt".
    addString(json, "at", state.ended ? "ended" : asking ? "question" : main ? "main" : "prompt");
    if (main) {
        const std::int16_t row = state.view.selectedRow;
        addString(json, "row", selectedRowWords(state.design, row, state.derived));
        // Selection row 3 gives text row 6. A row outside 1 to 5 gives 0 and never reaches at(),
        // which would throw from 6 on.
        addNumber(
            json, "screenRow",
            row >= 1 && row <= 5 ? screenRowOfSelection.at(static_cast<std::size_t>(row)) : 0);
        addString(json, "prism", trimmed(state.design.prismName));
        addString(
            json, "rays",
            state.view.raysShown == axialView ? "axial rays" : "rays to the edge of the field");
        addString(json, "file", state.view.currentFileName);
    }
    if (asking) {
        addString(json, "question", trimmed(state.question.prompt));
        // The answer runs from the column noted with the prompt to the one before the cursor.
        addString(json, "answer",
                  trimmed(rowText(state.screen, questionRow, state.question.answerColumn,
                                  state.screen.cursorColumn() - 1)));
    }
    // The line and the folder's deeds are written in every state, though the line is empty once
    // the program has ended.
    addString(json, "line", state.ended ? std::string{} : lastLine(state.screen));
    addString(json, "saved", state.deeds.saved);
    addString(json, "notSaved", state.deeds.notWritten);
    addString(json, "notRead", state.deeds.notRead);
    json += '}';
    return json;
}

}  // namespace lumepath
