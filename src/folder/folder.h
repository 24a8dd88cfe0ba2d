// The folder of designs as the program reaches it: the entries its listing
// shows, the free space, a design read from a file and a file replaced whole.
// The desktop works in the current directory (posix_folder.h); the page in
// the browser's storage (src/browser/page_folder.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/design.h"
#include "folder/replace_file.h"

namespace lumepath {

enum class EntryKind { File, Directory };

struct FolderEntry {
    std::string name;
    EntryKind kind;
};

class Folder {
  public:
    virtual ~Folder() = default;

    // The folder's path as the listing shows it; empty when it has none.
    virtual std::string path() const = 0;
    // The entries the listing shows ("." and ".." among them where the folder
    // has them, hidden names left out), in the order the folder gives them.
    virtual std::vector<FolderEntry> entries() = 0;
    // The bytes free for new designs; raises ProgramFailure when that cannot
    // be found.
    virtual std::int64_t freeBytes() const = 0;
    // Reads the design file of that name into design with readDesignText's
    // rules; a name that is no readable file raises ProgramFailure and leaves
    // design as it was.
    virtual void readDesign(const std::string& name, Design& design) const = 0;
    // Replaces (or creates) the file of that name with bytes, whole: a failed
    // write leaves the old file as it was. Reported, not raised.
    [[nodiscard]] virtual WriteOutcome replaceFile(const std::string& name,
                                                   std::string_view bytes) = 0;
};

}  // namespace lumepath
