// The program's folder as the page's words see it: every read that failed
// and every save, kept until the page has told them, so that "Saved as
// PORRO.DAT" and "PORRO.DAT not found" come from what the folder did, not
// from what the screen shows.
#pragma once

#include <string>

#include "folder/folder.h"

namespace lumepath {

// What the folder did since the page last asked; empty names for nothing.
struct FolderDeeds {
    std::string saved;       // the name last written
    std::string notWritten;  // the name of the last write that failed
    std::string notRead;     // the last read that failed, in words
};

// Hands every call to the folder it watches and notes what came of it.
class WatchedFolder final : public Folder {
  public:
    explicit WatchedFolder(Folder& folder) : folder_(folder) {}

    std::string path() const override { return folder_.path(); }
    std::vector<FolderEntry> entries() override { return folder_.entries(); }
    std::int64_t freeBytes() const override { return folder_.freeBytes(); }
    void readDesign(const std::string& name, Design& design) const override;
    [[nodiscard]] WriteOutcome replaceFile(const std::string& name,
                                           std::string_view bytes) override;

    // What happened since the last call, which forgets it.
    FolderDeeds takeDeeds();

  private:
    Folder& folder_;
    mutable FolderDeeds deeds_;
};

}  // namespace lumepath
