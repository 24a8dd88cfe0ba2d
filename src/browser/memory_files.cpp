// Paths are taken as the C library hands them over: "." and ".." are
// resolved as written, from the working folder's own path, and there are no
// symbolic links to follow. Errors are those a desktop file system gives
// for the same call, which the program's files floor tells apart.
#include "browser/memory_files.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace lumepath {
namespace {

// Descriptors below this number never belong to the table of open files: slot 0 of files.open is
// descriptor 3, slot 4 is descriptor 7. openPath adds this number and openFileOf takes it away, so
// both must use the same one.
constexpr int firstFileDescriptor = 3;
constexpr blksize_t blockBytes = 4096;

// Numbers come from a counter that only goes up, so an inode number is not given out again after
// its node has gone. The node starts with one link, which stands for the folder entry the caller
// is about to add; until then only the returned pointer keeps it alive.
MemoryNodePointer makeNode(MemoryFiles& files, mode_t mode) {
    auto node = std::make_shared<MemoryNode>();
    node->inode = files.nextInode++;
    node->mode = mode;
    node->modifiedMs = memoryFilesNowMs();
    node->links = 1;
    return node;
}

bool isFolder(const MemoryNode& node) {
    return S_ISDIR(node.mode);
}

// The parts of the path from the root, with "." and ".." taken away as
// written, before any folder is looked at.
std::vector<std::string> partsFromRoot(const MemoryFiles& files, std::string_view path) {
    // With /docs/old as the working folder, "../new//x" first gives docs and old, then ".." takes
    // old away, and new and x follow: docs, new, x. A ".." at the root has nothing to take away
    // and is passed over.
    std::vector<std::string> parts;
    const auto addParts = [&parts](std::string_view text) {
        while (!text.empty()) {
            const std::size_t slash = text.find('/');
            const std::string_view part = text.substr(0, slash);
            text = slash == std::string_view::npos ? std::string_view{} : text.substr(slash + 1);
            // Leading, doubled and trailing slashes leave empty parts, which count for nothing.
            if (part.empty() || part == ".") {
                continue;
            }
            if (part == "..") {
                if (!parts.empty()) {
                    parts.pop_back();
                }
                continue;
            }
            parts.emplace_back(part);
        }
    };
    if (!path.starts_with('/')) {
        // A relative path is the working folder's parts followed by its own, so a leading ".." can
        // climb out of the working folder. The parts are copied into strings, as the text they are
        // cut from here is a temporary.
        addParts(pathOfFolder(files, files.workingFolder));
    }
    addParts(path);
    return parts;
}

// The match is exact, upper and lower case included. The pointer leads into the folder's entry
// vector, so it must be looked up again after an entry is added or dropped.
MemoryEntry* entryNamed(MemoryNode& folder, std::string_view name) {
    const auto found =
        std::find_if(folder.entries.begin(), folder.entries.end(),
                     [name](const MemoryEntry& entry) { return entry.name == name; });
    return found == folder.entries.end() ? nullptr : &*found;
}

// Follows the first count parts down from the root; a count of 0 gives the root itself. Each node
// is checked for being a folder just before it is searched, so the last one reached may be a file
// and callers that need a folder must check it. found is set only on success.
int walk(const MemoryFiles& files, const std::vector<std::string>& parts, std::size_t count,
         MemoryNodePointer& found) {
    MemoryNodePointer node = files.root;
    for (std::size_t index = 0; index < count; ++index) {
        if (!isFolder(*node)) {
            return -ENOTDIR;
        }
        const MemoryEntry* entry = entryNamed(*node, parts[index]);
        if (entry == nullptr) {
            return -ENOENT;
        }
        node = entry->node;
    }
    found = node;
    return 0;
}

// The folder that is to hold the path's last part, and that part; the root
// itself has no last part and comes back as EEXIST, as it always exists.
int findPlace(const MemoryFiles& files, std::string_view path, MemoryNodePointer& folder,
              std::string& name) {
    // Without this check an empty path would pass for the working folder, as it adds no parts of
    // its own.
    if (path.empty()) {
        return -ENOENT;
    }
    const std::vector<std::string> parts = partsFromRoot(files, path);
    if (parts.empty()) {
        return -EEXIST;
    }
    // Stops one part short, so the last part need not exist; that lets the same search serve for
    // creating and for removing.
    const int walked = walk(files, parts, parts.size() - 1, folder);
    if (walked != 0) {
        return walked;
    }
    if (!isFolder(*folder)) {
        return -ENOTDIR;
    }
    name = parts.back();
    return 0;
}

// The entry a path names in its folder; the root, which is no folder's
// entry, gives rootError.
int findEntry(const MemoryFiles& files, std::string_view path, int rootError,
              MemoryNodePointer& folder, std::string& name, MemoryEntry*& entry) {
    const int found = findPlace(files, path, folder, name);
    if (found != 0) {
        // findPlace gives EEXIST only for the root, so it can be swapped here for the error that
        // suits the caller: EBUSY when removing a folder, EISDIR when removing a file.
        return found == -EEXIST ? rootError : found;
    }
    entry = entryNamed(*folder, name);
    return entry == nullptr ? -ENOENT : 0;
}

void touch(MemoryNode& node) {
    node.modifiedMs = memoryFilesNowMs();
}

void addEntry(MemoryNode& folder, std::string name, const MemoryNodePointer& node) {
    folder.entries.push_back({std::move(name), node});
    touch(folder);
}

// Dropping the entry gives up the folder's hold on the node, but an open descriptor keeps the node
// and its bytes alive. name must not point into the entry's own text, which changes while the
// vector closes up; the callers pass strings of their own.
void dropEntry(MemoryNode& folder, std::string_view name) {
    std::erase_if(folder.entries, [name](const MemoryEntry& entry) { return entry.name == name; });
    touch(folder);
}

bool mayRead(int flags) {
    // The access mode is a value under a mask and not a set of separate bits, so it is compared as
    // a whole. A file opened with O_RDWR passes both this test and mayWrite.
    return (flags & O_ACCMODE) != O_WRONLY;
}

bool mayWrite(int flags) {
    return (flags & O_ACCMODE) != O_RDONLY;
}

}  // namespace

