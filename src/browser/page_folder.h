// The page's folder: the designs the page keeps, a map of names to bytes on
// the page's side (page/folder_store.mjs), which stores it in the browser's
// IndexedDB. The folder is flat: every entry is a file, and a name with a
// slash names none of them.
#pragma once

#include "folder/folder.h"

namespace lumepath {

class PageFolder final : public Folder {
  public:
    // The path the page works in ("/designs", or the one its address asks for).
    std::string path() const override;
    // "." and ".." first, as a directory gives them, then the files in the
    // order they came into the folder; a name a save replaced keeps its place.
    std::vector<FolderEntry> entries() override;
    // A made-up figure: the browser does not say how much it will keep.
    std::int64_t freeBytes() const override;
    void readDesign(const std::string& name, Design& design) const override;
    // The page keeps the bytes at once and stores them in IndexedDB once the
    // key that saved them has been handled.
    [[nodiscard]] WriteOutcome replaceFile(const std::string& name,
                                           std::string_view bytes) override;
};

}  // namespace lumepath
