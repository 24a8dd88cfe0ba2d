// The page's side of these calls is page/folder_store.mjs, reached through
// Module.page.folder. A text or a file's bytes come over in two calls: its
// size first, so that the program makes room, then its bytes into that room.
#include "browser/page_folder.h"

#include <emscripten.h>

#include <algorithm>
#include <string>

#include "core/program_failure.h"
#include "files/design_reader.h"

namespace lumepath {
namespace {

enum class PageText { Path = 0, Names = 1 };

// The text's size in bytes when out is null, else its bytes copied to out.
EM_JS(int, pageFolderText, (int which, char* out), {
    const folder = Module.page.folder;
    const text = new TextEncoder().encode(which == 0 ? folder.path : folder.names().join('/'));
    if (out) {
        HEAPU8.set(text, out);
    }
    return text.length;
});

// The file's size in bytes when out is null, else its bytes copied to out;
// -1 when the folder holds no file of that name.
EM_JS(int, pageFolderFile, (const char* name, int nameSize, char* out), {
    const bytes =
        Module.page.folder.read(new TextDecoder().decode(HEAPU8.subarray(name, name + nameSize)));
    if (!bytes) {
        return -1;
    }
    if (out) {
        HEAPU8.set(bytes, out);
    }
    return bytes.length;
});

EM_JS(bool, pageFolderReplace, (const char* name, int nameSize, const char* bytes, int size), {
    return Module.page.folder.replace(
        new TextDecoder().decode(HEAPU8.subarray(name, name + nameSize)),
        HEAPU8.slice(bytes, bytes + size));
});

std::string pageText(PageText which) {
    std::string text(static_cast<std::size_t>(pageFolderText(static_cast<int>(which), nullptr)),
                     '\0');
    pageFolderText(static_cast<int>(which), text.data());
    return text;
}

// The folder is flat: a name with a slash (a path) is none of its files.
bool isFlatName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos;
}

}  // namespace

std::string PageFolder::path() const {
    return pageText(PageText::Path);
}

std::vector<FolderEntry> PageFolder::entries() {
    std::vector<FolderEntry> entries = {{".", EntryKind::Directory}, {"..", EntryKind::Directory}};
    const std::string names = pageText(PageText::Names);
    for (std::size_t start = 0; start < names.size();) {
        const std::size_t end = std::min(names.find('/', start), names.size());
        std::string name = names.substr(start, end - start);
        if (!name.starts_with('.')) {
            entries.push_back({std::move(name), EntryKind::File});
        }
        start = end + 1;
    }
    return entries;
}

std::int64_t PageFolder::freeBytes() const {
    // Half of a million blocks of 4 KB, as the page has always shown.
    return std::int64_t{500'000} * 4096;
}

void PageFolder::readDesign(const std::string& name, Design& design) const {
    if (name == "." || name == "..") {
        throw ProgramFailure(FailureReason::Directory, "a folder, not a file");
    }
    const int nameSize = static_cast<int>(name.size());
    const int size = isFlatName(name) ? pageFolderFile(name.data(), nameSize, nullptr) : -1;
    if (size < 0) {
        throw ProgramFailure(FailureReason::FileMissing, "no such file");
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    pageFolderFile(name.data(), nameSize, bytes.data());
    readDesignText(bytes, design);
}

WriteOutcome PageFolder::replaceFile(const std::string& name, std::string_view bytes) {
    if (!isFlatName(name) || name == "." || name == "..") {
        return WriteOutcome::Failed;
    }
    return pageFolderReplace(name.data(), static_cast<int>(name.size()), bytes.data(),
                             static_cast<int>(bytes.size()))
               ? WriteOutcome::Written
               : WriteOutcome::Failed;
}

}  // namespace lumepath
