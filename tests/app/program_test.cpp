// The whole program on the headless screen: start-up, the failure route, and
// a session from loading a design to quitting.
#include "app/program.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/key_texts.h"
#include "core/program_failure.h"
#include "files/design_file.h"
#include "folder/folder.h"
#include "folder/posix_folder.h"
#include "support/hang_watch.h"
#include "support/screen_reader.h"
#include "support/scripted_keys.h"
#include "support/sparse_file.h"
#include "support/working_directory.h"
#include "tools/sample_designs.h"

namespace lumepath {
namespace {

// The tests work in the current directory, as the program does.
PosixFolder workingFolder;

using samples::smallPrismRefractor;
using testing::cellColour;
using testing::readFileBytes;
using testing::rowText;
using testing::ScriptedKeys;
using testing::TemporaryWorkingDirectory;
using testing::trimmedRow;
using testing::writeFileBytes;

// Everything the test needs to see of the last full redraw.
struct LastRedraw {
    int count = 0;
    Design design;
    ViewState view;
};

RedrawObserver recordInto(LastRedraw& last) {
    return [&last](const Design& design, const ViewState& view, const DerivedQuantities&) {
        ++last.count;
        last.design = design;
        last.view = view;
    };
}

void type(ScriptedKeys& keys, std::string_view line) {
    keys.type(line);
    keys.push(std::string(lumepath::keys::enter));
}

TEST(Program, StartsAtTheListingAndPromptsBelowIt) {
    TemporaryWorkingDirectory directory;
    writeFileBytes("PLAN.DAT", designFileText(smallPrismRefractor()));
    Screen screen;
    ScriptedKeys keys;
    EXPECT_EQ(runProgram(screen, keys), 0);  // the scripted keys run out at the prompt
    EXPECT_EQ(trimmedRow(screen, 1), "Available files");
    EXPECT_EQ(trimmedRow(screen, 2), "---------------");
    EXPECT_EQ(trimmedRow(screen, 3), directory.path().string());
    EXPECT_NE(trimmedRow(screen, 5).find("Bytes free"), std::string::npos);
    EXPECT_EQ(rowText(screen, 6, 1, 19), "Enter file name..? ");
    EXPECT_EQ(cellColour(screen, 1, 1), 15);
    EXPECT_EQ(screen.paletteEntry(8), (PaletteLevels{35, 35, 35}));
}

TEST(Program, AWholeSessionEditsSavesLoadsAndQuits) {
    TemporaryWorkingDirectory directory;
    writeFileBytes("PLAN.DAT", designFileText(smallPrismRefractor()));
    Screen screen;
    ScriptedKeys keys;
    type(keys, "PLAN.DAT");
    keys.type("6");   // row 1: next prism, the 2 in. prism
    keys.type("2]");  // row 2: diameter + 1
    keys.type("2'");  // row 3: focal length + 10
    keys.type("2=");  // row 4: field stop + 0.1
    keys.type("2;");  // row 5: stop distance - 10
    keys.type("R");   // field-edge view
    keys.type("S");
    type(keys, "O");  // over PLAN.DAT
    keys.type("s");
    type(keys, "N");
    type(keys, "NEW.DAT");  // under a new name
    keys.type("L");
    type(keys, "y");
    type(keys, "NEW.DAT");
    keys.type("Q");
    type(keys, "yes");  // declined
    keys.type("q");
    type(keys, "y");
    keys.type("x");  // left in the queue only if the program really quit

    LastRedraw last;
    EXPECT_EQ(runProgram(screen, keys, recordInto(last)), 0);
    EXPECT_TRUE(keys.waiting());
    EXPECT_EQ(keys.take(), "x");

    // smallPrismRefractor after the five edits; 27 + 0.1f = 27.1000000015,
    // whose nearest float is that of 27.1.
    const Design expected{.objectiveDiameter = 61.0f,
                          .objectiveFocalLength = 360.0f,
                          .prismType = 4,
                          .prismName = "2 in. prism",
                          .frontAperture = 48.0f,
                          .rearAperture = 48.0f,
                          .prismThickness = 50.8f,
                          .fieldStopDiameter = 27.1f,
                          .stopDistance = 30.0f};
    const std::string expectedBytes = designFileText(expected);
    EXPECT_NE(expectedBytes.find(" 27.1 ,  Eyepiece field stop diameter\r\n"), std::string::npos);
    EXPECT_EQ(readFileBytes("PLAN.DAT"), expectedBytes);
    EXPECT_EQ(readFileBytes("NEW.DAT"), expectedBytes);

    // The design read back from NEW.DAT is shown with the view of before the Load.
    EXPECT_EQ(last.view.currentFileName, "NEW.DAT");
    EXPECT_EQ(last.view.selectedRow, 5);
    EXPECT_EQ(last.view.markerLeft, 155);
    EXPECT_EQ(last.view.markerTop, 126);
    EXPECT_EQ(last.view.raysShown, -1);
    EXPECT_EQ(last.design.objectiveFocalLength, 360.0f);
    EXPECT_EQ(last.design.prismName, "2 in. prism");
    // One redraw for each load, edit and toggle: 2 loads, 5 edits, 1 toggle.
    EXPECT_EQ(last.count, 8);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 2);
}

// A folder held in memory, as a host other than the desktop keeps one: the
// program must list, read and save through it alone.
class MemoryFolder final : public Folder {
  public:
    std::map<std::string, std::string> files;
    std::set<std::string> refused;  // names whose writes fail

