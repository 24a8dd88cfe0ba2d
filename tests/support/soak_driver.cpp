// The soak driver: what it types at each place and how it judges the
// program's answer.
#include "support/soak_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "core/key_texts.h"
#include "core/utf8.h"
#include "folder/posix_folder.h"
#include "line_input/line_input.h"
#include "optics/catalogue.h"
#include "support/screen_reader.h"

namespace lumepath::testing {

namespace {

// Answers to "Save as..": new names, a name of an original file, the one
// character that asks again, names that cannot be written, Esc.
const std::vector<std::string> saveNameLines = {
    "SAVE1.DAT", "SAVE2", "saved.txt", "GOOD.DAT", " SAVE1.DAT ", "\"SAVE2\"",     "X",
    "",          "E",     "e",         "SAVE,3",   "SUBDIR",      "NODIR/NEW.DAT",
};

// Save names that no write can succeed with: where the program goes after
// such a save is not pinned down here.
bool isUnwritableName(std::string_view name) {
    // The match is exact and by case. The empty name counts too, so expectedPlace stops short of
    // recording any of these as a saved file or as the current name.
    return name.empty() || name == soakSubdirectoryName || name.find('/') != std::string_view::npos;
}

const std::vector<std::string> overwriteLines = {"O", "o",     " o ", "N",         "n", "E",
                                                 "e", "\"N\"", "",    "Overwrite", "Y", "O,N"};

// No entry may satisfy isYes, or sessions would end far more often than the 3% of answers that
// startPhrase sets aside for a real quit. "yes" qualifies as a refusal because only a lone Y or y
// confirms.
const std::vector<std::string> quitRefusals = {"n", "N", "yes", "", " ", "no"};
// The repeated "y" weights the draw: three of the eight entries confirm, so a load goes ahead
// often enough to exercise the file-name prompt again.
const std::vector<std::string> loadLines = {"y", "Y", "y", "n", "Yes", "", " ", "N"};

// Keys of the main screen that edit a value or step the catalogue.
constexpr std::string_view editKeys[] = {"4", "6", "-", "=", "[", "]", ";", "'", ",", "."};

bool isEditKey(std::string_view key) {
    return std::find(std::begin(editKeys), std::end(editKeys), key) != std::end(editKeys);
}

// Keys the main screen ignores: other letters and digits, blanks and control
// keys, the keypad with Num Lock off, function keys, non-ASCII text.
const std::vector<std::string> ignoredMainKeys = {
    "a",
    "x",
    "Z",
    "0",
    "1",
    "3",
    "5",
    "7",
    "9",
    " ",
    "\r",
    "\t",
    "\b",
    "\x1b",
    keys::up,
    keys::down,
    keys::left,
    keys::right,
    keys::home,
    keys::end,
    keys::insert,
    keys::del,
    keys::pageUp,
    keys::pageDown,
    keys::scanCode(59),
    "\xc3\xa9",
    "\x01",
    "ab",
};

// Keys that edit a line without ending it.
const std::vector<std::string> lineEditingKeys = {
    "\b",      "\t",         "\x1b",         keys::left,     keys::right,        keys::home,
    keys::end, keys::insert, keys::del,      keys::ctrlLeft, keys::ctrlRight,    keys::ctrlEnd,
    keys::up,  keys::down,   keys::ctrlHome, keys::pageUp,   keys::scanCode(59), "\x01",
    "\xff",    "ab",
};

const std::vector<std::string> lineCharacters = {
    "a", "Z", "7", " ", " ", ",", "\"", ".", "-", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9d\x84\x9e",
};

const char* placeName(Place place) {
    switch (place) {
        case Place::MainScreen:
            return "main screen";
        case Place::FilePrompt:
            return "file-name prompt";
        case Place::OverwriteQuestion:
            return "overwrite question";
        case Place::NameQuestion:
            return "save-as question";
        case Place::QuitQuestion:
            return "quit question";
        case Place::LoadQuestion:
            return "load question";
    }
    return "?";
}

// Ties a prompt's text to the place it stands for. The text must include the trailing blank, since
// placeOnScreen compares it with everything up to the cursor.
struct Question {
    std::string_view shown;  // the prompt with the "? " the line input adds
    Place place;
};

constexpr Question questions[] = {
    {"Enter file name..? ", Place::FilePrompt},
    {"(O)verwrite (N)ew (E)sc ? ", Place::OverwriteQuestion},
    {"Save as.. or (E)sc.? ", Place::NameQuestion},
    {"Definitely Quit (Y/N) ? ", Place::QuitQuestion},
    {"Definitely open file (Y/N) ? ", Place::LoadQuestion},
};

// When the program waits for the first key of a line, the question stands
// right before the text cursor, perhaps broken over the row above.
Place placeOnScreen(const Screen& screen) {
    const int row = screen.cursorRow();
    // The cursor may stand past the last column. Capping at textColumns + 1 makes column - 1 at
    // most textColumns, so the read below stays within the row.
    const int column = std::min(screen.cursorColumn(), textColumns + 1);
    std::string before = row > 1 ? rowText(screen, row - 1) : std::string{};
    if (column > 1) {
        // The two rows are joined into one string, so a prompt that starts on the row above and
        // ends here still matches as a whole.
        before += rowText(screen, row, 1, column - 1);
    }
    for (const Question& question : questions) {
        // Only the end of the text counts, so an older question left higher up or further left is
        // not taken for the current one. Whatever matches no prompt is taken for the main screen.
        if (before.ends_with(question.shown)) {
            return question.place;
        }
    }
    return Place::MainScreen;
}

}  // namespace

// The driver keeps references to fileNameLines, figures and progress, so all three must outlive
// it. The generator's seed mixes in session + 1, so session 0 differs from the bare seed too, and
// the same seed and session always start the same random sequence. The unsigned product may wrap,
// which is well defined.
SoakDriver::SoakDriver(std::uint64_t seed, std::uint64_t session,
                       const std::vector<std::string>& fileNameLines, SoakFigures& figures,
                       std::atomic<std::uint64_t>& progress)
    : seed_(seed),
      session_(session),
      random_(seed ^ (0x9E3779B97F4A7C15ULL * (session + 1))),
      fileNameLines_(fileNameLines),
      figures_(figures),
      progress_(progress) {
    keyBudget_ = std::uniform_int_distribution<std::uint64_t>(30, 900)(random_);
}

int SoakDriver::run(Screen& screen) {
    PosixFolder folder;
    Program program(screen, folder, observer());
    StepOutcome outcome = program.start();
    for (;;) {
        // Bells are collected before the test for the end, so those rung by the very last key are
        // counted as well.
        figures_.bells += static_cast<std::uint64_t>(screen.takeChanges().bells);
        if (outcome.ended) {
            return outcome.status;
        }
        // feedKey has returned by now, so the screen already shows the answer to the previous key
        // when nextKey looks at it.
        const std::string key = nextKey(screen);
        if (key.empty()) {
            screen.close();
            return 0;
        }
        outcome = program.feedKey(key);
    }
}

std::string SoakDriver::nextKey(Screen& screen) {
    if (finished_) {
        return {};
    }
    // The screen is read and judged only when the queue is empty. In the middle of a line the
    // typed text stands before the cursor, and placeOnScreen would no longer find the prompt
    // there.
    if (pending_.empty()) {
        startPhrase(screen);
        if (finished_) {
            return {};
        }
    }
    std::string key = std::move(pending_.front());
    pending_.pop_front();
    ++keysFed_;
    ++figures_.keysFed;
    // Relaxed order is enough for a plain count: the addition is atomic, but it orders no other
    // memory between threads.
    progress_.fetch_add(1, std::memory_order_relaxed);
    return key;
}

RedrawObserver SoakDriver::observer() {
    // The callback holds this, so the driver must stay alive and in place as long as the Program
    // that calls it. In run the Program is a local and goes first.
    return [this](const Design& design, const ViewState& view, const DerivedQuantities&) {
        afterRedraw(design, view);
    };
}

void SoakDriver::checkEnding() {
    // phrase_ is still the one whose keys ended the program, since a new phrase is chosen only
    // when the program asks for more. An end is accepted after Ctrl+C, after a confirmed quit, or
    // when the key budget ran out (finished_).
    const bool endingSent =
        phrase_.kind == Phrase::Kind::CtrlC ||
        (phrase_.kind == Phrase::Kind::Line && phrase_.place == Place::QuitQuestion &&
         isYes(answerFromLine(phrase_.line)));
    if (!finished_ && !endingSent) {
        problem("the program ended by itself after " + describe(phrase_));
    }
    if (endingSent) {
        ++(phrase_.kind == Phrase::Kind::CtrlC ? figures_.endedByCtrlC : figures_.endedByQuit);
    }
}

void SoakDriver::problem(const std::string& what) {
    // Every problem is counted but only the first 20 are reported. The count lives in the shared
    // figures, so the cap holds across all sessions that use them, not for each one.
    if (++figures_.problems <= 20) {
        ADD_FAILURE() << "seed " << seed_ << ", session " << session_ << ", key " << keysFed_
                      << ": " << what;
    }
}

bool SoakDriver::isYes(const std::optional<std::string>& answer) {
    // A line without an answer is no confirmation, and neither is a longer word such as "Yes".
    return answer && (*answer == "Y" || *answer == "y");
}

std::string SoakDriver::describe(const Phrase& phrase) const {
    switch (phrase.kind) {
        case Phrase::Kind::None:
            return "no key";
        case Phrase::Kind::MainKey:
            return "main-screen key \"" + printable(phrase.key) + "\"";
        case Phrase::Kind::Line:
            return "line \"" + printable(phrase.line) + "\" at the " + placeName(phrase.place);
        case Phrase::Kind::CtrlC:
            return "Ctrl+C";
    }
    return {};
}

std::string SoakDriver::printable(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // Without the cast, bytes from 0x80 up are negative where char is signed and would be
        // escaped, breaking up UTF-8 names in the message.
        if (static_cast<unsigned char>(c) < 0x20) {
            out += "\\x" + std::to_string(static_cast<unsigned char>(c));
        } else {
            out += c;
        }
    }
    return out;
}

