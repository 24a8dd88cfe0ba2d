// The save flow: which answers write which file, what the questions and the
// status look like, and that a failed write loses neither the design nor the
// name of the file in use.
#include "app/save_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/palette.h"
#include "core/program_end.h"
#include "core/program_failure.h"
#include "folder/posix_folder.h"
#include "support/screen_reader.h"
#include "support/scripted_keys.h"
#include "support/working_directory.h"
#include "tools/sample_designs.h"

namespace lumepath {
namespace {

// The tests work in the current directory, as the program does.
PosixFolder workingFolder;

using samples::smallPrismRefractor;
using samples::smallPrismRefractorFileText;
using testing::cellColour;
using testing::readFileBytes;
using testing::rowText;
using testing::TemporaryWorkingDirectory;
using testing::writeFileBytes;

namespace fs = std::filesystem;

// Names everything directly in the current directory, so a stray or half-written file left by a
// save shows up as an extra name.
std::set<std::string> filesHere() {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator{"."}) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Not a design text, so a PLAN.DAT that was written over can't be mistaken for one left alone.
const std::string oldFileText = "old contents\r\n";
// The name starts at column 36 here, while a save writes its status from column 35.
const std::string topRow = "PRISM PLANNER       CURRENT FILE:  PLAN.DAT";

class SaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        writeFileBytes("PLAN.DAT", oldFileText);
        reset();
    }

    // The parts of the main screen the flow can touch: the top row with the
    // file name, and row 28 full of ink.
    void reset() {
        // The keys are not reset here, so a test that calls this again must have used up its
        // earlier answers.
        screen = Screen{};
        screen.open();
        screen.writeText(topRow);
        screen.moveCursor(28, 1);
        screen.writeText(std::string(80, 'X'));
        screen.moveCursor(10, 10);
        // A colour that neither question nor the status uses, so the colours checked later must
        // have been set by the flow itself.
        screen.setTextColour(palette::lightGrey);
        view = ViewState{};
        view.currentFileName = "PLAN.DAT";
    }

    // Columns 2 to 50 must be blank, and the X on either side proves that the blanking goes no
    // further.
    void expectQuestionRowBlanked() const {
        EXPECT_EQ(rowText(screen, 28, 1, 1), "X");
        EXPECT_EQ(rowText(screen, 28, 2, 50), std::string(49, ' '));
        EXPECT_EQ(rowText(screen, 28, 51, 80), std::string(30, 'X'));
    }

    // Six blanks follow the name, so the compared stretch ends at column 40 plus its length: "ab"
    // fills 35 and 36, and the blanks run from 37 to 42. Column 43 may still hold the last letter
    // of PLAN.DAT and is not looked at.
    void expectStatusShows(const std::string& name) const {
        EXPECT_EQ(rowText(screen, 1, 1, 34), topRow.substr(0, 34));
        EXPECT_EQ(rowText(screen, 1, 35, 40 + static_cast<int>(name.size())), name + "      ");
        EXPECT_EQ(cellColour(screen, 1, 35), palette::white);
        EXPECT_EQ(screen.cursorRow(), 2);
        EXPECT_EQ(screen.cursorColumn(), 1);
    }

    // Members are built before SetUp runs, so its PLAN.DAT already lands in the temporary
    // directory.
    TemporaryWorkingDirectory directory;
    Screen screen;
    testing::ScriptedKeys keys;
    const Design design = smallPrismRefractor();
    ViewState view;
};

TEST_F(SaveTest, QuestionsStandAtRow28InTheirColours) {
    keys.type("O");  // no Enter: the keys run out with the answer on screen
    EXPECT_THROW(keys.run(saveDesign(screen, keys, workingFolder, design, view)), ProgramEnd);
    EXPECT_EQ(rowText(screen, 28, 1, 28), "X(O)verwrite (N)ew (E)sc ? O");
    EXPECT_EQ(cellColour(screen, 28, 2), palette::lightRed);
    EXPECT_EQ(cellColour(screen, 28, 28), palette::lightRed);

    reset();
    // The name question must replace the first one completely, hence the blank check up to column
    // 50 below.
    keys.type("N\rPLAN2");
    EXPECT_THROW(keys.run(saveDesign(screen, keys, workingFolder, design, view)), ProgramEnd);
    EXPECT_EQ(rowText(screen, 28, 1, 27), "XSave as.. or (E)sc.? PLAN2");
    EXPECT_EQ(rowText(screen, 28, 29, 50), std::string(22, ' '));  // 28 holds the typing cursor
    EXPECT_EQ(cellColour(screen, 28, 2), palette::lightGreen);
    EXPECT_EQ(cellColour(screen, 28, 23), palette::lightGreen);
    EXPECT_EQ(readFileBytes("PLAN.DAT"), oldFileText);
}

struct SaveCase {
    std::string typed;  // the answers, each ended by Enter
    std::string fileInUse;
    std::optional<std::string> written;  // the file written, if any
};