MemoryFiles makeMemoryFiles() {
    MemoryFiles files;
    // The root is reached through a shared pointer, so the parent pointers of its subfolders stay
    // good when the MemoryFiles value is moved to the caller.
    files.root = makeNode(files, S_IFDIR | 0777);
    files.workingFolder = files.root;
    static_cast<void>(makeFolder(files, "/tmp", 0777));
    return files;
}

std::int64_t memoryFilesNowMs() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // The seconds are widened before they are multiplied, so the product is worked out in 64 bits.
    // 2 s and 345,678,901 ns give 2345; the rest of the millisecond is cut off.
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

int findNode(const MemoryFiles& files, std::string_view path, MemoryNodePointer& found) {
    if (path.empty()) {
        return -ENOENT;
    }
    const std::vector<std::string> parts = partsFromRoot(files, path);
    return walk(files, parts, parts.size(), found);
}

// Finds or creates the node, checks the flags against its kind, and only then truncates and takes
// a slot, so a refused open neither empties a file nor uses up a descriptor. Two opens of one path
// share the node and its bytes, but each has its own slot and so its own position.
int openPath(MemoryFiles& files, std::string_view path, int flags, mode_t mode) {
    MemoryNodePointer node;
    int found = findNode(files, path, node);
    if (found == -ENOENT && (flags & O_CREAT) != 0) {
        MemoryNodePointer folder;
        std::string name;
        // ENOENT may also mean that a folder on the way is missing. findPlace walks to the holding
        // folder again and fails in that case, so only the last part is ever created.
        found = findPlace(files, path, folder, name);
        if (found != 0) {
            return found;
        }
        node = makeNode(files, S_IFREG | (mode & 07777));
        addEntry(*folder, std::move(name), node);
    } else if (found != 0) {
        return found;
    } else if ((flags & O_CREAT) != 0 && (flags & O_EXCL) != 0) {
        return -EEXIST;
    }
    if (isFolder(*node) && mayWrite(flags)) {
        return -EISDIR;  // an unnamed file (O_TMPFILE) among them: there are none here
    }
    if (!isFolder(*node) && (flags & O_DIRECTORY) != 0) {
        return -ENOTDIR;
    }
    // O_TRUNC has no effect on a descriptor opened for reading only.
    if (!isFolder(*node) && (flags & O_TRUNC) != 0 && mayWrite(flags)) {
        node->bytes.clear();
        touch(*node);
    }
    // The lowest descriptor free, as POSIX gives them.
    std::size_t slot = 0;
    while (slot < files.open.size() && files.open[slot].node) {
        ++slot;
    }
    if (slot == files.open.size()) {
        files.open.emplace_back();
    }
    files.open[slot] = OpenMemoryFile{node, flags, 0, {}, false};
    return static_cast<int>(slot) + firstFileDescriptor;
}

// The slot is emptied and kept, as removing it would shift the descriptors behind it. Letting go
// of the node frees a file whose last name has already been removed.
int closeDescriptor(MemoryFiles& files, int descriptor) {
    OpenMemoryFile* file = openFileOf(files, descriptor);
    if (file == nullptr) {
        return -EBADF;
    }
    *file = {};
    return 0;
}