void SoakDriver::startPhrase(Screen& screen) {
    const Place place = placeOnScreen(screen);
    // This must come before phrase_ is reset, as it judges the old phrase, and before the budget
    // test, so that the session's last phrase is judged too.
    judgeLastPhrase(screen, place);
    // The budget is tested between phrases only, so a line is always typed to its Enter and a
    // session may feed somewhat more keys than its budget.
    if (keysFed_ >= keyBudget_) {
        finished_ = true;
        return;
    }
    // True in the last tenth of the budget: with 900 keys from key 810 on, with 30 from key 27 on.
    // Ctrl+C is held back until then so that it does not cut sessions short early.
    const bool nearTheEnd = keysFed_ + keyBudget_ / 10 >= keyBudget_;
    phrase_ = Phrase{};
    phrase_.place = place;
    // The count is taken before any key of the phrase is fed, so judgeLastPhrase can tell whether
    // the phrase caused a redraw.
    phrase_.redrawsWhenSent = redraws_;
    if (place != Place::MainScreen && nearTheEnd && chance(0.05)) {
        phrase_.kind = Phrase::Kind::CtrlC;
        pending_.push_back(std::string(keys::ctrlC));
        return;
    }
    switch (place) {
        case Place::MainScreen:
            chooseMainKey();
            return;
        case Place::FilePrompt:
            typeLine(pick(fileNameLines_));
            return;
        case Place::OverwriteQuestion:
            typeLine(pick(overwriteLines));
            return;
        case Place::NameQuestion:
            typeLine(pick(saveNameLines));
            return;
        case Place::QuitQuestion:
            typeLine(chance(0.03) ? std::string(chance(0.5) ? "y" : "Y") : pick(quitRefusals));
            return;
        case Place::LoadQuestion:
            typeLine(pick(loadLines));
            return;
    }
}