TEST_F(SaveTest, AnswersDecideWhatIsWritten) {
    // An answer the first question doesn't know asks it again, as does a one-letter name other
    // than E at the second, while "ab" is long enough. In the last case the failed overwrite takes
    // GOOD.DAT as its next answer, which shows that it leads to the name question and not back to
    // the first.
    const std::vector<SaveCase> cases = {
        {"O\r", "PLAN.DAT", "PLAN.DAT"},
        {"o\r", "PLAN.DAT", "PLAN.DAT"},
        {"  o   \r", "PLAN.DAT", "PLAN.DAT"},
        {"Overwrite\rY\r\rO\r", "PLAN.DAT", "PLAN.DAT"},
        {"E\r", "PLAN.DAT", std::nullopt},
        {"e\r", "PLAN.DAT", std::nullopt},
        {"Y\rE\r", "PLAN.DAT", std::nullopt},
        {"N\rE\r", "PLAN.DAT", std::nullopt},
        {"n\re\r", "PLAN.DAT", std::nullopt},
        {"N\rX\rE\r", "PLAN.DAT", std::nullopt},
        {"N\rPLAN2.DAT\r", "PLAN.DAT", "PLAN2.DAT"},
        {"N\rX\rPLAN2.DAT\r", "PLAN.DAT", "PLAN2.DAT"},
        {"n\rab\r", "PLAN.DAT", "ab"},
        {"N\rSAVE.EXE\r", "PLAN.DAT", "SAVE.EXE"},
        {"N\rNOTES.TXT\r", "PLAN.DAT", "NOTES.TXT"},
        {"N\rPLAN.DAT\r", "PLAN.DAT", "PLAN.DAT"},
        // A failed write comes back to the name question.
        {"N\rnodir/x.dat\rE\r", "PLAN.DAT", std::nullopt},
        {"N\r\rE\r", "PLAN.DAT", std::nullopt},
        {"N\r\rGOOD.DAT\r", "PLAN.DAT", "GOOD.DAT"},
        {"O\rE\r", "nodir/PLAN.DAT", std::nullopt},
        {"O\rGOOD.DAT\r", "nodir/PLAN.DAT", "GOOD.DAT"},
    };
    for (const SaveCase& test : cases) {
        SCOPED_TRACE(::testing::PrintToString(test.typed) + " with " + test.fileInUse);
        reset();
        view.currentFileName = test.fileInUse;
        keys.type(test.typed);

        EXPECT_EQ(keys.run(saveDesign(screen, keys, workingFolder, design, view)),
                  KeyOutcome::KeepPolling);

        // A leftover key would be read as the first answer of the next case.
        EXPECT_FALSE(keys.waiting());
        expectQuestionRowBlanked();
        // A case that writes PLAN.DAT inserts the same name again, and the set still holds it
        // once.
        std::set<std::string> expectedFiles = {"PLAN.DAT"};
        if (test.written) {
            expectedFiles.insert(*test.written);
            EXPECT_EQ(readFileBytes(*test.written), smallPrismRefractorFileText());
            EXPECT_EQ(view.currentFileName, *test.written);
            expectStatusShows(*test.written);
        } else {
            EXPECT_EQ(view.currentFileName, test.fileInUse);
            EXPECT_EQ(testing::trimmedRow(screen, 1), topRow);
        }
        EXPECT_EQ(filesHere(), expectedFiles);
        // An empty optional also differs from the name, so cases that write nothing check the old
        // contents too.
        if (test.written != "PLAN.DAT") {
            EXPECT_EQ(readFileBytes("PLAN.DAT"), oldFileText);
        }
        // Each case must start with PLAN.DAT alone and in its old state, or the directory
        // comparison would count files of earlier cases.
        for (const std::string& name : expectedFiles) {
            if (name != "PLAN.DAT") {
                fs::remove(name);
            }
        }
        writeFileBytes("PLAN.DAT", oldFileText);
    }
}

TEST_F(SaveTest, ALaterOverwriteWritesToTheNewName) {
    keys.type("N\rPLAN2.DAT\r");
    keys.run(saveDesign(screen, keys, workingFolder, design, view));
    ASSERT_EQ(view.currentFileName, "PLAN2.DAT");

    // A different diameter tells the second save from the first, which wrote the unchanged design
    // to the same file.
    Design changed = design;
    changed.objectiveDiameter = 50.8f;
    keys.type("O\r");
    keys.run(saveDesign(screen, keys, workingFolder, changed, view));

    EXPECT_EQ(readFileBytes("PLAN2.DAT").substr(0, 8), " 50.8 , ");
    EXPECT_EQ(readFileBytes("PLAN.DAT"), oldFileText);
}

TEST_F(SaveTest, SixBlanksCoverTheTailOfALongerOldName) {
    screen.moveCursor(1, 36);
    screen.writeText("LONGNAME.DAT");  // columns 36 to 47
    keys.type("N\rAB.DAT\r");

    keys.run(saveDesign(screen, keys, workingFolder, design, view));

    // AB.DAT takes columns 35 to 40 and the six blanks 41 to 46, so the final T of the longer name
    // stays at 47.
    EXPECT_EQ(rowText(screen, 1, 33, 47), ": AB.DAT      T");
}

}  // namespace
}  // namespace lumepath
