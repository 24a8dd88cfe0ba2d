// Drives the whole program with a random key stream the way a restless user
// would: it reads from the screen where the program stands, types a key or a
// line that fits there, and checks where the program went, the view state of
// every redraw and the limits of every value edit. Each problem is reported
// as a test failure with the seed, session and key number that repeat it.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "app/view_state.h"

namespace lumepath::testing {

// The directory a session's folder holds besides its files; no save into it
// can succeed.
inline constexpr std::string_view soakSubdirectoryName = "SUBDIR";

// Where the program stands, as a user sees it on the screen.
enum class Place {
    MainScreen,
    FilePrompt,
    OverwriteQuestion,
    NameQuestion,
    QuitQuestion,
    LoadQuestion,
};

// Counts over a whole run, for the summary and the test's properties.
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

// The host of one session's Screen: it hands the program one key at a time
// and watches every redraw through observer().
class SoakDriver final {
  public:
    SoakDriver(std::uint64_t seed, std::uint64_t session,
               const std::vector<std::string>& fileNameLines, SoakFigures& figures,
               std::atomic<std::uint64_t>& progress);

    // Runs the program on screen, one key at a time, so that the driver
    // always knows which key the program took last; once the session's keys
    // are spent it ends as a closed window does. Returns the exit status.
    int run(Screen& screen);

    // After run has returned.
    void checkEnding();

    // Every name that a save may have written.
    const std::set<std::string>& savedNames() const { return savedNames_; }

    void problem(const std::string& what);

  private:
    static bool isYes(const std::optional<std::string>& answer);

    // The next key for a program that has taken every earlier one; empty
    // once the session's keys are spent.
    std::string nextKey(Screen& screen);
    RedrawObserver observer();

    std::string describe(const Phrase& phrase) const;

    static std::string printable(std::string_view text);

    bool chance(double probability) { return std::bernoulli_distribution(probability)(random_); }
    template <typename Items>
    const auto& pick(const Items& items) {
        return items[std::uniform_int_distribution<std::size_t>(0, std::size(items) - 1)(random_)];
    }

    // The program has taken every key of the last phrase and waits again:
    // judge where it went, then choose what to type next.
    void startPhrase(Screen& screen);

    void chooseMainKey();

    // The line is typed so that it holds exactly text at Enter: any scribble
    // before it is wiped with Esc, and only moves that change nothing follow.
    void typeLine(const std::string& text);

    // Where the last phrase must have led, as far as the program's rules fix it.
    std::optional<Place> expectedPlace(bool redrew);

    void judgeLastPhrase(const Screen& screen, Place place);

    void afterRedraw(const Design& design, const ViewState& view);

    // What every value edit leaves behind, whichever row it was on.
    void checkEditLimits(const Design& design, int row);

    void checkCatalogueStep(const Design& design);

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

}  // namespace lumepath::testing
