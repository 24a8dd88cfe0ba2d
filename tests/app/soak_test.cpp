// The whole program under long random key streams: many sessions, each in a
// fresh directory of good, broken and missing design files, driven key by key
// the way a restless user would, with the edit limits, the view state and the
// directory's contents checked along the way.
//
// LUMEPATH_SOAK_SEED repeats a run (the seed is printed at the start);
// LUMEPATH_SOAK_SECONDS sets how long it runs (about 2 s by default).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/catalogue.h"
#include "app/program.h"
#include "core/program_failure.h"
#include "core/utf8.h"
#include "files/design_file.h"
#include "files/line_input.h"
#include "support/screen_reader.h"
#include "support/test_designs.h"
#include "support/working_directory.h"

namespace lumepath {
namespace {

using testing::diagonalRefractor;
using testing::rowText;
using testing::screenText;
using testing::smallPrismRefractor;
using testing::TemporaryWorkingDirectory;
using testing::vignettingPorroRefractor;
using testing::writeFileBytes;

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Run settings

std::uint64_t soakSeed() {
    if (const char* text = std::getenv("LUMEPATH_SOAK_SEED"); text != nullptr && *text != '\0') {
        return std::stoull(text, nullptr, 0);
    }
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32U) ^ device() ^
           static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

double soakSeconds() {
    if (const char* text = std::getenv("LUMEPATH_SOAK_SECONDS"); text != nullptr && *text != '\0') {
        return std::stod(text);
    }
    return 2.0;
}

// ---------------------------------------------------------------------------
// The directory of one session

template <typename Change>
std::string changedPrism(Change change) {
    Design design = smallPrismRefractor();
    change(design);
    return designFileText(design);
}

// The text up to and including the line end of line lineCount.
std::string firstLines(const std::string& text, int lineCount) {
    std::size_t end = 0;
    for (int line = 0; line < lineCount; ++line) {
        end = text.find("\r\n", end) + 2;
    }
    return text.substr(0, end);
}

struct FileFixture {
    std::string name;
    std::string bytes;
};

// Good designs, designs the reader refuses, designs that read but fail to
// draw, extreme values, and names the prompt refuses.
std::vector<FileFixture> sessionFiles() {
    const std::string prism = designFileText(smallPrismRefractor());
    std::string typeTooLarge = prism;
    typeTooLarge.replace(typeTooLarge.find(" 3 ,"), 4, " 40000 ,");
    std::string tooLarge = prism;
    tooLarge.replace(0, 3, " 1E39");
    return {
        {"GOOD.DAT", prism},
        {"MIRROR.DAT", designFileText(diagonalRefractor())},
        {"PORRO", designFileText(vignettingPorroRefractor())},
        {"PLAN.Exe", prism},  // mixed case is not a refused extension
        {"PLAN.EXE", prism},
        {"NOTES.txt", prism},
        {"SEVEN.DAT", firstLines(prism, 7)},
        {"CUT.DAT", prism.substr(0, 100)},
        {"EMPTY.DAT", ""},
        {"ZEROSTOP.DAT", changedPrism([](Design& d) { d.stopDistance = 0.0f; })},
        {"ZEROFOCL.DAT", changedPrism([](Design& d) { d.objectiveFocalLength = 0.0f; })},
        {"TYPE0.DAT", changedPrism([](Design& d) {
             d.prismType = 0;
             d.prismName = "type nought";
         })},
        {"TYPE16.DAT", changedPrism([](Design& d) {
             d.prismType = 16;
             d.prismName = "type sixteen";
             d.prismThickness = 0.0f;
         })},
        {"TYPENEG.DAT", changedPrism([](Design& d) { d.prismType = -5; })},
        {"TYPEBIG.DAT", typeTooLarge},
        {"HUGE.DAT", changedPrism([](Design& d) {
             d.objectiveDiameter = 1e37f;
             d.objectiveFocalLength = 3e38f;
             d.fieldStopDiameter = 1e30f;
             d.stopDistance = 1e38f;
         })},
        {"TOOBIG.DAT", tooLarge},
        {"NEGATIVE.DAT", changedPrism([](Design& d) { d.objectiveDiameter = -50.0f; })},
        {"BIGSTOP.DAT", changedPrism([](Design& d) { d.fieldStopDiameter = 60.0f; })},
    };
}

constexpr std::string_view subdirectoryName = "SUBDIR";

// Lines typed at the file-name prompt besides the names of the files above:
// a directory, files that do not exist, names too short to be tried,
// blanks, quotes and a comma, and the names a save may have created.
const std::vector<std::string> otherFileNameLines = {
    "SUBDIR",
    "MISSING.DAT",
    "NOFILE",
    "\xc3\x89T\xc3\x89.DAT",
    "",
    "ABC",
    "A.B",
    "  GOOD.DAT  ",
    "\"MIRROR.DAT\"",
    "\"PORRO",
    "GOOD,DAT",
    "\"GOOD.DAT\" x",
    "SAVE1.DAT",
    "SAVE2",
    "saved.txt",
};

std::vector<std::string> fileNameLines(const std::vector<FileFixture>& files) {
    std::vector<std::string> lines = otherFileNameLines;
    for (const FileFixture& file : files) {
        lines.push_back(file.name);
    }
    return lines;
}

// Answers to "Save as..": new names, a name of an original file, the one
// character that asks again, names that cannot be written, Esc.
const std::vector<std::string> saveNameLines = {
    "SAVE1.DAT", "SAVE2", "saved.txt", "GOOD.DAT", " SAVE1.DAT ", "\"SAVE2\"",     "X",
    "",          "E",     "e",         "SAVE,3",   "SUBDIR",      "NODIR/NEW.DAT",
};

// Save names that no write can succeed with: where the program goes after
// such a save is not pinned down here.
bool isUnwritableName(std::string_view name) {
    return name.empty() || name == subdirectoryName || name.find('/') != std::string_view::npos;
}

const std::vector<std::string> overwriteLines = {"O", "o",     " o ", "N",         "n", "E",
                                                 "e", "\"N\"", "",    "Overwrite", "Y", "O,N"};

const std::vector<std::string> quitRefusals = {"n", "N", "yes", "", " ", "no"};
const std::vector<std::string> loadLines = {"y", "Y", "y", "n", "Yes", "", " ", "N"};

// ---------------------------------------------------------------------------
// Keys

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

// ---------------------------------------------------------------------------
// Where the program stands, as a user sees it on the screen

enum class Place {
    MainScreen,
    FilePrompt,
    OverwriteQuestion,
    NameQuestion,
    QuitQuestion,
    LoadQuestion,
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
    const int column = std::min(screen.cursorColumn(), textColumns + 1);
    std::string before = row > 1 ? rowText(screen, row - 1) : std::string{};
    if (column > 1) {
        before += rowText(screen, row, 1, column - 1);
    }
    for (const Question& question : questions) {
        if (before.ends_with(question.shown)) {
            return question.place;
        }
    }
    return Place::MainScreen;
}

// ---------------------------------------------------------------------------
// The driver

struct SoakFigures {
    std::uint64_t keysFed = 0;
    std::uint64_t sessions = 0;
    std::uint64_t redraws = 0;
    std::uint64_t limitChecks = 0;     // redraws after a value edit
    std::uint64_t failedLoads = 0;     // file names answered without a main screen following
    std::uint64_t failedCommands = 0;  // redrawing keys that led to the file-name prompt instead
    std::uint64_t savesWritten = 0;
    std::uint64_t bells = 0;
    std::uint64_t endedByQuit = 0;
    std::uint64_t endedByCtrlC = 0;
    std::uint64_t problems = 0;
};

// What the driver sent last, so that the next key request can be judged.
struct Phrase {
    enum class Kind { None, MainKey, Line, CtrlC } kind = Kind::None;
    Place place = Place::MainScreen;
    std::string key;   // MainKey
    std::string line;  // Line: exactly the text the line holds at Enter
    bool expectsRedraw = false;
    std::uint64_t redrawsWhenSent = 0;
};

class SoakDriver final : public ScreenHost {
  public:
    SoakDriver(std::uint64_t seed, std::uint64_t session,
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

    // ScreenHost: keys are handed over one at a time, so the driver always
    // knows which key the program took last.
    void show(const Screen&) override {}
    void collectKeys(Screen& screen) override {
        if (finished_ || screen.keyWaiting()) {
            return;
        }
        if (pending_.empty()) {
            startPhrase(screen);
            if (finished_) {
                return;
            }
        }
        screen.queueKey(pending_.front());
        pending_.pop_front();
        ++keysFed_;
        ++figures_.keysFed;
        progress_.fetch_add(1, std::memory_order_relaxed);
    }
    void awaitInput(Screen&) override {}
    bool endRequested() const override { return finished_; }
    void bell() override { ++figures_.bells; }
    void hide() override {}

    RedrawObserver observer() {
        return [this](const Design& design, const ViewState& view, const DerivedQuantities&) {
            afterRedraw(design, view);
        };
    }

    // After runProgram has returned.
    void checkEnding() {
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

    // Every name that a save may have written.
    const std::set<std::string>& savedNames() const { return savedNames_; }

    void problem(const std::string& what) {
        if (++figures_.problems <= 20) {
            ADD_FAILURE() << "seed " << seed_ << ", session " << session_ << ", key " << keysFed_
                          << ": " << what;
        }
    }

  private:
    static bool isYes(const std::optional<std::string>& answer) {
        return answer && (*answer == "Y" || *answer == "y");
    }

    std::string describe(const Phrase& phrase) const {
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

    static std::string printable(std::string_view text) {
        std::string out;
        for (const char c : text) {
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\x" + std::to_string(static_cast<unsigned char>(c));
            } else {
                out += c;
            }
        }
        return out;
    }

    bool chance(double probability) { return std::bernoulli_distribution(probability)(random_); }
    template <typename Items>
    const auto& pick(const Items& items) {
        return items[std::uniform_int_distribution<std::size_t>(0, std::size(items) - 1)(random_)];
    }

    // The program has taken every key of the last phrase and waits again:
    // judge where it went, then choose what to type next.
    void startPhrase(Screen& screen) {
        const Place place = placeOnScreen(screen);
        judgeLastPhrase(screen, place);
        if (keysFed_ >= keyBudget_) {
            finished_ = true;
            return;
        }
        const bool nearTheEnd = keysFed_ + keyBudget_ / 10 >= keyBudget_;
        phrase_ = Phrase{};
        phrase_.place = place;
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

    void chooseMainKey() {
        phrase_.kind = Phrase::Kind::MainKey;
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
        if (key == "8") {
            trackedRow_ = std::max(1, trackedRow_ - 1);
        } else if (key == "2") {
            trackedRow_ = std::min(5, trackedRow_ + 1);
        } else if (key == "R" || key == "r") {
            trackedRays_ = -trackedRays_;
        }
        phrase_.expectsRedraw = key == "R" || key == "r" ||
                                (isEditKey(key) && (trackedRow_ >= 2 || key == "4" || key == "6"));
        phrase_.key = key;
        pending_.push_back(key);
    }

    // The line is typed so that it holds exactly text at Enter: any scribble
    // before it is wiped with Esc, and only moves that change nothing follow.
    void typeLine(const std::string& text) {
        phrase_.kind = Phrase::Kind::Line;
        phrase_.line = text;
        if (phrase_.place == Place::FilePrompt) {
            if (const std::optional<std::string> answer = answerFromLine(text)) {
                trackedFileName_ = *answer;
            }
        }
        if (chance(0.4)) {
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
            const std::string moves[] = {keys::left, keys::home, keys::end, keys::insert,
                                         keys::ctrlLeft};
            const int count = std::uniform_int_distribution<int>(1, 4)(random_);
            for (int i = 0; i < count; ++i) {
                pending_.push_back(pick(moves));
            }
        }
        pending_.push_back(std::string(keys::enter));
    }

    // Where the last phrase must have led, as far as the program's rules fix it.
    std::optional<Place> expectedPlace(bool redrew) {
        switch (phrase_.kind) {
            case Phrase::Kind::None:
                return Place::FilePrompt;
            case Phrase::Kind::CtrlC:
                problem("the program went on after Ctrl+C");
                return std::nullopt;
            case Phrase::Kind::MainKey:
                if (phrase_.expectsRedraw) {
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
                if (*answer == "E" || *answer == "e") {
                    return Place::MainScreen;
                }
                if (codePointCount(*answer) == 1) {
                    return Place::NameQuestion;
                }
                if (isUnwritableName(*answer)) {
                    return std::nullopt;
                }
                savedNames_.insert(*answer);
                trackedFileName_ = *answer;
                ++figures_.savesWritten;
                return Place::MainScreen;
            case Place::MainScreen:
                break;
        }
        return std::nullopt;
    }

    void judgeLastPhrase(const Screen& screen, Place place) {
        const bool redrew = redraws_ > phrase_.redrawsWhenSent;
        const std::optional<Place> expected = expectedPlace(redrew);
        if (expected && *expected != place) {
            problem("after " + describe(phrase_) + " the program is at the " + placeName(place) +
                    ", expected the " + placeName(*expected) + "; screen:\n" + screenText(screen));
        }
    }

    void afterRedraw(const Design& design, const ViewState& view) {
        ++redraws_;
        ++figures_.redraws;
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
            problem("current file \"" + view.currentFileName + "\", expected \"" +
                    trackedFileName_ + "\"");
            trackedFileName_ = view.currentFileName;
        }
        if (phrase_.kind != Phrase::Kind::MainKey || !isEditKey(phrase_.key)) {
            return;
        }
        if (view.selectedRow == 1) {
            checkCatalogueStep(design);
        } else {
            checkEditLimits(design, view.selectedRow);
        }
    }

    // What every value edit leaves behind, whichever row it was on.
    void checkEditLimits(const Design& design, int row) {
        ++figures_.limitChecks;
        const float s = design.fieldStopDiameter;
        const float d = design.stopDistance;
        const double D = design.objectiveDiameter;
        const double f = design.objectiveFocalLength;
        const std::string where = "after \"" + phrase_.key + "\" on row " + std::to_string(row);
        if (!(s > 0.0f && s <= 50.8f)) {
            problem(where + ": field stop " + std::to_string(s));
        }
        if (!(d > 0.0f)) {
            problem(where + ": stop distance " + std::to_string(d));
        }
        // The diameter edit always keeps the focal ratio; the focal-length edit
        // does so from a positive diameter (a file may hold a negative one,
        // which no edit of the focal length repairs).
        if ((row == 2 || (row == 3 && D > 0.0)) && !(f / D >= 2.0)) {
            problem(where + ": focal ratio " + std::to_string(f / D) + " from f " +
                    std::to_string(f) + " and D " + std::to_string(D));
        }
    }

    void checkCatalogueStep(const Design& design) {
        if (design.prismType < 1 || design.prismType > catalogueSize) {
            return;  // a type from a file walks towards the range without a wrap
        }
        const CatalogueEntry& entry =
            prismCatalogue[static_cast<std::size_t>(design.prismType - 1)];
        if (design.prismName != entry.name || design.frontAperture != entry.aperture ||
            design.rearAperture != entry.aperture || design.prismThickness != entry.thickness) {
            problem("catalogue row " + std::to_string(design.prismType) + " not applied");
        }
    }

    std::uint64_t seed_;
    std::uint64_t session_;
    std::mt19937_64 random_;
    const std::vector<std::string>& fileNameLines_;
    SoakFigures& figures_;
    std::atomic<std::uint64_t>& progress_;
    std::uint64_t keyBudget_ = 0;
    std::uint64_t keysFed_ = 0;
    bool finished_ = false;
    std::deque<std::string> pending_;
    Phrase phrase_;
    std::uint64_t redraws_ = 0;
    int trackedRow_ = 1;
    int trackedRays_ = axialView;
    std::string trackedFileName_;
    std::set<std::string> savedNames_;
};

// Aborts the run, seed in hand, when the program stops taking keys: a hang
// would otherwise only show as a test that never ends.
class HangWatch {
  public:
    HangWatch(std::atomic<std::uint64_t>& progress, std::uint64_t seed,
              std::chrono::seconds longestStall)
        : thread_([this, &progress, seed, longestStall] {
              std::unique_lock lock(mutex_);
              std::uint64_t seen = progress.load();
              auto lastChange = std::chrono::steady_clock::now();
              while (!stopped_) {
                  wake_.wait_for(lock, std::chrono::seconds(1));
                  const std::uint64_t now = progress.load();
                  if (now != seen) {
                      seen = now;
                      lastChange = std::chrono::steady_clock::now();
                  } else if (!stopped_ &&
                             std::chrono::steady_clock::now() - lastChange > longestStall) {
                      std::cerr << "Soak: no key taken for " << longestStall.count() << " s after "
                                << now << " keys; seed " << seed << std::endl;
                      std::abort();
                  }
              }
          }) {}
    HangWatch(const HangWatch&) = delete;
    HangWatch& operator=(const HangWatch&) = delete;
    ~HangWatch() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

  private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopped_ = false;
    std::thread thread_;
};

// The directory afterwards: the files it started with, the names saved to,
// and nothing else (no temporary file of a save); every saved file reads.
void checkDirectory(SoakDriver& driver, const std::vector<FileFixture>& files) {
    std::set<std::string> expected = driver.savedNames();
    for (const FileFixture& file : files) {
        expected.insert(file.name);
    }
    expected.insert(std::string(subdirectoryName));
    std::set<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
        found.insert(entry.path().filename().string());
    }
    for (const std::string& name : found) {
        if (!expected.contains(name)) {
            driver.problem("unexpected file \"" + name + "\" in the directory");
        }
    }
    for (const std::string& name : expected) {
        if (!found.contains(name)) {
            driver.problem("\"" + name + "\" is missing from the directory");
        }
    }
    for (const std::string& name : driver.savedNames()) {
        try {
            Design design;
            readDesignFile(name, design);
        } catch (const ProgramFailure&) {
            driver.problem("the saved file \"" + name + "\" does not read back");
        }
    }
}

TEST(Soak, RandomKeyStreamsKeepTheProgramSound) {
    const std::uint64_t seed = soakSeed();
    const double seconds = soakSeconds();
    std::cout << "Soak seed " << seed << " for " << seconds << " s (LUMEPATH_SOAK_SEED repeats it)"
              << std::endl;

    SoakFigures figures;
    std::atomic<std::uint64_t> progress{0};
    const HangWatch watch(progress, seed, std::chrono::seconds(120));
    const std::vector<FileFixture> files = sessionFiles();
    const std::vector<std::string> names = fileNameLines(files);
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(seconds));
    while (figures.sessions == 0 || std::chrono::steady_clock::now() < deadline) {
        const TemporaryWorkingDirectory directory;
        for (const FileFixture& file : files) {
            writeFileBytes(file.name, file.bytes);
        }
        fs::create_directory(subdirectoryName);

        SoakDriver driver(seed, figures.sessions, names, figures, progress);
        Screen screen(&driver);
        EXPECT_EQ(runProgram(screen, driver.observer()), 0);
        EXPECT_FALSE(screen.isOpen());
        driver.checkEnding();
        checkDirectory(driver, files);
        ++figures.sessions;
        if (figures.problems > 20) {
            break;  // enough to go on; the rest would repeat it
        }
    }

    std::cout << "Soak: " << figures.keysFed << " keys in " << figures.sessions << " sessions, "
              << figures.redraws << " redraws (" << figures.limitChecks << " after value edits), "
              << figures.failedLoads << " file names without a design, " << figures.failedCommands
              << " keys that failed to the prompt, " << figures.savesWritten << " saves, "
              << figures.bells << " bells, " << figures.endedByQuit << " quits, "
              << figures.endedByCtrlC << " Ctrl+C, " << figures.problems << " problems"
              << std::endl;
    ::testing::Test::RecordProperty("seed", std::to_string(seed));
    ::testing::Test::RecordProperty("keys_fed", std::to_string(figures.keysFed));
    ::testing::Test::RecordProperty("sessions", std::to_string(figures.sessions));
    ::testing::Test::RecordProperty("redraws", std::to_string(figures.redraws));
    ::testing::Test::RecordProperty("failed_loads", std::to_string(figures.failedLoads));
    ::testing::Test::RecordProperty("failed_commands", std::to_string(figures.failedCommands));
    EXPECT_EQ(figures.problems, 0u);
    // A stream that never reached the main screen would check nothing.
    EXPECT_GT(figures.limitChecks, 0u);
}

}  // namespace
}  // namespace lumepath
