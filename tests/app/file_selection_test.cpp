// The file list screen, the cells of the listing, and the file-name prompt
// with its extension guard.
#include "app/file_selection.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/palette.h"
#include "core/program_end.h"
#include "core/program_failure.h"
#include "core/utf8.h"
#include "folder/posix_folder.h"
#include "support/screen_reader.h"
#include "support/scripted_keys.h"
#include "support/temporary_directory.h"
#include "support/working_directory.h"
#include "tools/sample_designs.h"

namespace lumepath {
namespace {

// The tests work in the current directory, as the program does.
PosixFolder workingFolder;

using samples::smallPrismRefractorFileText;
using testing::cellColour;
using testing::entriesOf;
using testing::Names;
using testing::readFileBytes;
using testing::rowText;
using testing::TemporaryWorkingDirectory;
using testing::trimmedRow;
using testing::writeFileBytes;

namespace fs = std::filesystem;

// A directory entry and the text its cell must show. Both strings are UTF-8, so their length in
// bytes can exceed the number of columns they fill.
struct CellCase {
    std::string name;
    EntryKind kind;
    std::string cell;
};

// A cell is 8 columns for the name, 4 for the dot and extension, and 6 that hold either blanks or
// <DIR> and a blank: 8 + 4 + 6 = 18. The listing sets four such cells side by side, so one cell of
// another width would shift those after it.
TEST(DirectoryCell, FitsEveryNameIntoEighteenCells) {
    // The name is split at its first dot: archive.tar.gz has the extension tar.gz, shown as ta~. A
    // part that is too long keeps one character less than its room and ends in ~, so ABCDEFGHI
    // becomes ABCDEFG~ and json becomes js~. The entries . and .. have nothing before the dot and
    // start in column 9.
    const std::vector<CellCase> cases = {
        {"PLAN.DAT", EntryKind::File, "PLAN    .DAT      "},
        {"SUB", EntryKind::Directory, "SUB         <DIR> "},
        {".", EntryKind::Directory, "        .   <DIR> "},
        {"..", EntryKind::Directory, "        ..  <DIR> "},
        {"README", EntryKind::File, "README            "},
        {"ABCDEFGH.XYZ", EntryKind::File, "ABCDEFGH.XYZ      "},
        {"a.", EntryKind::File, "a       .         "},
        {"x.c", EntryKind::File, "x       .c        "},
        // Too long for the cell: cut short with a visible mark.
        {"ABCDEFGHI.X", EntryKind::File, "ABCDEFG~.X        "},
        {"plan.json", EntryKind::File, "plan    .js~      "},
        {"archive.tar.gz", EntryKind::File, "archive .ta~      "},
        {"LONGDIRECTORY", EntryKind::Directory, "LONGDIR~    <DIR> "},
        // One cell per code point, not per byte.
        {"gr\xC3\xB6\xC3\x9F"
         "e.dat",
         EntryKind::File,
         "gr\xC3\xB6\xC3\x9F"
         "e   .dat      "},
        {"\xC3\xBC"
         "berl\xC3\xA4nge.\xC3\xA9t\xC3\xA9",
         EntryKind::File,
         "\xC3\xBC"
         "berl\xC3\xA4n~.\xC3\xA9t\xC3\xA9      "},
        {"\xC3\xA9t\xC3\xA9.t\xC3\xA9l\xC3\xA9", EntryKind::File,
         "\xC3\xA9t\xC3\xA9     .t\xC3\xA9~      "},
        // A stray byte shows as one replacement character.
        {"a\xFF"
         "b",
         EntryKind::File,
         "a\xEF\xBF\xBD"
         "b               "},
    };
    for (const CellCase& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string cell = directoryCell(test.name, test.kind);
        EXPECT_EQ(cell, test.cell);
        // Counted in code points, since size() would give bytes: the cell with two two-byte
        // letters in its name is 20 bytes long but 18 columns wide.
        EXPECT_EQ(codePointCount(cell), 18u);
    }
}

// Starts with a listing of four entries: the two dot entries, SUB and PLAN.DAT. That fills exactly
// one row of cells, so one more file is enough to begin a second row.
class FileListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        screen.open();
        // Relative names work here because the members, the temporary working directory among
        // them, are constructed before SetUp runs.
        fs::create_directory("SUB");
        writeFileBytes("PLAN.DAT", smallPrismRefractorFileText());
        // Must never show up: the tests count on four entries, and a fifth would move the cells
        // and the rows below them.
        writeFileBytes(".hidden", "not listed");
    }

