// The file list screen and the file-name prompt that guards against program
// and system files.
#include "app/file_selection.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <vector>

#include "core/palette.h"
#include "core/program_failure.h"
#include "core/utf8.h"
#include "line_input/line_input.h"
#include "numbers/number_text.h"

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
// A name of ASCII only, whose bytes are its code points, gets a cell of bytes,
// which the screen takes a row's stretch at a time; any other name a cell of
// code points, which it takes one by one.
template <typename Char>
using Cell = std::array<Char, cellWidth>;

// Writes text into the width cells from out, cut to at most width code points,
// the last of them the mark when it had to be cut, then filled with blanks.
// Returns the end of what it wrote.
template <typename Char>
Char* putFitted(std::basic_string_view<Char> text, std::size_t width, Char* out) {
    const std::size_t kept = text.size() > width ? width - 1 : text.size();
    out = std::copy_n(text.begin(), kept, out);
    if (text.size() > width) {
        *out++ = static_cast<Char>(shortenedMark);
    }
    return std::fill_n(out, width - std::min(text.size(), width), static_cast<Char>(' '));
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

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

// The cell of a name in its code points (the bytes of an ASCII name). A
// listing may build thousands of cells, so nothing is allocated here.
template <typename Char>
Cell<Char> directoryCellOf(std::basic_string_view<Char> name, bool dotEntry, EntryKind kind) {
    std::basic_string_view<Char> namePart;
    std::basic_string_view<Char> extensionText;
    bool hasExtension = false;
    if (dotEntry) {
        extensionText = name;
    } else {
        const std::size_t dot = name.find(static_cast<Char>('.'));
        namePart = name.substr(0, dot);
        hasExtension = dot != std::basic_string_view<Char>::npos;
        if (hasExtension) {
            extensionText = name.substr(dot + 1);
        }
    }
    Cell<Char> cell{};
    Char* out = putFitted(namePart, namePartWidth, cell.data());
    if (hasExtension) {
        *out++ = static_cast<Char>('.');
        out = putFitted(extensionText, longestExtension, out);
    } else {
        out = putFitted(extensionText, extensionPartWidth, out);
    }
    const std::string_view mark = kind == EntryKind::Directory ? "<DIR> " : "      ";
    std::copy(mark.begin(), mark.end(), out);
    return cell;
}

// Hands use the cell of an entry as a string view of its characters.
template <typename Use>
decltype(auto) withCell(std::string_view entryName, EntryKind kind, Use use) {
    const bool dotEntry = isDotEntry(entryName);
    if (isAscii(entryName)) {
        const Cell<char> cell = directoryCellOf(entryName, dotEntry, kind);
        return use(std::string_view(cell.data(), cell.size()));
    }
    const std::u32string decoded = decodeUtf8(entryName);
    const Cell<char32_t> cell = directoryCellOf(std::u32string_view(decoded), dotEntry, kind);
    return use(std::u32string_view(cell.data(), cell.size()));
}

}  // namespace

std::string directoryCell(std::string_view entryName, EntryKind kind) {
    return withCell(entryName, kind, [](auto text) {
        if constexpr (std::is_same_v<decltype(text), std::string_view>) {
            return std::string(text);
        } else {
            return encodeUtf8(text);
        }
    });
}

void listDirectory(Screen& screen, Folder& folder) {
    const std::vector<FolderEntry> entries = folder.entries();
    screen.writeLine(folder.path());
    if (entries.empty()) {
        throw ProgramFailure(FailureReason::EmptyFolder, "nothing to list in the folder");
    }
    for (std::size_t index = 0; index < entries.size(); ++index) {
        withCell(entries[index].name, entries[index].kind,
                 [&screen](auto text) { screen.writeText(text); });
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
