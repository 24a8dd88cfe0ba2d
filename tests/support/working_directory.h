// A fresh temporary directory that a test works in: the process's working
// directory moves into it and comes back, and the directory is removed.
#pragma once

#include <filesystem>
#include <string>

namespace lumepath::testing {

class TemporaryWorkingDirectory {
  public:
    TemporaryWorkingDirectory();
    ~TemporaryWorkingDirectory();
    TemporaryWorkingDirectory(const TemporaryWorkingDirectory&) = delete;
    TemporaryWorkingDirectory& operator=(const TemporaryWorkingDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

void writeFileBytes(const std::filesystem::path& path, const std::string& bytes);
std::string readFileBytes(const std::filesystem::path& path);

}  // namespace lumepath::testing