OpenMemoryFile* openFileOf(MemoryFiles& files, int descriptor) {
    // A descriptor below 3 turns into a huge slot number here; the comparison in the return
    // statement rejects it before the table is indexed.
    const auto slot = static_cast<std::size_t>(descriptor - firstFileDescriptor);
    return descriptor >= firstFileDescriptor && slot < files.open.size() && files.open[slot].node
               ? &files.open[slot]
               : nullptr;
}

std::int64_t readDescriptor(MemoryFiles& files, int descriptor, char* buffer, std::size_t size,
                            std::int64_t offset) {
    OpenMemoryFile* file = openFileOf(files, descriptor);
    if (file == nullptr || !mayRead(file->flags)) {
        return -EBADF;
    }
    if (isFolder(*file->node)) {
        return -EISDIR;
    }
    const std::string& bytes = file->node->bytes;
    // An offset of 0 or more reads at that place and leaves the descriptor's own position alone; a
    // negative one reads from that position and moves it on.
    const std::int64_t from = offset >= 0 ? offset : file->offset;
    const auto length = static_cast<std::int64_t>(bytes.size());
    // At or past the end the count is 0, which is how the end of the file is reported. With 10
    // bytes, a read of 8 from position 6 gives 4.
    const std::int64_t count =
        from >= length ? 0 : std::min(static_cast<std::int64_t>(size), length - from);
    std::copy_n(bytes.data() + std::min(from, length), count, buffer);
    if (offset < 0) {
        file->offset = from + count;
    }
    return count;
}

std::int64_t writeDescriptor(MemoryFiles& files, int descriptor, std::string_view bytes) {
    OpenMemoryFile* file = openFileOf(files, descriptor);
    if (file == nullptr || !mayWrite(file->flags)) {
        return -EBADF;
    }
    std::string& contents = file->node->bytes;
    // With O_APPEND the end is looked up at each write, so bytes added through another descriptor
    // are not overwritten. openPath refuses to open a folder for writing, so the node here is a
    // file.
    const auto from = static_cast<std::size_t>(
        (file->flags & O_APPEND) != 0 ? static_cast<std::int64_t>(contents.size()) : file->offset);
    // A position past the end leaves a gap that reads as zeros: 3 bytes written at 10 into a
    // 4-byte file make it 13 bytes long, with zeros from 4 to 9.
    if (contents.size() < from + bytes.size()) {
        contents.resize(from + bytes.size(), '\0');
    }
    std::copy(bytes.begin(), bytes.end(), contents.begin() + static_cast<std::ptrdiff_t>(from));
    file->offset = static_cast<std::int64_t>(from + bytes.size());
    touch(*file->node);
    return static_cast<std::int64_t>(bytes.size());
}

std::int64_t seekDescriptor(MemoryFiles& files, int descriptor, std::int64_t offset, int whence) {
    OpenMemoryFile* file = openFileOf(files, descriptor);
    if (file == nullptr) {
        return -EBADF;
    }
    std::int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = file->offset;
    } else if (whence == SEEK_END) {
        base = static_cast<std::int64_t>(file->node->bytes.size());
    } else if (whence != SEEK_SET) {
        return -EINVAL;
    }
    // Only a place before the start is refused. Going past the end is allowed and does not
    // lengthen the file; a later write there does.
    if (base + offset < 0) {
        return -EINVAL;
    }
    file->offset = base + offset;
    return file->offset;
}

int truncateDescriptor(MemoryFiles& files, int descriptor, std::int64_t length) {
    OpenMemoryFile* file = openFileOf(files, descriptor);
    if (file == nullptr) {
        return -EBADF;
    }
    if (!mayWrite(file->flags) || isFolder(*file->node) || length < 0) {
        return -EINVAL;
    }
    // Shortens the file or lengthens it with zeros. The positions of open descriptors stay where
    // they were, even if they now lie past the end.
    file->node->bytes.resize(static_cast<std::size_t>(length), '\0');
    touch(*file->node);
    return 0;
}