void SoakDriver::chooseMainKey() {
    phrase_.kind = Phrase::Kind::MainKey;
    // One draw is split by rising bounds: 45% edits, 22% row moves, 5% ray view, 8% ignored keys,
    // 9% save, 6% load and the last 5% quit.
    const double draw = std::uniform_real_distribution<double>(0.0, 1.0)(random_);
    std::string key;
    if (draw < 0.45) {
        key = std::string(pick(editKeys));
    } else if (draw < 0.67) {
        key = chance(0.5) ? "8" : "2";
    } else if (draw < 0.72) {
        key = chance(0.5) ? "R" : "r";
    } else if (draw < 0.80) {
        key = pick(ignoredMainKeys);
    } else if (draw < 0.89) {
        key = chance(0.5) ? "S" : "s";
    } else if (draw < 0.95) {
        key = chance(0.5) ? "L" : "l";
    } else {
        key = chance(0.5) ? "Q" : "q";
    }
    // The model is moved before the key is sent, because a redraw compares against it while the
    // key is still being handled. Rows stop at 1 and 5 without wrapping. A row move itself expects
    // no redraw, so a wrong row shows up at the next one.
    if (key == "8") {
        trackedRow_ = std::max(1, trackedRow_ - 1);
    } else if (key == "2") {
        trackedRow_ = std::min(5, trackedRow_ + 1);
    } else if (key == "R" || key == "r") {
        // The two ray views are each other's negative, so two presses restore the first.
        trackedRays_ = -trackedRays_;
    }
    // On row 1 only 4 and 6 have an effect, while from row 2 down each edit key must redraw. So
    // "=" expects a redraw on row 3 but none on row 1.
    phrase_.expectsRedraw = key == "R" || key == "r" ||
                            (isEditKey(key) && (trackedRow_ >= 2 || key == "4" || key == "6"));
    phrase_.key = key;
    pending_.push_back(key);
}

