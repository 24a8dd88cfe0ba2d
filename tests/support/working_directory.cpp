// Temporary working directories and whole-file reads and writes for tests.
#include "support/working_directory.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace lumepath::testing {

namespace fs = std::filesystem;

TemporaryWorkingDirectory::TemporaryWorkingDirectory() : previous_{fs::current_path()} {
    fs::current_path(directory_.path());
}

// The directory itself goes with its member, once the process has left it.
TemporaryWorkingDirectory::~TemporaryWorkingDirectory() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
}

void writeFileBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out{path, std::ios::binary};
    out << bytes;
    if (!out) {
        throw std::runtime_error{"cannot write " + path.string()};
    }
}

std::string readFileBytes(const fs::path& path) {
    std::ifstream in{path, std::ios::binary};
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string designFixturePath(const std::string& name) {
    return std::string(LUMEPATH_TEST_DATA_DIR) + "/design_files/" + name;
}

}  // namespace lumepath::testing
