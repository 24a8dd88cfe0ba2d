// Only regular files with exactly a save's name and age are removed: a folder
// of designs may hold anything else, a user's own hidden files among them.
#include "folder/leftover_saves.h"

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
    std::vector<std::string> names;
    {
        const std::unique_ptr<DIR, DirectoryCloser> listing{opendir(directory.c_str())};
        if (!listing) {
            return;
        }
        // Names are gathered first: removing entries while reading the
        // directory may make readdir skip or repeat some.
        while (const dirent* entry = readdir(listing.get())) {
            if (isLeftoverSaveName(entry->d_name)) {
                names.emplace_back(entry->d_name);
            }
        }
    }
    removeLeftoverSaves(directory, names, nowSeconds);
}

void removeLeftoverSaves(const std::string& directory, const std::vector<std::string>& names,
                         long long nowSeconds) {
    for (const std::string& name : names) {
        if (!isLeftoverSaveName(name)) {
            continue;
        }
        const std::string path = directory + "/" + name;
        struct stat status {};
        if (lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
            nowSeconds - static_cast<long long>(status.st_mtime) > leftoverSaveAgeSeconds) {
            unlink(path.c_str());
        }
    }
}

}  // namespace lumepath
