// The whole program under long random key streams: many sessions, each in a
// fresh directory of good, broken and missing design files, driven key by key
// the way a restless user would, with the edit limits, the view state and the
// directory's contents checked along the way.
//
// Soak.* types one fixed seed's streams for a fixed number of sessions, so it
// gives the same result on any machine under any load (the unit suite runs
// it). SoakRandom.* draws a new seed each run and goes on for a time (the
// soak label): LUMEPATH_SOAK_SEED repeats a run (the seed is printed at the
// start), LUMEPATH_SOAK_SECONDS sets how long it runs (2 s by default), and
// LUMEPATH_SOAK_SESSION with the seed repeats only the session a failure names,
// since each session's stream depends on the seed and its number alone.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/program.h"
#include "core/program_failure.h"
#include "files/design_file.h"
#include "support/hang_watch.h"
#include "support/soak_driver.h"
#include "support/working_directory.h"
#include "tools/sample_designs.h"

namespace lumepath {
namespace {

using samples::diagonalRefractor;
using samples::smallPrismRefractor;
using samples::vignettingPorroRefractor;
using testing::HangWatch;
using testing::SoakDriver;
using testing::SoakFigures;
using testing::soakSubdirectoryName;
using testing::TemporaryWorkingDirectory;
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

std::optional<std::uint64_t> soakSession() {
    if (const char* text = std::getenv("LUMEPATH_SOAK_SESSION"); text != nullptr && *text != '\0') {
        return std::stoull(text);
    }
    return std::nullopt;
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
    return designFileText(samples::smallPrismRefractorWith(change));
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

// The directory afterwards: the files it started with, the names saved to,
// and nothing else (no temporary file of a save); every saved file reads.
void checkDirectory(SoakDriver& driver, const std::vector<FileFixture>& files) {
    std::set<std::string> expected = driver.savedNames();
    for (const FileFixture& file : files) {
        expected.insert(file.name);
    }
    expected.insert(std::string(soakSubdirectoryName));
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

// Runs sessions with the streams of seed, from session number first on, until
// another session is not wanted (it is asked after each one), checking each,
// and prints what they did.
template <typename WantsAnother>
SoakFigures soak(std::uint64_t seed, std::uint64_t first, WantsAnother wantsAnother) {
    SoakFigures figures;
    std::atomic<std::uint64_t> progress{0};
    const HangWatch watch(progress, seed, std::chrono::seconds(120));
    const std::vector<FileFixture> files = sessionFiles();
    const std::vector<std::string> names = fileNameLines(files);
    do {
        const TemporaryWorkingDirectory directory;
        for (const FileFixture& file : files) {
            writeFileBytes(file.name, file.bytes);
        }
        fs::create_directory(soakSubdirectoryName);

        SoakDriver driver(seed, first + figures.sessions, names, figures, progress);
        Screen screen;
        EXPECT_EQ(driver.run(screen), 0);
        EXPECT_FALSE(screen.isOpen());
        driver.checkEnding();
        checkDirectory(driver, files);
        ++figures.sessions;
        if (figures.problems > 20) {
            break;  // enough to go on; the rest would repeat it
        }
    } while (wantsAnother(figures));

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
    return figures;
}

// Many sessions' streams that never reached the main screen would check nothing.
void expectValueEdits(const SoakFigures& figures) {
    EXPECT_GT(figures.limitChecks, 0u);
}

// Some 120,000 keys: every place and failure route is reached many times over.
constexpr std::uint64_t fixedSeed = 0x4C554D45;
constexpr std::uint64_t fixedSessions = 250;

TEST(Soak, SeededKeyStreamsKeepTheProgramSound) {
    expectValueEdits(soak(
        fixedSeed, 0, [](const SoakFigures& figures) { return figures.sessions < fixedSessions; }));
}

TEST(SoakRandom, RandomKeyStreamsKeepTheProgramSound) {
    const std::uint64_t seed = soakSeed();
    if (const std::optional<std::uint64_t> session = soakSession()) {
        std::cout << "Soak seed " << seed << ", session " << *session << " alone" << std::endl;
        soak(seed, *session, [](const SoakFigures&) { return false; });
        return;
    }
    const double seconds = soakSeconds();
    std::cout << "Soak seed " << seed << " for " << seconds
              << " s (LUMEPATH_SOAK_SEED repeats it, with LUMEPATH_SOAK_SESSION one session of it)"
              << std::endl;
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(seconds));
    expectValueEdits(soak(seed, 0, [deadline](const SoakFigures&) {
        return std::chrono::steady_clock::now() < deadline;
    }));
}

}  // namespace
}  // namespace lumepath
