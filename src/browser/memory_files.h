// The page's files: a small tree of folders and files in the program's own
// memory, with the open descriptors on it. The system calls of the browser
// build (system_calls.cpp) and the page's own calls (page_folder.cpp) both
// work on it. Every operation returns 0 or a count on success and a negative
// errno on failure, as the system calls hand them on.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumepath {

struct MemoryNode;
using MemoryNodePointer = std::shared_ptr<MemoryNode>;

// A folder keeps its entries in the order they were made, and a name that a
// rename or a save replaces keeps its place, so that the file list stays in
// the order the designs came.
struct MemoryEntry {
    std::string name;
    MemoryNodePointer node;
};

struct MemoryNode {
    std::uint64_t inode = 0;
    mode_t mode = 0;  // the type bits and the permissions
    std::int64_t modifiedMs = 0;
    nlink_t links = 0;                 // the names a file has; a folder counts 1
    std::string bytes;                 // a file's contents
    std::vector<MemoryEntry> entries;  // a folder's
    // A folder's, for its path; null once the folder is out of the tree.
    MemoryNode* parent = nullptr;
};

// An open file or folder. A file whose last name is removed lives on for as
// long as a descriptor holds it.
struct OpenMemoryFile {
    MemoryNodePointer node;  // null for a descriptor not in use
    int flags = 0;
    std::int64_t offset = 0;
    // A folder's entries as they were at the first read of them.
    std::vector<MemoryEntry> listing;
    bool listed = false;
};

struct MemoryFiles {
    MemoryNodePointer root;
    MemoryNodePointer workingFolder;
    std::vector<OpenMemoryFile> open;  // from descriptor 3 on
    std::uint64_t nextInode = 1;
};

// The root with /tmp, working in the root; descriptors from 3 on are files.
MemoryFiles makeMemoryFiles();

// The clock the files' times come from, in milliseconds since the epoch.
std::int64_t memoryFilesNowMs();

// The node a path names, or a negative errno. A path is taken relative to
// the working folder unless it begins with a slash; empty parts are skipped.
int findNode(const MemoryFiles& files, std::string_view path, MemoryNodePointer& found);

// Opens (and with O_CREAT makes) a file or a folder; gives the descriptor.
int openPath(MemoryFiles& files, std::string_view path, int flags, mode_t mode);
int closeDescriptor(MemoryFiles& files, int descriptor);
OpenMemoryFile* openFileOf(MemoryFiles& files, int descriptor);

// Reads at the descriptor's offset (or at offset, when it is 0 or more) and
// moves the offset on only in the first case.
std::int64_t readDescriptor(MemoryFiles& files, int descriptor, char* buffer, std::size_t size,
                            std::int64_t offset = -1);
std::int64_t writeDescriptor(MemoryFiles& files, int descriptor, std::string_view bytes);
std::int64_t seekDescriptor(MemoryFiles& files, int descriptor, std::int64_t offset, int whence);
int truncateDescriptor(MemoryFiles& files, int descriptor, std::int64_t length);

// Creates or replaces a file with the bytes, at once; the file written, or
// null when the path names none that can be.
MemoryNodePointer writeWholeMemoryFile(MemoryFiles& files, std::string_view path,
                                       std::string_view bytes);

// The status of a node as stat gives it.
void describeNode(const MemoryNode& node, struct stat& status);

int makeFolder(MemoryFiles& files, std::string_view path, mode_t mode);
// Every folder on the way is made where it is missing.
int makeFolderTree(MemoryFiles& files, std::string_view path);
int changeFolder(MemoryFiles& files, std::string_view path);
int removeFolder(MemoryFiles& files, std::string_view path);
int removeFile(MemoryFiles& files, std::string_view path);
int renamePath(MemoryFiles& files, std::string_view from, std::string_view to);
int linkPath(MemoryFiles& files, std::string_view existing, std::string_view newName);
// The absolute path of a folder still in the tree, or empty.
std::string pathOfFolder(const MemoryFiles& files, const MemoryNodePointer& folder);

// A listing's entry at index: "." and ".." come first, then the entries.
struct MemoryListedEntry {
    std::string_view name;
    std::uint64_t inode = 0;
    bool directory = false;
};
MemoryListedEntry listedEntry(const MemoryNode& folder, const std::vector<MemoryEntry>& entries,
                              std::size_t index);

}  // namespace lumepath