    // The cells of rows first.. in reading order, the empty cells left out.
    std::vector<std::string> cellsFrom(int firstRow, int lastRow) const {
        // Both row numbers are included in the range. The result is sorted because the order in
        // which a directory is read is not fixed, so the expected cells have to be sorted in the
        // same way before a comparison.
        std::vector<std::string> cells;
        for (int row = firstRow; row <= lastRow; ++row) {
            // The cells start in columns 1, 19, 37 and 55, and the last one ends in column 72.
            // Columns 73 to 80 are not looked at here.
            for (int column = 1; column <= 55; column += 18) {
                const std::string cell = rowText(screen, row, column, column + 17);
                if (cell != std::string(18, ' ')) {
                    cells.push_back(cell);
                }
            }
        }
        std::sort(cells.begin(), cells.end());
        return cells;
    }

    // A blank, the digits of the count, a blank and Bytes free.
    void expectFreeSpaceRow(int row) const {
        const std::string text = trimmedRow(screen, row);
        const std::string_view suffix = " Bytes free";
        // The size test guards the substr below: the suffix has 11 characters, so a valid row has
        // at least 13, with the leading blank and one digit. ASSERT leaves only this helper when
        // it fails; the calling test goes on.
        ASSERT_TRUE(text.size() > suffix.size() + 1 && text.ends_with(suffix)) << text;
        // In " 123 Bytes free", 15 characters long, this takes 15 - 11 - 1 = 3 characters from
        // index 1. Their value is not compared, as the free space depends on the machine.
        const std::string digits = text.substr(1, text.size() - suffix.size() - 1);
        EXPECT_EQ(text[0], ' ') << text;
        EXPECT_TRUE(std::all_of(digits.begin(), digits.end(), [](char character) {
            return character >= '0' && character <= '9';
        })) << text;
    }

    TemporaryWorkingDirectory directory;
    Screen screen;
    testing::ScriptedKeys keys;
};

// Four cells fill row 4 and the fifth goes to row 5. The free-space line follows on row 6,
// straight after the partly filled row, and the cursor is left at the start of row 7.
TEST_F(FileListTest, FiveEntriesFillOneRowAndOneCellOfTheNext) {
    writeFileBytes("LONGFILENAME.json", "");
    showFileList(screen, workingFolder);

    EXPECT_EQ(trimmedRow(screen, 1), "Available files");
    EXPECT_EQ(trimmedRow(screen, 2), "---------------");
    EXPECT_EQ(cellColour(screen, 1, 1), palette::grey);
    // Column 15 is the last dash of the underline, so the colour is checked at its far end as
    // well.
    EXPECT_EQ(cellColour(screen, 2, 15), palette::grey);
    EXPECT_EQ(trimmedRow(screen, 3), fs::current_path().string());
    EXPECT_EQ(cellColour(screen, 3, 1), palette::white);

    // The directory's own order is not sorted, so compare the cells as a set;
    // the row structure fixes where the five of them may stand.
    std::vector<std::string> expected = {"        .   <DIR> ", "        ..  <DIR> ",
                                         "PLAN    .DAT      ", "SUB         <DIR> ",
                                         "LONGFIL~.js~      "};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(cellsFrom(4, 5), expected);
    // The fourth cell of row 4 is taken and, in the next check, row 5 is blank from column 19 on
    // (80 - 18 = 62 columns). Together with the five cells found, this proves a split of four and
    // one, whichever entry came last.
    EXPECT_NE(rowText(screen, 4, 55, 72), std::string(18, ' '));
    EXPECT_EQ(rowText(screen, 5, 19, 80), std::string(62, ' '));
    EXPECT_EQ(cellColour(screen, 4, 9), palette::white);

    expectFreeSpaceRow(6);
    EXPECT_EQ(cellColour(screen, 6, 2), palette::white);
    EXPECT_EQ(screen.cursorRow(), 7);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(screen.textColour(), palette::white);
}