    std::string path() const override { return "/in/memory"; }
    std::vector<FolderEntry> entries() override {
        std::vector<FolderEntry> entries;
        for (const auto& [name, bytes] : files) {
            entries.push_back({name, EntryKind::File});
        }
        return entries;
    }
    std::int64_t freeBytes() const override { return 1234; }
    void readDesign(const std::string& name, Design& design) const override {
        const auto file = files.find(name);
        if (file == files.end()) {
            throw ProgramFailure(FailureReason::FileMissing, "no such file");
        }
        readDesignText(file->second, design);
    }
    WriteOutcome replaceFile(const std::string& name, std::string_view bytes) override {
        if (refused.contains(name)) {
            return WriteOutcome::Failed;
        }
        files[name] = bytes;
        return WriteOutcome::Written;
    }
};

TEST(Program, ListsReadsAndSavesThroughTheFolderItsHostGivesIt) {
    TemporaryWorkingDirectory directory;  // stays empty
    MemoryFolder folder;
    folder.files["PLAN.DAT"] = designFileText(smallPrismRefractor());
    folder.refused.insert("FULL.DAT");
    Screen screen;
    Program program(screen, folder);
    program.start();
    EXPECT_EQ(trimmedRow(screen, 3), "/in/memory");
    EXPECT_EQ(trimmedRow(screen, 4), "PLAN    .DAT");
    EXPECT_EQ(trimmedRow(screen, 5), " 1234 Bytes free");

    ScriptedKeys keys;
    type(keys, "MISSING.DAT");  // not in the folder, whatever the directory holds
    type(keys, "PLAN.DAT");
    keys.type("s");
    type(keys, "N");
    type(keys, "FULL.DAT");  // the write fails: another name is asked for
    type(keys, "COPY.DAT");
    while (keys.waiting()) {
        program.feedKey(keys.take());
    }
    EXPECT_EQ(program.view().currentFileName, "COPY.DAT");
    EXPECT_EQ(folder.files.at("COPY.DAT"), designFileText(smallPrismRefractor()));
    EXPECT_FALSE(folder.files.contains("FULL.DAT"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 0);
}

void feed(Program& program, ScriptedKeys& keys) {
    while (keys.waiting()) {
        program.feedKey(keys.take());
    }
}

// A name edited at the prompt, left in insert mode: "PLAN.DAT".
void typeEditedName(ScriptedKeys& keys) {
    keys.type("PLAN.AT");
    keys.press({lumepath::keys::left, lumepath::keys::left, lumepath::keys::insert});
    keys.type("D");
}

// A program started at the listing of a folder holding PLAN.DAT.
class Relisting : public ::testing::Test {
  protected:
    Relisting() {
        folder.files["PLAN.DAT"] = designFileText(smallPrismRefractor());
        program.start();
    }

    MemoryFolder folder;
    Screen screen;
    Program program{screen, folder};
    ScriptedKeys keys;
};

// A listing drawn again after the folder changed is the one a program
// started on the changed folder draws, the line typed since the prompt last
// asked (here after a refused short name) typed again.
TEST_F(Relisting, DrawsTheStartListingWithThePromptAndTheLineTyped) {
    type(keys, "AB");  // too short: asked again below
    typeEditedName(keys);
    feed(program, keys);
    folder.files["ADDED.DAT"] = designFileText(smallPrismRefractor());
    EXPECT_TRUE(program.relistFiles());

    Screen freshScreen;
    Program fresh(freshScreen, folder);
    fresh.start();
    typeEditedName(keys);
    feed(fresh, keys);
    EXPECT_EQ(trimmedRow(screen, 4), "ADDED   .DAT      PLAN    .DAT");
    EXPECT_EQ(screen.pixels(), freshScreen.pixels());

    // The line goes on as it stood, in insert mode after the D.
    keys.type("X");
    keys.press({lumepath::keys::backspace, lumepath::keys::enter});
    feed(program, keys);
    EXPECT_EQ(program.view().currentFileName, "PLAN.DAT");
    EXPECT_EQ(program.design(), smallPrismRefractor());
}

TEST_F(Relisting, AnywhereButAtTheListingChangesNothing) {
    type(keys, "PLAN.DAT");
    feed(program, keys);
    const Screen::Pixels mainScreen = screen.pixels();
    EXPECT_FALSE(program.relistFiles());
    EXPECT_EQ(screen.pixels(), mainScreen);

    keys.type("Q");
    type(keys, "y");
    feed(program, keys);
    ASSERT_TRUE(program.ended());
    EXPECT_FALSE(program.relistFiles());
}

TEST(Program, EveryFailureComesBackToThePromptWhereTheCursorStands) {
    TemporaryWorkingDirectory directory;
    Design zeroStopDistance = smallPrismRefractor();
    zeroStopDistance.stopDistance = 0.0f;  // the derived quantities divide by it
    writeFileBytes("ZERO.DAT", designFileText(zeroStopDistance));
    writeFileBytes("SHORT.DAT", designFileText(smallPrismRefractor()).substr(0, 120));
    writeFileBytes("PLAN.DAT", designFileText(smallPrismRefractor()));
    Screen screen;
    ScriptedKeys keys;
    type(keys, "MISSING.DAT");
    type(keys, "AB");
    type(keys, "SHORT.DAT");
    type(keys, "PLAN.TXT");
    LastRedraw last;
    runProgram(screen, keys, recordInto(last));
    // Five entries with . and .. take rows 4 and 5; the free space row 6.
    EXPECT_NE(trimmedRow(screen, 6).find("Bytes free"), std::string::npos);
    EXPECT_EQ(trimmedRow(screen, 7), "Enter file name..? MISSING.DAT");
    EXPECT_EQ(trimmedRow(screen, 8), "Enter file name..? AB");
    EXPECT_EQ(trimmedRow(screen, 9), "Enter file name..? SHORT.DAT");
    EXPECT_EQ(trimmedRow(screen, 10), "Enter file name..? PLAN.TXT");
    EXPECT_EQ(rowText(screen, 11, 1, 28), "Invalid! Enter file name..? ");
    EXPECT_EQ(last.count, 0);

    // The panel of ZERO.DAT stops after its stop-distance row, and the
    // prompt follows on the next row over the half-drawn screen, in the
    // colour last set (the stop distance's).
    Screen zeroScreen;
    ScriptedKeys zeroScreenKeys;
    type(zeroScreenKeys, "ZERO.DAT");
    runProgram(zeroScreen, zeroScreenKeys, recordInto(last));
    EXPECT_EQ(last.count, 0);
    EXPECT_EQ(rowText(zeroScreen, 9, 2, 14), "Prism to stop");
    EXPECT_EQ(rowText(zeroScreen, 10, 1, 19), "Enter file name..? ");
    EXPECT_EQ(cellColour(zeroScreen, 10, 1), 9);
    EXPECT_EQ(rowText(zeroScreen, 6, 29, 31), "   ");  // no derived block

    // A good name then brings the full main screen.
    Screen again;
    ScriptedKeys againKeys;
    type(againKeys, "ZERO.DAT");
    type(againKeys, "PLAN.DAT");
    runProgram(again, againKeys, recordInto(last));
    EXPECT_EQ(last.count, 1);
    EXPECT_EQ(last.view.currentFileName, "PLAN.DAT");
    EXPECT_EQ(rowText(again, 1, 21, 44), "CURRENT FILE:  PLAN.DAT ");
    EXPECT_EQ(rowText(again, 6, 29, 31), "eff");
}

// A design's name that leads to a file of a petabyte (a design, then a
// hole) is refused at once like any file that is no design, and the next
// name is asked for; the watch ends the test should the program read it all.
TEST(Program, APetabyteFileAtThePromptIsRefusedAtOnce) {
    TemporaryWorkingDirectory directory;
    std::string lineFeedsOnly = designFileText(smallPrismRefractor());
    std::erase(lineFeedsOnly, '\r');
    const std::uint64_t size = testing::writeSparseFile("BIG.DAT", lineFeedsOnly);
    std::atomic<std::uint64_t> progress{0};
    const testing::HangWatch watch(progress, size, std::chrono::seconds(60));
    Screen screen;
    ScriptedKeys keys;
    type(keys, "BIG.DAT");
    LastRedraw last;
    runProgram(screen, keys, recordInto(last));
    EXPECT_EQ(last.count, 0);
    int answered = 1;
    while (answered < 29 && trimmedRow(screen, answered) != "Enter file name..? BIG.DAT") {
        ++answered;
    }
    ASSERT_LT(answered, 29) << "BIG.DAT was not answered";
    EXPECT_EQ(rowText(screen, answered + 1, 1, 19), "Enter file name..? ");
}

TEST(Program, CtrlCAtAQuestionEndsTheProgram) {
    TemporaryWorkingDirectory directory;
    Screen screen;
    ScriptedKeys keys;
    keys.type("PLA");
    keys.press({keys::ctrlC, "x"});
    EXPECT_EQ(runProgram(screen, keys), 0);
    EXPECT_EQ(keys.take(), "x");
    EXPECT_FALSE(screen.isOpen());
}

// The host's view of the program: what each key asks of it, and the design
// it can read between two keys.
TEST(Program, LeavesItsHostAfterEachKeyWhatToPresentRingOrEnd) {
    TemporaryWorkingDirectory directory;
    writeFileBytes("PLAN.DAT", designFileText(smallPrismRefractor()));
    Screen screen;
    Program program(screen, workingFolder);
    const StepOutcome started = program.start();
    EXPECT_GT(screen.takeChanges().rows.rowCount, 0);  // the listing and the prompt
    EXPECT_FALSE(started.ended);
    EXPECT_EQ(program.view().currentFileName, "");

    struct Step {
        std::string key;
        bool pictureChanged;
        int bells;
        bool ended;
    };
    const std::vector<Step> steps = {
        {"P", true, 0, false},        // echoed at the prompt
        {keys::up, true, 1, false},   // refused by the line editor; the mark is redrawn
        {"", false, 0, false},        // no key at all
        {"LAN.DAT", true, 0, false},  // typed one by one below
        {std::string(keys::enter), true, 0, false},  // the main screen
        {"x", false, 0, false},                      // means nothing on the main screen
        {"2", true, 0, false},                       // the selection outline moves
        {"q", true, 0, false},                       // the question
        {"y", true, 0, false},
        {std::string(keys::enter), true, 0, true},  // the typing mark is taken away
        {"z", false, 0, true},                      // keys after the end are ignored
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        StepOutcome outcome;
        if (step.key.size() > 1 && step.key[0] != '\0') {
            for (const char c : step.key) {
                outcome = program.feedKey(std::string(1, c));
            }
        } else {
            outcome = program.feedKey(step.key);
        }
        const ScreenChanges changes = screen.takeChanges();
        EXPECT_EQ(changes.rows.rowCount > 0, step.pictureChanged);
        EXPECT_EQ(changes.bells, step.bells);
        EXPECT_EQ(outcome.ended, step.ended);
        EXPECT_EQ(outcome.status, 0);
        if (step.key == "x") {
            // Between two keys the host sees the design that was read.
            EXPECT_EQ(program.view().currentFileName, "PLAN.DAT");
            EXPECT_EQ(program.design().objectiveDiameter, smallPrismRefractor().objectiveDiameter);
            EXPECT_EQ(program.view().selectedRow, 1);
        }
    }
    EXPECT_TRUE(program.ended());
    EXPECT_FALSE(screen.isOpen());
}

}  // namespace
}  // namespace lumepath
