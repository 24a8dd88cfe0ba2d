// Choosing a design file: the directory listing and the file-name prompt
// with its extension guard.
#pragma once

#include <string>
#include <string_view>

#include "core/design.h"
#include "core/key_wait.h"
#include "core/task.h"
#include "display/screen.h"
#include "folder/folder.h"

namespace lumepath {

// One 18-character cell of the listing: the name up to its first dot in 8
// characters, the dot and extension in 4, then "<DIR> " or 6 blanks. A name
// part longer than 8 or an extension longer than 3 is cut short and ends in
// "~", so the cell keeps its width. Characters are UTF-8 code points.
std::string directoryCell(std::string_view entryName, EntryKind kind);

// The folder's path, its entries in cells of 18 characters four to a row,
// and its free bytes, from the text cursor on.
void listDirectory(Screen& screen, Folder& folder);
// The file list screen of a confirmed Load: clear, grey header, listing.
void showFileList(Screen& screen, Folder& folder);
// Asks for a file name until a design has been read in full into design; the
// typed name is left in currentFileName, also when the read fails, since the
// main screen's file row shows the name as typed. A name that is too short or a
// file that cannot be read raises ProgramFailure (the failure route then asks again).
Task<> selectDesignFile(Screen& screen, KeyWait& keys, const Folder& folder, Design& design,
                        std::string& currentFileName);

}  // namespace lumepath