void SoakDriver::typeLine(const std::string& text) {
    phrase_.kind = Phrase::Kind::Line;
    phrase_.line = text;
    // The name is recorded now because a successful load redraws while Enter is handled, before
    // the phrase is judged. After a failed load the prompt returns, and the next answered line
    // replaces the name.
    if (phrase_.place == Place::FilePrompt) {
        if (const std::optional<std::string> answer = answerFromLine(text)) {
            trackedFileName_ = *answer;
        }
    }
    if (chance(0.4)) {
        // Mostly 1 to 25 stray keys, and in one case of twenty a run of 300. Neither list drawn
        // from holds Enter, so the scribble cannot submit the line before Esc wipes it.
        const int scribbles =
            chance(0.05) ? 300 : std::uniform_int_distribution<int>(1, 25)(random_);
        for (int i = 0; i < scribbles; ++i) {
            pending_.push_back(chance(0.6) ? pick(lineCharacters) : pick(lineEditingKeys));
        }
        pending_.push_back(std::string(keys::escape));
    }
    for (const char32_t c : decodeUtf8(text)) {
        pending_.push_back(encodeUtf8(c));
    }
    if (chance(0.2)) {
        // Insert is harmless here because no character follows it before Enter. Wherever these
        // moves leave the cursor, the whole line is expected to count.
        const std::string moves[] = {keys::left, keys::home, keys::end, keys::insert,
                                     keys::ctrlLeft};
        const int count = std::uniform_int_distribution<int>(1, 4)(random_);
        for (int i = 0; i < count; ++i) {
            pending_.push_back(pick(moves));
        }
    }
    pending_.push_back(std::string(keys::enter));
}

