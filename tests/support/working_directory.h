// A fresh temporary directory that a test works in: the process's working
// directory moves into it and comes back, and the directory is removed.
#pragma once

#include <filesystem>
#include <string>

#include "support/temporary_directory.h"

namespace lumepath::testing {

class TemporaryWorkingDirectory {
  public:
    TemporaryWorkingDirectory();
    ~TemporaryWorkingDirectory();
    TemporaryWorkingDirectory(const TemporaryWorkingDirectory&) = delete;
    TemporaryWorkingDirectory& operator=(const TemporaryWorkingDirectory&) = delete;
    std::filesystem::path path() const { return directory_.path(); }

  private:
    std::filesystem::path previous_;
    TemporaryDirectory directory_;
};

void writeFileBytes(const std::filesystem::path& path, const std::string& bytes);
std::string readFileBytes(const std::filesystem::path& path);

// The path of one of the design files under tests/data/design_files.
std::string designFixturePath(const std::string& name);

}  // namespace lumepath::testing