// A name of ASCII only and one of other code points take the screen's two
// ways of writing a cell; both stand in a cell of 18 columns of the row.
TEST_F(FileListTest, NamesOfAnyCodePointsFillTheirCells) {
    // Becomes the fifth entry, in whichever place the directory's order gives it. If its cell were
    // padded by bytes, it would come out two columns short and no longer match.
    writeFileBytes(
        "gr\xC3\xB6\xC3\x9F"
        "e.dat",
        "");
    showFileList(screen, workingFolder);

    std::vector<std::string> expected = {"        .   <DIR> ", "        ..  <DIR> ",
                                         "PLAN    .DAT      ", "SUB         <DIR> ",
                                         "gr\xC3\xB6\xC3\x9F"
                                         "e   .dat      "};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(cellsFrom(4, 5), expected);
    EXPECT_EQ(rowText(screen, 5, 19, 80), std::string(62, ' '));
    expectFreeSpaceRow(6);
}

// A full row of cells already moves on to the next row, and the free-space line then starts one
// row further down. So row 5 stays empty and the line lands on row 6, the same row as with five
// entries.
TEST_F(FileListTest, FourEntriesLeaveAnEmptyRowBeforeTheFreeSpace) {
    showFileList(screen, workingFolder);

    std::vector<std::string> expected = {"        .   <DIR> ", "        ..  <DIR> ",
                                         "PLAN    .DAT      ", "SUB         <DIR> "};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(cellsFrom(4, 4), expected);
    EXPECT_EQ(trimmedRow(screen, 5), "");
    expectFreeSpaceRow(6);
    EXPECT_EQ(screen.cursorRow(), 7);
}

// listDirectory writes no heading and sets neither position nor colour; those belong to
// showFileList. From row 10 the path takes row 10, the four cells row 11, the empty row is 12, the
// free space is on 13 and the cursor ends on 14.
TEST_F(FileListTest, ListingStartsAtTheCursorInTheCurrentColour) {
    screen.moveCursor(10, 1);
    screen.setTextColour(palette::cyan);
    listDirectory(screen, workingFolder);

    EXPECT_EQ(trimmedRow(screen, 10), fs::current_path().string());
    EXPECT_EQ(cellColour(screen, 10, 1), palette::cyan);
    EXPECT_EQ(cellsFrom(11, 11).size(), 4u);
    EXPECT_EQ(cellColour(screen, 11, 9), palette::cyan);
    expectFreeSpaceRow(13);
    EXPECT_EQ(screen.cursorRow(), 14);
}

