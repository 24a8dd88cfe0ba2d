// The fixtures' README is the only place that says what each hand-made
// design file holds; a file added, renamed or removed without it leaves a
// reader looking for a file that is not there or at one nobody explained.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "support/working_directory.h"

namespace lumepath {
namespace {

TEST(DesignFilesReadme, NamesExactlyTheFilesBesideIt) {
    const std::filesystem::path folder =
        std::filesystem::path{LUMEPATH_TEST_DATA_DIR} / "design_files";
    std::set<std::string> present;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename() != "README.md") {
            present.insert(entry.path().filename().string());
        }
    }
    // The table's rows read "| name | what it holds |".
    std::set<std::string> named;
    std::istringstream readme{testing::readFileBytes(folder / "README.md")};
    for (std::string line; std::getline(readme, line);) {
        const std::size_t nameEnd = line.find(" |", 2);
        if (line.starts_with("| ") && nameEnd != std::string::npos) {
            const std::string name = line.substr(2, nameEnd - 2);
            if (name != "file") {
                named.insert(name);
            }
        }
    }
    EXPECT_EQ(named, present);
}

}  // namespace
}  // namespace lumepath
