// The current directory: one pass of readdir for a listing that may hold
// thousands of entries, statvfs for the free space.
#include "folder/posix_folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>

#include "core/program_failure.h"
#include "files/design_reader.h"
#include "folder/leftover_saves.h"

namespace lumepath {
namespace {

bool isHidden(std::string_view name) {
    return name.starts_with('.') && name != "." && name != "..";
}

struct DirectoryCloser {
    void operator()(DIR* directory) const { closedir(directory); }
};

EntryKind kindOf(const dirent& entry) {
    if (entry.d_type == DT_DIR) {
        return EntryKind::Directory;
    }
    // A link to a directory is listed as a directory, since it can be used as
    // one; file systems that give no type are asked through stat.
    if (entry.d_type == DT_LNK || entry.d_type == DT_UNKNOWN) {
        struct stat status {};
        if (stat(entry.d_name, &status) == 0 && S_ISDIR(status.st_mode)) {
            return EntryKind::Directory;
        }
    }
    return EntryKind::File;
}

}  // namespace

// Empty when the system cannot name the directory (it was removed while the
// program stood in it); the path row is then left empty.
std::string PosixFolder::path() const {
    const std::unique_ptr<char, decltype(&std::free)> path{getcwd(nullptr, 0), &std::free};
    return path ? std::string{path.get()} : std::string{};
}

// The directory is closed again before anything is drawn. A save killed at
// the wrong instant leaves a hidden file; each listing tidies up after such
// saves.
std::vector<FolderEntry> PosixFolder::entries() {
    std::vector<FolderEntry> visible;  // in the order the directory yields them
    std::vector<std::string> leftoverSaves;
    {
        const std::unique_ptr<DIR, DirectoryCloser> directory{opendir(".")};
        if (!directory) {
            return visible;
        }
        while (const dirent* entry = readdir(directory.get())) {
            if (!isHidden(entry->d_name)) {
                visible.push_back({entry->d_name, kindOf(*entry)});
            } else if (isLeftoverSaveName(entry->d_name)) {
                leftoverSaves.emplace_back(entry->d_name);
            }
        }
    }
    removeLeftoverSaves(".", leftoverSaves, static_cast<long long>(std::time(nullptr)));
    return visible;
}

std::int64_t PosixFolder::freeBytes() const {
    struct statvfs fileSystem {};
    if (statvfs(".", &fileSystem) != 0) {
        throw ProgramFailure(FailureReason::FileSystemUnknown,
                             "the free space of the folder cannot be found", errno);
    }
    const auto blocks = static_cast<unsigned long long>(fileSystem.f_bavail);
    const auto blockSize = static_cast<unsigned long long>(fileSystem.f_frsize);
    constexpr auto largest =
        static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max());
    if (blockSize != 0 && blocks > largest / blockSize) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return static_cast<std::int64_t>(blocks * blockSize);
}

void PosixFolder::readDesign(const std::string& name, Design& design) const {
    readDesignFile(name, design);
}

WriteOutcome PosixFolder::replaceFile(const std::string& name, std::string_view bytes) {
    return lumepath::replaceFile(name, bytes);
}

}  // namespace lumepath