// A save killed between naming its file and renaming it leaves a hidden file
// with its own kind of name. Listing the folder removes such a file once it
// is more than a minute old, and nothing else: not a younger one (a save
// that another instance is making), not a look-alike name, not a folder or a
// link with a save's name.
TEST(DirectoryListing, RemovesOnlyOldLeftoversOfKilledSaves) {
    enum class Kind { File, Folder, Link };
    struct Entry {
        const char* name;
        Kind kind;
        // How far the entry's time of change is set back from now. The values 30 and 120 lie on
        // either side of the one-minute limit with half a minute to spare, so a slow run does not
        // tip them over.
        long long ageSeconds;
        bool kept;
    };
    // A name counts as a save's only with the exact prefix and exactly eight letters or digits
    // after it. The entries that are kept despite an age of 120 each break one condition, so every
    // condition is tested alone.
    const Entry entries[] = {
        {".lumepath-save-Ab3dE6g8", Kind::File, 120, false},
        {".lumepath-save-00000000", Kind::File, 3600 * 24, false},
        {".lumepath-save-Zz9yX8w7", Kind::File, 0, true},
        {".lumepath-save-Qr5tU7v9", Kind::File, 30, true},
        {".lumepath-save-Ab3dE6g", Kind::File, 120, true},     // one character short
        {".lumepath-save-Ab3dE6g8h", Kind::File, 120, true},   // one character more
        {".lumepath-save-Ab3d-6g8", Kind::File, 120, true},    // not from the alphabet
        {".lumepath-saved-Ab3dE6g8", Kind::File, 120, true},   // another prefix
        {"lumepath-save-Ab3dE6g8", Kind::File, 120, true},     // not hidden
        {".lumepath-save-Fo1derAB", Kind::Folder, 120, true},  // not a regular file
        {".lumepath-save-L1nkToAB", Kind::Link, 120, true},
    };
    TemporaryWorkingDirectory directory;
    writeFileBytes("PLAN.DAT", smallPrismRefractorFileText());
    const std::time_t now = std::time(nullptr);
    Names expected{"PLAN.DAT"};
    for (const Entry& entry : entries) {
        if (entry.kind == Kind::File) {
            writeFileBytes(entry.name, "half a design");
        } else if (entry.kind == Kind::Folder) {
            fs::create_directory(entry.name);
        } else {
            // Points at a real file, so a check that followed the link would take it for a regular
            // one.
            fs::create_symlink("PLAN.DAT", entry.name);
        }
        const timespec changed{now - static_cast<std::time_t>(entry.ageSeconds), 0};
        const timespec times[2] = {changed, changed};
        // Has to come after the entry is made, since creating it sets the time to now.
        // AT_SYMLINK_NOFOLLOW ages the link itself; without it PLAN.DAT would be aged and the link
        // would stay young, and so be kept for the wrong reason.
        ASSERT_EQ(::utimensat(AT_FDCWD, entry.name, times, AT_SYMLINK_NOFOLLOW), 0) << entry.name;
        if (entry.kept) {
            expected.push_back(entry.name);
        }
    }
    std::sort(expected.begin(), expected.end());
    Screen screen;
    testing::ScriptedKeys keys;
    screen.open();
    listDirectory(screen, workingFolder);
    // Compares the folder as it is on disk, hidden names included, rather than the cells on the
    // screen, which leave hidden files out.
    EXPECT_EQ(entriesOf(directory.path().string()), expected);
    EXPECT_EQ(readFileBytes("PLAN.DAT"), smallPrismRefractorFileText());
}

// The process stands in a directory that no longer exists. The row for the path is still used up,
// which puts the cursor on row 2, and the failure comes before a cell or a free-space line is
// written.
TEST(DirectoryListing, ARemovedDirectoryGivesThePathRowOnlyAndFails) {
    TemporaryWorkingDirectory directory;
    fs::create_directory("gone");
    fs::current_path("gone");
    // Needs the full path: the current directory is already the one being removed, so the relative
    // name would be looked up inside it.
    fs::remove(directory.path() / "gone");
    Screen screen;
    testing::ScriptedKeys keys;
    screen.open();

    EXPECT_THROW(listDirectory(screen, workingFolder), ProgramFailure);
    EXPECT_EQ(screen.cursorRow(), 2);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(trimmedRow(screen, 2), "");
}

class FileNamePromptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset();
        writeFileBytes("GOOD.DAT", smallPrismRefractorFileText());
    }

    // Lets a test run many names in a loop, with a blank screen, an empty design and no file name
    // for each pass. The scripted keys are not cleared, so a pass has to use up what it typed or
    // the next one would read the rest.
    void reset() {
        screen = Screen{};
        screen.open();
        design = Design{};
        fileName.clear();
    }

    TemporaryWorkingDirectory directory;
    Screen screen;
    testing::ScriptedKeys keys;
    Design design;
    std::string fileName;
};

TEST_F(FileNamePromptTest, RefusedExtensionsAskAgainOnTheSameRow) {
    // An extension is refused in all capitals or all small letters; Design.Exe, in mixed case, is
    // accepted in a later test. Only the last extension counts, so PLAN.DAT.EXE is refused and
    // PLAN.EXE.DAT is not.
    const std::vector<std::string> refused = {
        "DESIGN.EXE", "design.exe", "PLAN.COM", "plan.com", "PLAN.SYS",    "plan.sys",
        "PLAN.BAT",   "plan.bat",   "PLAN.INI", "plan.ini", "PLAN.BAS",    "plan.bas",
        "PLAN.TXT",   "plan.txt",   ".EXE",     "A.B.EXE",  "PLAN.DAT.EXE"};
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        reset();
        // Both answers are queued at once, with \r as the Enter key, because the refusal and the
        // second question happen inside a single call of selectDesignFile.
        keys.type(name + "\rGOOD.DAT\r");

        keys.run(selectDesignFile(screen, keys, workingFolder, design, fileName));

        EXPECT_EQ(trimmedRow(screen, 1), "Enter file name..? " + name);
        EXPECT_EQ(trimmedRow(screen, 2), "Invalid! Enter file name..? GOOD.DAT");
        EXPECT_EQ(cellColour(screen, 2, 1), palette::white);
        EXPECT_EQ(fileName, "GOOD.DAT");
        EXPECT_EQ(screen.cursorRow(), 3);
        // Nothing is left in the queue: the first answer went to the first prompt and the second
        // to the repeated one.
        EXPECT_FALSE(keys.waiting());
    }
}

TEST_F(FileNamePromptTest, ARefusedFileIsNotReadEvenWhenItHoldsADesign) {
    // A file that would load without trouble, so an empty design afterwards can only mean that it
    // was never read.
    writeFileBytes("DESIGN.EXE", smallPrismRefractorFileText());
    keys.type("DESIGN.EXE\r");
    // Headless, the prompt that waits again ends the program once the keys run out.
    EXPECT_THROW(keys.run(selectDesignFile(screen, keys, workingFolder, design, fileName)),
                 ProgramEnd);
    EXPECT_EQ(rowText(screen, 2, 1, 28), "Invalid! Enter file name..? ");
    // The empty name and the zero diameter are what reset() put there.
    EXPECT_EQ(design.prismName, "");
    EXPECT_EQ(design.objectiveDiameter, 0.0f);
}

// Covers the near misses of the refusal and the trimming of the answer. The file is created under
// the expected name, so the design loads only if the prompt arrived at exactly that name.
TEST_F(FileNamePromptTest, OtherNamesAreReadAtOnce) {
    struct NameCase {
        std::string typed;
        std::string name;
    };
    // Blanks around a plain answer are dropped, but quotes keep those inside them: the quoted
    // PLAN.EXE with a blank at its end has the extension "EXE " and passes. ABCD has four
    // characters, the shortest length accepted.
    const std::vector<NameCase> accepted = {
        {"Design.Exe", "Design.Exe"},     {"DESIGN.EXEC", "DESIGN.EXEC"},
        {"PLAN.EXE.DAT", "PLAN.EXE.DAT"}, {"PLAN.EX", "PLAN.EX"},
        {"PLAN.Txt", "PLAN.Txt"},         {"EXE.", "EXE."},
        {"PLANEXE", "PLANEXE"},           {"ABCD", "ABCD"},
        {"  PLAN.BIN  ", "PLAN.BIN"},     {"\"PLAN.EXE \"", "PLAN.EXE "},
    };
    for (const NameCase& test : accepted) {
        SCOPED_TRACE(test.typed);
        reset();
        writeFileBytes(test.name, smallPrismRefractorFileText());
        keys.type(test.typed + "\r");

        keys.run(selectDesignFile(screen, keys, workingFolder, design, fileName));

        EXPECT_EQ(fileName, test.name);
        EXPECT_EQ(design.objectiveDiameter, 60.0f);
        EXPECT_EQ(design.prismName, "1-1/4 in. prism");
        const std::string row = "Enter file name..? " + test.typed;
        // Compares what was typed, quotes and outer blanks included, and not the trimmed name. The
        // byte count serves as a column count because these names are plain ASCII.
        EXPECT_EQ(rowText(screen, 1, 1, static_cast<int>(row.size())), row);
        EXPECT_EQ(screen.cursorRow(), 2);
        EXPECT_EQ(screen.cursorColumn(), 1);
    }
}

