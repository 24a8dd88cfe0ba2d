// The file list screen and the file-name prompt that guards against program
// and system files.
#include "app/file_selection.h"

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

#include "core/palette.h"
#include "core/program_failure.h"
#include "core/utf8.h"
#include "files/number_text.h"
#include "line_input/line_input.h"

namespace lumepath {
namespace {

constexpr std::size_t namePartWidth = 8;
constexpr std::size_t extensionPartWidth = 4;  // the dot and up to three characters
constexpr std::size_t longestExtension = extensionPartWidth - 1;
constexpr std::size_t cellsPerRow = 4;
constexpr char32_t shortenedMark = U'~';

// Extensions of programs and system files, which the prompt refuses to read as
// designs. Case matters: "Exe" is not in the list and is read.
constexpr std::array<std::string_view, 14> refusedExtensions = {"EXE", "exe", "COM", "com", "SYS",
                                                                "sys", "BAT", "bat", "INI", "ini",
                                                                "BAS", "bas", "TXT", "txt"};

// A listing cell: name part, extension part and the directory mark.
constexpr std::size_t directoryMarkWidth = 6;
constexpr std::size_t cellWidth = namePartWidth + extensionPartWidth + directoryMarkWidth;
using CellCodePoints = std::array<char32_t, cellWidth>;

// Writes text into the width cells from out, cut to at most width code points,
// the last of them the mark when it had to be cut, then filled with blanks.
// Returns the end of what it wrote.
char32_t* putFitted(std::u32string_view text, std::size_t width, char32_t* out) {
    const std::size_t kept = text.size() > width ? width - 1 : text.size();
    out = std::copy_n(text.begin(), kept, out);
    if (text.size() > width) {
        *out++ = shortenedMark;
    }
    return std::fill_n(out, width - std::min(text.size(), width), U' ');
}

bool isDotEntry(std::string_view name) {
    return name == "." || name == "..";
}

// Works on bytes: every refused extension is ASCII, so a name ends in one of
// them after a dot exactly when its last four code points do.
bool hasRefusedExtension(std::string_view name) {
    const std::size_t length = name.size();
    if (length < extensionPartWidth || name[length - extensionPartWidth] != '.') {
        return false;
    }
    const std::string_view extension = name.substr(length - longestExtension);
    return std::find(refusedExtensions.begin(), refusedExtensions.end(), extension) !=
           refusedExtensions.end();
}

// The cell as code points, which the listing writes as they are. A listing
// may build thousands of cells, so nothing is allocated for a name of ASCII
// only, whose bytes are its code points.
CellCodePoints directoryCellCodePoints(std::string_view entryName, EntryKind kind) {
    std::array<char32_t, NAME_MAX + 1> asciiName{};
    std::u32string decoded;
    std::u32string_view name;
    const bool ascii = entryName.size() <= asciiName.size() &&
                       std::all_of(entryName.begin(), entryName.end(), [](char byte) {
                           return static_cast<unsigned char>(byte) < 0x80;
                       });
    if (ascii) {
        std::copy(entryName.begin(), entryName.end(), asciiName.begin());
        name = std::u32string_view(asciiName.data(), entryName.size());
    } else {
        decoded = decodeUtf8(entryName);
        name = decoded;
    }
    std::u32string_view namePart;
    std::u32string_view extensionText;
    bool hasExtension = false;
    if (isDotEntry(entryName)) {
        extensionText = name;
    } else {
        const std::size_t dot = name.find(U'.');
        namePart = name.substr(0, dot);
        hasExtension = dot != std::u32string_view::npos;
        if (hasExtension) {
            extensionText = name.substr(dot + 1);
        }
    }
    CellCodePoints cell{};
    char32_t* out = putFitted(namePart, namePartWidth, cell.data());
    if (hasExtension) {
        *out++ = U'.';
        out = putFitted(extensionText, longestExtension, out);
    } else {
        out = putFitted(extensionText, extensionPartWidth, out);
    }
    const std::u32string_view mark = kind == EntryKind::Directory ? U"<DIR> " : U"      ";
    std::copy(mark.begin(), mark.end(), out);
    return cell;
}

}  // namespace

std::string directoryCell(std::string_view entryName, EntryKind kind) {
    const CellCodePoints cell = directoryCellCodePoints(entryName, kind);
    return encodeUtf8(std::u32string_view(cell.data(), cell.size()));
}

void listDirectory(Screen& screen, Folder& folder) {
    const std::vector<FolderEntry> entries = folder.entries();
    screen.writeLine(folder.path());
    if (entries.empty()) {
        throw ProgramFailure(FailureReason::EmptyFolder, "nothing to list in the folder");
    }
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const CellCodePoints cell =
            directoryCellCodePoints(entries[index].name, entries[index].kind);
        screen.writeText(std::u32string_view(cell.data(), cell.size()));
        if ((index + 1) % cellsPerRow == 0) {
            screen.newLine();
        }
    }
    screen.newLine();
    screen.writeLine(formatInteger(folder.freeBytes()) + "Bytes free");
}

void showFileList(Screen& screen, Folder& folder) {
    screen.clear();
    screen.setTextColour(palette::grey);
    screen.writeLine("Available files");
    screen.writeLine("---------------");
    screen.setTextColour(palette::white);
    listDirectory(screen, folder);
}

Task<> selectDesignFile(Screen& screen, KeyWait& keys, const Folder& folder, Design& design,
                        std::string& currentFileName) {
    for (;;) {
        currentFileName = co_await promptLine(screen, keys, "Enter file name..");
        if (codePointCount(currentFileName) < 4) {
            throw ProgramFailure(FailureReason::FileNameTooShort,
                                 "a file name of fewer than four characters");
        }
        if (hasRefusedExtension(currentFileName)) {
            screen.writeText("Invalid! ");
            continue;
        }
        folder.readDesign(currentFileName, design);
        co_return;
    }
}

}  // namespace lumepath
