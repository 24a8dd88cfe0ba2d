// Only regular files with exactly a save's name and age are removed: a folder
// of designs may hold anything else, a user's own hidden files among them.
#include "files/leftover_saves.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace lumepath {
namespace {

struct DirectoryCloser {
    void operator()(DIR* directory) const { closedir(directory); }
};

}  // namespace

bool isLeftoverSaveName(std::string_view name) {
    if (!name.starts_with(leftoverSavePrefix)) {
        return false;
    }
    const std::string_view random = name.substr(leftoverSavePrefix.size());
    return random.size() == leftoverSaveRandomLength &&
           random.find_first_not_of(leftoverSaveAlphabet) == std::string_view::npos;
}

void removeLeftoverSaves(const std::string& directory, long long nowSeconds) {
    const std::unique_ptr<DIR, DirectoryCloser> listing{opendir(directory.c_str())};
    if (!listing) {
        return;
    }
    // Names are gathered first: removing entries while reading the directory
    // may make readdir skip or repeat some.
    std::vector<std::string> candidates;
    while (const dirent* entry = readdir(listing.get())) {
        if (isLeftoverSaveName(entry->d_name)) {
            candidates.emplace_back(entry->d_name);
        }
    }
    const int directoryFd = dirfd(listing.get());
    for (const std::string& name : candidates) {
        struct stat status {};
        if (fstatat(directoryFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) &&
            nowSeconds - static_cast<long long>(status.st_mtime) > leftoverSaveAgeSeconds) {
            unlinkat(directoryFd, name.c_str(), 0);
        }
    }
}

}  // namespace lumepath