// Fewer than four characters make a failure, not another question: the function throws and the
// caller has to call it again. The length is counted after trimming and in characters, so "  AB  "
// counts as 2, and so do two accented letters of two bytes each.
TEST_F(FileNamePromptTest, ShortAnswersFailAndThePromptReturnsOnTheNextRow) {
    struct ShortCase {
        std::string typed;
        std::string answer;
    };
    const std::vector<ShortCase> shortAnswers = {{"", ""},
                                                 {"A.B", "A.B"},
                                                 {"ABC", "ABC"},
                                                 {"  AB  ", "AB"},
                                                 // Four bytes but two characters.
                                                 {"\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"}};
    for (const ShortCase& test : shortAnswers) {
        SCOPED_TRACE(test.typed);
        reset();
        // An old name that must be gone afterwards: the answer is stored before its length is
        // checked, so even an empty one replaces it.
        fileName = "OLD.DAT";
        keys.type(test.typed + "\rGOOD.DAT\r");

        EXPECT_THROW(keys.run(selectDesignFile(screen, keys, workingFolder, design, fileName)),
                     ProgramFailure);
        EXPECT_EQ(fileName, test.answer);
        EXPECT_EQ(screen.cursorRow(), 2);
        EXPECT_EQ(screen.cursorColumn(), 1);
        EXPECT_EQ(trimmedRow(screen, 2), "");

        // What the failure route does: ask again where the cursor stands.
        keys.run(selectDesignFile(screen, keys, workingFolder, design, fileName));
        EXPECT_EQ(trimmedRow(screen, 2), "Enter file name..? GOOD.DAT");
        EXPECT_EQ(fileName, "GOOD.DAT");
        EXPECT_EQ(design.prismName, "1-1/4 in. prism");
    }
}

TEST_F(FileNamePromptTest, AFileThatCannotBeReadFailsWithoutAMessage) {
    // Ends after two values, so the file opens but the design in it is incomplete.
    writeFileBytes("SHORT.DAT", " 60 ,  Objective diameter\r\n 350 ,  Objective focal length\r\n");
    fs::create_directory("FOLDER.DAT");
    // Three ways for the read to fail: no such file, a file that ends too soon, and a folder in
    // place of a file. They must look the same to the caller: a ProgramFailure, the name kept in
    // fileName and row 2 left blank.
    for (const std::string name : {"MISSING.DAT", "SHORT.DAT", "FOLDER.DAT"}) {
        SCOPED_TRACE(name);
        reset();
        keys.type(name + "\r");
        EXPECT_THROW(keys.run(selectDesignFile(screen, keys, workingFolder, design, fileName)),
                     ProgramFailure);
        EXPECT_EQ(fileName, name);
        EXPECT_EQ(trimmedRow(screen, 2), "");
        EXPECT_EQ(screen.cursorRow(), 2);
    }
}

}  // namespace
}  // namespace lumepath