// An empty result means that nothing can be demanded or that the problem is already reported. The
// call also counts saves and failures and updates the tracked names, so it must run exactly once
// per phrase.
std::optional<Place> SoakDriver::expectedPlace(bool redrew) {
    switch (phrase_.kind) {
        case Phrase::Kind::None:
            // No key has been sent yet: the program must open with the file-name prompt.
            return Place::FilePrompt;
        case Phrase::Kind::CtrlC:
            problem("the program went on after Ctrl+C");
            return std::nullopt;
        case Phrase::Kind::MainKey:
            if (phrase_.expectsRedraw) {
                // A redrawing key without a redraw is tolerated as a failed command, but only if
                // the program then stands at the file-name prompt.
                if (!redrew) {
                    ++figures_.failedCommands;
                    return Place::FilePrompt;
                }
                return Place::MainScreen;
            }
            if (redrew) {
                problem(describe(phrase_) + " redrew the screen");
            }
            if (phrase_.key == "S" || phrase_.key == "s") {
                return Place::OverwriteQuestion;
            }
            if (phrase_.key == "L" || phrase_.key == "l") {
                return Place::LoadQuestion;
            }
            if (phrase_.key == "Q" || phrase_.key == "q") {
                return Place::QuitQuestion;
            }
            return Place::MainScreen;
        case Phrase::Kind::Line:
            break;
    }
    // Among typed lines only a file name may redraw, by loading its design. A "y" to the load
    // question merely leads to the prompt.
    if (redrew && phrase_.place != Place::FilePrompt) {
        problem(describe(phrase_) + " redrew the screen");
    }
    const std::optional<std::string> answer = answerFromLine(phrase_.line);
    if (!answer) {
        return phrase_.place;  // "Redo from start"
    }
    switch (phrase_.place) {
        case Place::FilePrompt:
            if (!redrew) {
                ++figures_.failedLoads;
                return Place::FilePrompt;
            }
            return Place::MainScreen;
        case Place::QuitQuestion:
            if (isYes(answer)) {
                // A confirmed quit makes run return before the next judgement, so reaching this
                // point means that the program kept going.
                problem("the program went on after the quit was confirmed");
                return std::nullopt;
            }
            return Place::MainScreen;
        case Place::LoadQuestion:
            return isYes(answer) ? Place::FilePrompt : Place::MainScreen;
        case Place::OverwriteQuestion:
            if (*answer == "O" || *answer == "o") {
                ++figures_.savesWritten;  // the file in use is always writable here
                return Place::MainScreen;
            }
            if (*answer == "N" || *answer == "n") {
                return Place::NameQuestion;
            }
            if (*answer == "E" || *answer == "e") {
                return Place::MainScreen;
            }
            return Place::OverwriteQuestion;
        case Place::NameQuestion:
            // This must precede the one-character test below, as "E" is a single character too and
            // would otherwise be expected to ask again.
            if (*answer == "E" || *answer == "e") {
                return Place::MainScreen;
            }
            // Counts code points, not bytes, so one non-ASCII letter also asks again. The empty
            // answer has none and falls through to the next test.
            if (codePointCount(*answer) == 1) {
                return Place::NameQuestion;
            }
            if (isUnwritableName(*answer)) {
                return std::nullopt;
            }
            // Unlike a loaded name, a saved one is recorded only now, when the phrase is judged;
            // the next redraw is then checked against it. Saving twice under one name adds one
            // entry to the set but two to savesWritten.
            savedNames_.insert(*answer);
            trackedFileName_ = *answer;
            ++figures_.savesWritten;
            return Place::MainScreen;
        case Place::MainScreen:
            break;
    }
    return std::nullopt;
}

