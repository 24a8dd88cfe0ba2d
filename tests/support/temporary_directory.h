// A fresh directory for file tests that leaves the working directory alone,
// and a sorted listing of what a directory holds.
#pragma once

#include <string>
#include <vector>

namespace lumepath::testing {

// Created with mode 0755, so that ordinary users may enter it but not write
// in it; removed with everything in it at the end of the test.
class TemporaryDirectory {
  public:
    TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    ~TemporaryDirectory();

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

using Names = std::vector<std::string>;

// The names in directory, hidden ones included, sorted.
Names entriesOf(const std::string& directory);

// The file descriptors this process holds open now, to show that nothing leaks one.
int openDescriptorCount();

}  // namespace lumepath::testing
