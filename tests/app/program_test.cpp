// The whole program on the headless screen: start-up, the failure route, and
// a session from loading a design to quitting.
#include "app/program.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/key_texts.h"
#include "files/design_file.h"
#include "support/screen_reader.h"
#include "support/working_directory.h"
#include "tools/sample_designs.h"

namespace lumepath {
namespace {

using samples::smallPrismRefractor;
using testing::cellColour;
using testing::queueKeys;
using testing::readFileBytes;
using testing::rowText;
using testing::TemporaryWorkingDirectory;
using testing::trimmedRow;
using testing::typeText;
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

void type(Screen& screen, std::string_view line) {
    typeText(screen, line);
    queueKeys(screen, {keys::enter});
}

TEST(Program, StartsAtTheListingAndPromptsBelowIt) {
    TemporaryWorkingDirectory directory;
    writeFileBytes("PLAN.DAT", designFileText(smallPrismRefractor()));
    Screen screen;
    EXPECT_EQ(runProgram(screen), 0);  // the scripted keys run out at the prompt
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
    type(screen, "PLAN.DAT");
    typeText(screen, "6");   // row 1: next prism, the 2 in. prism
    typeText(screen, "2]");  // row 2: diameter + 1
    typeText(screen, "2'");  // row 3: focal length + 10
    typeText(screen, "2=");  // row 4: field stop + 0.1
    typeText(screen, "2;");  // row 5: stop distance - 10
    typeText(screen, "R");   // field-edge view
    typeText(screen, "S");
    type(screen, "O");  // over PLAN.DAT
    typeText(screen, "s");
    type(screen, "N");
    type(screen, "NEW.DAT");  // under a new name
    typeText(screen, "L");
    type(screen, "y");
    type(screen, "NEW.DAT");
    typeText(screen, "Q");
    type(screen, "yes");  // declined
    typeText(screen, "q");
    type(screen, "y");
    typeText(screen, "x");  // left in the queue only if the program really quit

    LastRedraw last;
    EXPECT_EQ(runProgram(screen, recordInto(last)), 0);
    EXPECT_TRUE(screen.keyWaiting());
    EXPECT_EQ(screen.pollKey(), "x");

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

TEST(Program, EveryFailureComesBackToThePromptWhereTheCursorStands) {
    TemporaryWorkingDirectory directory;
    Design zeroStopDistance = smallPrismRefractor();
    zeroStopDistance.stopDistance = 0.0f;  // the derived quantities divide by it
    writeFileBytes("ZERO.DAT", designFileText(zeroStopDistance));
    writeFileBytes("SHORT.DAT", designFileText(smallPrismRefractor()).substr(0, 120));
    writeFileBytes("PLAN.DAT", designFileText(smallPrismRefractor()));
    Screen screen;
    type(screen, "MISSING.DAT");
    type(screen, "AB");
    type(screen, "SHORT.DAT");
    type(screen, "PLAN.TXT");
    LastRedraw last;
    runProgram(screen, recordInto(last));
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
    type(zeroScreen, "ZERO.DAT");
    runProgram(zeroScreen, recordInto(last));
    EXPECT_EQ(last.count, 0);
    EXPECT_EQ(rowText(zeroScreen, 9, 2, 14), "Prism to stop");
    EXPECT_EQ(rowText(zeroScreen, 10, 1, 19), "Enter file name..? ");
    EXPECT_EQ(cellColour(zeroScreen, 10, 1), 9);
    EXPECT_EQ(rowText(zeroScreen, 6, 29, 31), "   ");  // no derived block

    // A good name then brings the full main screen.
    Screen again;
    type(again, "ZERO.DAT");
    type(again, "PLAN.DAT");
    runProgram(again, recordInto(last));
    EXPECT_EQ(last.count, 1);
    EXPECT_EQ(last.view.currentFileName, "PLAN.DAT");
    EXPECT_EQ(rowText(again, 1, 21, 44), "CURRENT FILE:  PLAN.DAT ");
    EXPECT_EQ(rowText(again, 6, 29, 31), "eff");
}

TEST(Program, CtrlCAtAQuestionEndsTheProgram) {
    TemporaryWorkingDirectory directory;
    Screen screen;
    typeText(screen, "PLA");
    queueKeys(screen, {keys::ctrlC, "x"});
    EXPECT_EQ(runProgram(screen), 0);
    EXPECT_EQ(screen.pollKey(), "x");
    EXPECT_FALSE(screen.isOpen());
}

}  // namespace
}  // namespace lumepath