// Replaces the whole content, creating the file if need be, and returns its node or null. The
// holding folder must exist. The old bytes are gone as soon as the open succeeds. Empty bytes are
// a success too, with a node for an empty file.
MemoryNodePointer writeWholeMemoryFile(MemoryFiles& files, std::string_view path,
                                       std::string_view bytes) {
    const int descriptor = openPath(files, path, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (descriptor < 0) {
        return nullptr;
    }
    // Held here because closing the descriptor gives up its own hold on the node; the caller gets
    // a pointer that stays good after the close.
    MemoryNodePointer file = openFileOf(files, descriptor)->node;
    const bool written =
        writeDescriptor(files, descriptor, bytes) == static_cast<std::int64_t>(bytes.size());
    static_cast<void>(closeDescriptor(files, descriptor));
    return written ? file : nullptr;
}

void describeNode(const MemoryNode& node, struct stat& status) {
    status = {};
    status.st_dev = 1;
    status.st_ino = node.inode;
    status.st_mode = node.mode;
    status.st_nlink = node.links;
    status.st_size = isFolder(node) ? blockBytes : static_cast<off_t>(node.bytes.size());
    status.st_blksize = blockBytes;
    status.st_blocks = (status.st_size + blockBytes - 1) / blockBytes;
    // The milliseconds are split into seconds and nanoseconds: 1500 ms become 1 s and 500,000,000
    // ns. One time is kept per node, so all three stamps show the last change.
    const timespec modified{static_cast<time_t>(node.modifiedMs / 1000),
                            static_cast<long>(node.modifiedMs % 1000) * 1'000'000};
    status.st_atim = modified;
    status.st_mtim = modified;
    status.st_ctim = modified;
}

int makeFolder(MemoryFiles& files, std::string_view path, mode_t mode) {
    MemoryNodePointer folder;
    std::string name;
    const int found = findPlace(files, path, folder, name);
    if (found != 0) {
        return found;
    }
    if (entryNamed(*folder, name) != nullptr) {
        return -EEXIST;
    }
    const MemoryNodePointer made = makeNode(files, S_IFDIR | (mode & 07777));
    // A plain pointer, as the parent already holds the child through its entry and two shared
    // pointers would keep each other alive. It has to be cleared or reset whenever the folder
    // leaves its place.
    made->parent = folder.get();
    addEntry(*folder, std::move(name), made);
    return 0;
}

int makeFolderTree(MemoryFiles& files, std::string_view path) {
    // The parts come from the root, whatever the working folder.
    std::string partial = "/";
    for (const std::string& part : partsFromRoot(files, path)) {
        partial += part;
        const int made = makeFolder(files, partial, 0777);
        // A part that exists already is accepted, even if it is a file: the next round then fails
        // with ENOTDIR, and the check after the loop catches a file in the last place. Folders
        // made before a failure stay.
        if (made != 0 && made != -EEXIST) {
            return made;
        }
        partial += '/';
    }
    MemoryNodePointer node;
    const int found = findNode(files, path, node);
    return found != 0 ? found : isFolder(*node) ? 0 : -ENOTDIR;
}

int changeFolder(MemoryFiles& files, std::string_view path) {
    MemoryNodePointer node;
    const int found = findNode(files, path, node);
    if (found != 0) {
        return found;
    }
    if (!isFolder(*node)) {
        return -ENOTDIR;
    }
    files.workingFolder = node;
    return 0;
}

int removeFolder(MemoryFiles& files, std::string_view path) {
    MemoryNodePointer folder;
    std::string name;
    MemoryEntry* entry = nullptr;
    const int found = findEntry(files, path, -EBUSY, folder, name, entry);
    if (found != 0) {
        return found;
    }
    if (!isFolder(*entry->node)) {
        return -ENOTDIR;
    }
    if (!entry->node->entries.empty()) {
        return -ENOTEMPTY;
    }
    // The working folder must stay in the tree, as relative paths are resolved through the path
    // that pathOfFolder works out for it.
    if (entry->node == files.workingFolder) {
        return -EBUSY;
    }
    // An open descriptor may keep the removed folder alive longer than its parent, so the plain
    // pointer is cleared. This comes before dropEntry, after which entry no longer points at this
    // folder.
    entry->node->parent = nullptr;
    dropEntry(*folder, name);
    return 0;
}

int removeFile(MemoryFiles& files, std::string_view path) {
    MemoryNodePointer folder;
    std::string name;
    MemoryEntry* entry = nullptr;
    const int found = findEntry(files, path, -EISDIR, folder, name, entry);
    if (found != 0) {
        return found;
    }
    if (isFolder(*entry->node)) {
        return -EISDIR;
    }
    // The count goes down by one name only; other names made by linkPath still lead to the same
    // node and bytes.
    --entry->node->links;
    dropEntry(*folder, name);
    return 0;
}

// Every check comes before the first change, so a refused rename leaves the tree as it was. An
// existing target is replaced if it is of the same kind and, for a folder, empty. The root can be
// neither moved nor replaced and gives EBUSY.
int renamePath(MemoryFiles& files, std::string_view from, std::string_view to) {
    MemoryNodePointer fromFolder;
    MemoryNodePointer toFolder;
    std::string fromName;
    std::string toName;
    int found = findPlace(files, from, fromFolder, fromName);
    if (found == 0) {
        found = findPlace(files, to, toFolder, toName);
    }
    if (found != 0) {
        return found == -EEXIST ? -EBUSY : found;
    }
    const MemoryEntry* moving = entryNamed(*fromFolder, fromName);
    if (moving == nullptr) {
        return -ENOENT;
    }
    // This copy keeps the node alive between leaving the old folder and entering the new one;
    // moving itself is of no use once the entry is dropped.
    const MemoryNodePointer node = moving->node;
    MemoryEntry* replaced = entryNamed(*toFolder, toName);
    if (replaced != nullptr && replaced->node == node) {
        return 0;  // two names of one file: nothing changes
    }
    if (isFolder(*node)) {
        // A folder cannot go inside itself.
        for (const MemoryNode* up = toFolder.get(); up != nullptr; up = up->parent) {
            // The climb starts at the target folder itself: moving /a to /a/b/c goes from b up to
            // a and stops there. Let through, the move would cut the folder off from the root in a
            // loop of its own.
            if (up == node.get()) {
                return -EINVAL;
            }
        }
    }
    if (replaced != nullptr) {
        if (isFolder(*replaced->node) != isFolder(*node)) {
            return isFolder(*node) ? -ENOTDIR : -EISDIR;
        }
        if (isFolder(*replaced->node) && !replaced->node->entries.empty()) {
            return -ENOTEMPTY;
        }
    }
    dropEntry(*fromFolder, fromName);
    replaced = entryNamed(*toFolder, toName);  // the vector may have moved
    if (replaced != nullptr) {
        if (isFolder(*replaced->node)) {
            replaced->node->parent = nullptr;  // out of the tree, though still open perhaps
        } else {
            --replaced->node->links;
        }
        // The existing entry takes over the moved node, so the name keeps its place in the
        // folder's order, and the old node lives on only through other names or open descriptors.
        replaced->node = node;
        touch(*toFolder);
    } else {
        addEntry(*toFolder, toName, node);
    }
    if (isFolder(*node)) {
        node->parent = toFolder.get();
    }
    return 0;
}

int linkPath(MemoryFiles& files, std::string_view existing, std::string_view newName) {
    MemoryNodePointer node;
    const int found = findNode(files, existing, node);
    if (found != 0) {
        return found;
    }
    // A folder has a single parent pointer, so a second name for it elsewhere could not be
    // followed back to the root.
    if (isFolder(*node)) {
        return -EPERM;
    }
    MemoryNodePointer folder;
    std::string name;
    const int placed = findPlace(files, newName, folder, name);
    if (placed != 0) {
        return placed;
    }
    if (entryNamed(*folder, name) != nullptr) {
        return -EEXIST;
    }
    ++node->links;
    addEntry(*folder, std::move(name), node);
    return 0;
}

// Climbs from the folder to the root and puts each name in front of those found so far: for
// /docs/old first "/old", then "/docs/old". A node does not know its own name, so the parent's
// entries are searched for the node itself. A folder no longer joined to the root gives an empty
// text, while the root gives "/".
std::string pathOfFolder(const MemoryFiles& files, const MemoryNodePointer& folder) {
    std::string path;
    const MemoryNode* node = folder.get();
    while (node != files.root.get()) {
        const MemoryNode* parent = node == nullptr ? nullptr : node->parent;
        if (parent == nullptr) {
            return {};
        }
        const auto entry =
            std::find_if(parent->entries.begin(), parent->entries.end(),
                         [node](const MemoryEntry& each) { return each.node.get() == node; });
        if (entry == parent->entries.end()) {
            return {};
        }
        path.insert(0, "/" + entry->name);
        node = parent;
    }
    return path.empty() ? "/" : path;
}

// The first two places are made up here, as folders do not store "." and ".."; index 2 is
// entries[0]. The index must be below entries.size() + 2. Names come from the list passed in, not
// from the folder's own entries.
MemoryListedEntry listedEntry(const MemoryNode& folder, const std::vector<MemoryEntry>& entries,
                              std::size_t index) {
    if (index == 0) {
        return {".", folder.inode, true};
    }
    if (index == 1) {
        // The root has no folder above it, so its ".." is the root again.
        return {"..", folder.parent != nullptr ? folder.parent->inode : folder.inode, true};
    }
    const MemoryEntry& entry = entries[index - 2];
    return {entry.name, entry.node->inode, isFolder(*entry.node)};
}

}  // namespace lumepath