void SoakDriver::judgeLastPhrase(const Screen& screen, Place place) {
    // Several redraws within one phrase count the same as one.
    const bool redrew = redraws_ > phrase_.redrawsWhenSent;
    const std::optional<Place> expected = expectedPlace(redrew);
    if (expected && *expected != place) {
        problem("after " + describe(phrase_) + " the program is at the " + placeName(place) +
                ", expected the " + placeName(*expected) + "; screen:\n" + screenText(screen));
    }
}

void SoakDriver::afterRedraw(const Design& design, const ViewState& view) {
    ++redraws_;
    ++figures_.redraws;
    // Each of the three checks adopts the program's value after a mismatch, so one deviation is
    // reported once and not again at every later redraw.
    if (view.selectedRow != trackedRow_) {
        problem("row " + std::to_string(view.selectedRow) + " selected, expected " +
                std::to_string(trackedRow_));
        trackedRow_ = view.selectedRow;
    }
    if (view.raysShown != trackedRays_) {
        problem("ray view " + std::to_string(view.raysShown));
        trackedRays_ = view.raysShown;
    }
    if (view.currentFileName != trackedFileName_) {
        problem("current file \"" + view.currentFileName + "\", expected \"" + trackedFileName_ +
                "\"");
        trackedFileName_ = view.currentFileName;
    }
    // This runs inside feedKey, so phrase_ is the phrase being handled. Redraws from loads and the
    // ray view stop here, as a file may hold values that no edit would produce.
    if (phrase_.kind != Phrase::Kind::MainKey || !isEditKey(phrase_.key)) {
        return;
    }
    if (view.selectedRow == 1) {
        checkCatalogueStep(design);
    } else {
        checkEditLimits(design, view.selectedRow);
    }
}

void SoakDriver::checkEditLimits(const Design& design, int row) {
    ++figures_.limitChecks;
    const float fieldStop = design.fieldStopDiameter;
    const float stopDistance = design.stopDistance;
    const double diameter = design.objectiveDiameter;
    const double focalLength = design.objectiveFocalLength;
    const std::string where = "after \"" + phrase_.key + "\" on row " + std::to_string(row);
    // The condition is written as a negated range so that NaN fails it as well. The limit is a
    // float like the value, so a stop of exactly 50.8f passes.
    if (!(fieldStop > 0.0f && fieldStop <= 50.8f)) {
        problem(where + ": field stop " + std::to_string(fieldStop));
    }
    if (!(stopDistance > 0.0f)) {
        problem(where + ": stop distance " + std::to_string(stopDistance));
    }
    // The diameter edit always keeps the focal ratio; the focal-length edit
    // does so from a positive diameter (a file may hold a negative one,
    // which no edit of the focal length repairs).
    if ((row == 2 || (row == 3 && diameter > 0.0)) && !(focalLength / diameter >= 2.0)) {
        // For example, diameter 50 with focal length 100 gives 2.0 and passes, while 99 gives 1.98
        // and lands here.
        problem(where + ": focal ratio " + std::to_string(focalLength / diameter) +
                " from focal length " + std::to_string(focalLength) + " and diameter " +
                std::to_string(diameter));
    }
}

void SoakDriver::checkCatalogueStep(const Design& design) {
    // Types count from 1 and the table from 0, so type 1 is entry 0. This test must come first, or
    // a type from a file could index outside the table.
    if (design.prismType < 1 || design.prismType > catalogueSize) {
        return;  // a type from a file walks towards the range without a wrap
    }
    const CatalogueEntry& entry = prismCatalogue[static_cast<std::size_t>(design.prismType - 1)];
    // Values are compared exactly, with no tolerance, and the entry's single aperture must appear
    // at both the front and the rear.
    if (design.prismName != entry.name || design.frontAperture != entry.aperture ||
        design.rearAperture != entry.aperture || design.prismThickness != entry.thickness) {
        problem("catalogue row " + std::to_string(design.prismType) + " not applied");
    }
}

}  // namespace lumepath::testing
