// The desktop's folder: the current directory, through the system's calls.
#pragma once

#include "folder/folder.h"

namespace lumepath {

class PosixFolder final : public Folder {
  public:
    std::string path() const override;
    // Each listing also removes the files that killed saves left behind
    // (leftover_saves.h).
    std::vector<FolderEntry> entries() override;
    std::int64_t freeBytes() const override;
    void readDesign(const std::string& name, Design& design) const override;
    [[nodiscard]] WriteOutcome replaceFile(const std::string& name,
                                           std::string_view bytes) override;
};

}  // namespace lumepath
