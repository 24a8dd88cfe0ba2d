// The C library's system calls, answered inside the program from the page's
// files in memory. A call defined here is one the JS glue need not carry, so
// the page loads without emscripten's JS file system; what the program writes
// to standard output and standard error goes to the browser's console, a line
// at a time.
#include <dirent.h>
#include <emscripten.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <syscall_arch.h>
#include <unistd.h>
#include <wasi/api.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string>

#include "browser/memory_files.h"
#include "browser/page_files.h"

namespace {

using lumepath::MemoryFiles;
using lumepath::MemoryNodePointer;
using lumepath::OpenMemoryFile;
using lumepath::pageFiles;

// The page learns of a save once it has synced: between two keys it puts
// what changed into the browser's storage, never inside the save itself.
EM_JS(void, pageFolderWritten, (), {
    if (Module.page) {
        Module.page.folderWritten();
    }
});

EM_JS(void, pageConsoleLine, (int toError, const char* text),
      { (toError ? console.warn : console.log)(UTF8ToString(text)); });

constexpr int standardStreams = 3;

// Descriptors 0, 1 and 2 are consoles and never entries of the open file table, whose descriptors
// begin at 3. Negative values such as AT_FDCWD are not consoles either.
bool isConsole(long descriptor) {
    return descriptor >= 0 && descriptor < standardStreams;
}

const char* textAt(long address) {
    return reinterpret_cast<const char*>(address);
}

// What standard output and standard error hold of a line not yet ended.
std::array<std::string, standardStreams> consoleLines;

// Gathers bytes into the descriptor's held line and sends it off at each newline, without the
// newline. Writing "ab\ncd" shows "ab" and holds "cd"; a later "e\n" shows "cde". Text with no
// newline after it stays held. The descriptor indexes consoleLines directly, so callers must check
// isConsole first.
void writeToConsole(int descriptor, std::string_view bytes) {
    std::string& line = consoleLines[static_cast<std::size_t>(descriptor)];
    for (const char byte : bytes) {
        if (byte != '\n') {
            line += byte;
            continue;
        }
        pageConsoleLine(descriptor == STDERR_FILENO ? 1 : 0, line.c_str());
        line.clear();
    }
}

// A path relative to a folder's descriptor, as the *at calls take it.
long pathAt(long folderDescriptor, const char* path, std::string& result) {
    // An absolute path ignores the folder descriptor, even one that is not open. With AT_FDCWD the
    // path is passed on as it is, and the tree's lookup takes it from the working folder.
    if (path[0] == '/' || folderDescriptor == AT_FDCWD) {
        result = path;
        return 0;
    }
    const OpenMemoryFile* folder =
        lumepath::openFileOf(pageFiles(), static_cast<int>(folderDescriptor));
    if (folder == nullptr) {
        return -EBADF;
    }
    if (!S_ISDIR(folder->node->mode)) {
        return -ENOTDIR;
    }
    const std::string folderPath = lumepath::pathOfFolder(pageFiles(), folder->node);
    if (folderPath.empty()) {
        return -ENOENT;  // the folder has been removed
    }
    // The result starts at the root, so the working folder plays no part in it. If the folder's
    // path ends in a slash the join doubles it, which does no harm because the lookup skips empty
    // parts.
    result = folderPath + "/" + path;
    return 0;
}

long statusOf(const char* path, long buffer) {
    MemoryNodePointer node;
    const int found = lumepath::findNode(pageFiles(), path, node);
    if (found != 0) {
        return found;
    }
    lumepath::describeNode(*node, *reinterpret_cast<struct stat*>(buffer));
    return 0;
}

// Replaces the permission bits and keeps the type bits, whatever type the caller passes: 0100644
// set to 0600 becomes 0100600. Losing the type bits would make S_ISDIR and S_ISREG fail for the
// node.
long setMode(const MemoryNodePointer& node, long mode) {
    node->mode = (node->mode & S_IFMT) | (static_cast<mode_t>(mode) & 07777);
    return 0;
}

// The node a descriptor has open, or null for a console or a closed one.
MemoryNodePointer nodeOf(long descriptor) {
    const OpenMemoryFile* file = lumepath::openFileOf(pageFiles(), static_cast<int>(descriptor));
    return file == nullptr ? nullptr : file->node;
}

// Emscripten's errno numbers are the WASI ones, so dropping the sign is the whole conversion. Zero
// and positive counts both mean success and give 0; the count itself has to be handed over
// separately.
__wasi_errno_t wasiError(std::int64_t result) {
    return result < 0 ? static_cast<__wasi_errno_t>(-result) : 0;
}

// Fills the pieces in order, for both read and pread. A negative offset reads at the descriptor's
// own position and moves it; otherwise each piece is read at offset plus what came before, and the
// position stays. With pieces of 8 bytes each, a pread at 100 reads at 100 and then at 108.
__wasi_errno_t readPieces(__wasi_fd_t descriptor, const __wasi_iovec_t* pieces, size_t pieceCount,
                          std::int64_t offset, __wasi_size_t* read) {
    *read = 0;
    if (isConsole(descriptor)) {
        return 0;  // nothing is ever typed on standard input
    }
    for (size_t piece = 0; piece < pieceCount; ++piece) {
        const std::int64_t count = lumepath::readDescriptor(
            pageFiles(), static_cast<int>(descriptor), reinterpret_cast<char*>(pieces[piece].buf),
            pieces[piece].buf_len, offset < 0 ? -1 : offset + *read);
        if (count < 0) {
            return wasiError(count);
        }
        *read += static_cast<__wasi_size_t>(count);
        // A short piece means the file has ended. Ten bytes read into two pieces of 8 give 8 and
        // then 2, and later pieces are left untouched.
        if (static_cast<std::size_t>(count) < pieces[piece].buf_len) {
            break;
        }
    }
    return 0;
}

}  // namespace

namespace lumepath {

// The tree is made at the first call, so it is ready even for a system call made while other
// globals are still being constructed. Callers get a reference to the same tree and must not copy
// it.
MemoryFiles& pageFiles() {
    static MemoryFiles files = makeMemoryFiles();
    return files;
}

}  // namespace lumepath

extern "C" {

long __syscall_open(long path, long flags, ...) {
    std::va_list arguments;
    va_start(arguments, flags);
    const auto mode = static_cast<mode_t>(va_arg(arguments, int));
    va_end(arguments);
    return lumepath::openPath(pageFiles(), textAt(path), static_cast<int>(flags), mode);
}

long __syscall_unlink(long path) {
    return lumepath::removeFile(pageFiles(), textAt(path));
}

long __syscall_rmdir(long path) {
    return lumepath::removeFolder(pageFiles(), textAt(path));
}

long __syscall_rename(long oldPath, long newPath) {
    return lumepath::renamePath(pageFiles(), textAt(oldPath), textAt(newPath));
}

long __syscall_linkat(long oldFolder, long oldPath, long newFolder, long newPath, long flags) {
    // Only a name can be linked: there are no unnamed files to give one.
    if ((flags & AT_EMPTY_PATH) != 0 && textAt(oldPath)[0] == '\0') {
        return -ENOENT;
    }
    std::string from;
    std::string to;
    // Both names are resolved before the tree is touched, and the first error is the one returned.
    // The second is not looked at when the first fails.
    long resolved = pathAt(oldFolder, textAt(oldPath), from);
    if (resolved == 0) {
        resolved = pathAt(newFolder, textAt(newPath), to);
    }
    return resolved != 0 ? resolved : lumepath::linkPath(pageFiles(), from, to);
}

long __syscall_stat64(long path, long buffer) {
    return statusOf(textAt(path), buffer);
}

// There are no symbolic links here.
long __syscall_lstat64(long path, long buffer) {
    return statusOf(textAt(path), buffer);
}

// A console has no node to describe, so it gets ENOTSUP, while a descriptor that is not open gets
// EBADF.
long __syscall_fstat64(long descriptor, long buffer) {
    const MemoryNodePointer node = nodeOf(descriptor);
    if (!node) {
        return isConsole(descriptor) ? -ENOTSUP : -EBADF;
    }
    lumepath::describeNode(*node, *reinterpret_cast<struct stat*>(buffer));
    return 0;
}

long __syscall_fstatat64(long folder, long path, long buffer, long flags) {
    // With AT_EMPTY_PATH and an empty path the descriptor itself is meant, which may then be a
    // file and need not be a folder.
    if ((flags & AT_EMPTY_PATH) != 0 && textAt(path)[0] == '\0') {
        return __syscall_fstat64(folder, buffer);
    }
    std::string resolved;
    const long at = pathAt(folder, textAt(path), resolved);
    return at != 0 ? at : statusOf(resolved.c_str(), buffer);
}

long __syscall_readlink(long path, long, long) {
    MemoryNodePointer node;
    const int found = lumepath::findNode(pageFiles(), textAt(path), node);
    // EINVAL is the standard answer for a path that exists but is no symbolic link; a path that
    // cannot be found keeps its lookup error.
    return found != 0 ? found : -EINVAL;
}

// Finds the node and then tests each requested right against the owner, group and other bits
// together. A mode of 0040 thus allows reading, and 0444 refuses writing. F_OK is 0 and asks for
// none of the rights, so it tests only that the path exists.
long __syscall_faccessat(long folder, long path, long access, long) {
    std::string resolved;
    const long at = pathAt(folder, textAt(path), resolved);
    if (at != 0) {
        return at;
    }
    MemoryNodePointer node;
    const int found = lumepath::findNode(pageFiles(), resolved, node);
    if (found != 0) {
        return found;
    }
    // One user, who has whatever any of the mode's classes is given.
    const bool refused = ((access & R_OK) != 0 && (node->mode & 0444) == 0) ||
                         ((access & W_OK) != 0 && (node->mode & 0222) == 0) ||
                         ((access & X_OK) != 0 && (node->mode & 0111) == 0);
    return refused ? -EACCES : 0;
}

long __syscall_chmod(long path, long mode) {
    MemoryNodePointer node;
    const int found = lumepath::findNode(pageFiles(), textAt(path), node);
    return found != 0 ? found : setMode(node, mode);
}

long __syscall_fchmod(long descriptor, long mode) {
    const MemoryNodePointer node = nodeOf(descriptor);
    return node ? setMode(node, mode) : -EBADF;
}

// Every file belongs to the page's one user.
long __syscall_chown32(long path, long, long) {
    MemoryNodePointer node;
    // The owner and group asked for are ignored; the result is 0 if the path exists, or the
    // lookup's error.
    return lumepath::findNode(pageFiles(), textAt(path), node);
}

long __syscall_fchown32(long descriptor, long, long) {
    return nodeOf(descriptor) ? 0 : -EBADF;
}

long __syscall_ftruncate64(long descriptor, long low, long high) {
    // The 64-bit length arrives as two 32-bit halves. The low half goes through an unsigned type
    // so that its top bit is not spread over the high half: high 0 and low -1 give 4294967295, and
    // high 1 and low 0 give 4294967296.
    const auto length = static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32U) |
                                                  static_cast<std::uint32_t>(low));
    return lumepath::truncateDescriptor(pageFiles(), static_cast<int>(descriptor), length);
}

long __syscall_getcwd(long buffer, long size) {
    const std::string path = lumepath::pathOfFolder(pageFiles(), pageFiles().workingFolder);
    if (size == 0) {
        return -EINVAL;
    }
    if (path.empty()) {
        return -ENOENT;
    }
    // The size must also hold the closing NUL: "/tmp" needs 5 bytes, and a size of 4 gives ERANGE
    // with nothing written.
    if (static_cast<std::size_t>(size) < path.size() + 1) {
        return -ERANGE;
    }
    std::memcpy(reinterpret_cast<char*>(buffer), path.c_str(), path.size() + 1);
    return buffer;
}

long __syscall_getdents64(long descriptor, long entries, long size) {
    OpenMemoryFile* folder = lumepath::openFileOf(pageFiles(), static_cast<int>(descriptor));
    if (folder == nullptr) {
        return -EBADF;
    }
    if (!S_ISDIR(folder->node->mode)) {
        return -ENOTDIR;
    }
    // The entries are copied at the first read, because the position counts places in the list: a
    // file removed between two calls would otherwise shift the rest and make one be skipped. The
    // copies also hold their nodes, so a removed entry can still be described.
    if (!folder->listed) {
        folder->listing = folder->node->entries;
        folder->listed = true;
    }
    constexpr auto recordBytes = static_cast<std::int64_t>(sizeof(dirent));
    auto* out = reinterpret_cast<dirent*>(entries);
    long written = 0;
    // The offset counts whole records of fixed size, so it divides into an index. Indexes 0 and 1
    // are "." and "..", hence the 2 added to the entry count; an offset of three records resumes
    // at the second real entry. A record that would not fit whole waits for the next call.
    for (auto index = static_cast<std::size_t>(folder->offset / recordBytes);
         index < folder->listing.size() + 2 && written + recordBytes <= size; ++index) {
        const lumepath::MemoryListedEntry listed =
            lumepath::listedEntry(*folder->node, folder->listing, index);
        dirent record{};
        record.d_ino = listed.inode;
        record.d_off = static_cast<off_t>((index + 1) * sizeof(dirent));
        record.d_reclen = sizeof(dirent);
        record.d_type = listed.directory ? DT_DIR : DT_REG;
        // A name too long for the field is cut one byte short of it, and the zeroed record
        // supplies the closing NUL.
        const std::size_t nameBytes = std::min(listed.name.size(), sizeof(record.d_name) - 1);
        std::memcpy(record.d_name, listed.name.data(), nameBytes);
        *out++ = record;
        written += recordBytes;
        folder->offset += recordBytes;
    }
    // A return of 0 marks the end of the folder, provided the buffer has room for at least one
    // record.
    return written;
}

long __syscall_fcntl64(long descriptor, long command, ...) {
    std::va_list arguments;
    va_start(arguments, command);
    const int argument = va_arg(arguments, int);
    va_end(arguments);
    OpenMemoryFile* file = lumepath::openFileOf(pageFiles(), static_cast<int>(descriptor));
    if (file == nullptr) {
        return isConsole(descriptor) && (command == F_GETFD || command == F_SETFD) ? 0 : -EBADF;
    }
    constexpr int changeable = O_APPEND | O_NONBLOCK;
    switch (command) {
        case F_GETFL:
            return file->flags;
        case F_SETFL:
            // Only these two flags can change after opening. The access mode and the other flags
            // keep their values, and further bits in the argument are dropped without an error.
            file->flags = (file->flags & ~changeable) | (argument & changeable);
            return 0;
        case F_GETFD:
        case F_SETFD:
            return 0;
        default:
            return -EINVAL;
    }
}

// Standard output and standard error are terminals, line-buffered.
long __syscall_ioctl(long descriptor, long, ...) {
    // Every request on a console succeeds, and whatever its argument points to is left unfilled.
    if (isConsole(descriptor)) {
        return 0;
    }
    return nodeOf(descriptor) ? -ENOTTY : -EBADF;
}

// A made-up file system of 4 KB blocks, half of them free.
long __syscall_statfs64(long, long, long buffer) {
    auto& fileSystem = *reinterpret_cast<struct statfs*>(buffer);
    fileSystem = {};
    fileSystem.f_bsize = 4096;
    fileSystem.f_frsize = 4096;
    fileSystem.f_blocks = 1'000'000;
    fileSystem.f_bfree = 500'000;
    fileSystem.f_bavail = 500'000;
    // Taken from the inode counter, not from a count of the files in the tree.
    fileSystem.f_files = static_cast<fsfilcnt_t>(pageFiles().nextInode);
    fileSystem.f_ffree = 1'000'000;
    fileSystem.f_flags = ST_NOSUID;
    fileSystem.f_namelen = 255;
    return 0;
}

__wasi_errno_t __wasi_fd_close(__wasi_fd_t descriptor) {
    if (isConsole(descriptor)) {
        return 0;
    }
    return wasiError(lumepath::closeDescriptor(pageFiles(), static_cast<int>(descriptor)));
}

__wasi_errno_t __wasi_fd_write(__wasi_fd_t descriptor, const __wasi_ciovec_t* pieces,
                               size_t pieceCount, __wasi_size_t* written) {
    *written = 0;
    for (size_t piece = 0; piece < pieceCount; ++piece) {
        const std::string_view bytes(reinterpret_cast<const char*>(pieces[piece].buf),
                                     pieces[piece].buf_len);
        // A console takes all the bytes it is given, so its count is the full length even while
        // the text waits for its newline.
        if (isConsole(descriptor)) {
            writeToConsole(static_cast<int>(descriptor), bytes);
            *written += bytes.size();
            continue;
        }
        const std::int64_t count =
            lumepath::writeDescriptor(pageFiles(), static_cast<int>(descriptor), bytes);
        if (count < 0) {
            return wasiError(count);
        }
        *written += static_cast<__wasi_size_t>(count);
    }
    return 0;
}

__wasi_errno_t __wasi_fd_read(__wasi_fd_t descriptor, const __wasi_iovec_t* pieces,
                              size_t pieceCount, __wasi_size_t* read) {
    return readPieces(descriptor, pieces, pieceCount, -1, read);
}

__wasi_errno_t __wasi_fd_pread(__wasi_fd_t descriptor, const __wasi_iovec_t* pieces,
                               size_t pieceCount, __wasi_filesize_t offset, __wasi_size_t* read) {
    return readPieces(descriptor, pieces, pieceCount, static_cast<std::int64_t>(offset), read);
}

__wasi_errno_t __wasi_fd_seek(__wasi_fd_t descriptor, __wasi_filedelta_t offset,
                              __wasi_whence_t whence, __wasi_filesize_t* position) {
    // A console has no position, and ESPIPE is the standard error for seeking on such a stream.
    if (isConsole(descriptor)) {
        return __WASI_ERRNO_SPIPE;
    }
    const std::int64_t moved =
        lumepath::seekDescriptor(pageFiles(), static_cast<int>(descriptor), offset, whence);
    if (moved < 0) {
        return wasiError(moved);
    }
    *position = static_cast<__wasi_filesize_t>(moved);
    return 0;
}

__wasi_errno_t __wasi_fd_sync(__wasi_fd_t descriptor) {
    if (!isConsole(descriptor) && !nodeOf(descriptor)) {
        return __WASI_ERRNO_BADF;
    }
    // This only tells the page that something may have changed and reports success at once; the
    // result says nothing about the browser's storage. Without a Module.page there is nobody to
    // tell, and the sync still succeeds.
    pageFolderWritten();
    return 0;
}

__wasi_errno_t __wasi_fd_fdstat_get(__wasi_fd_t descriptor, __wasi_fdstat_t* status) {
    *status = {};
    if (isConsole(descriptor)) {
        status->fs_filetype = __WASI_FILETYPE_CHARACTER_DEVICE;
        return 0;
    }
    const OpenMemoryFile* file = lumepath::openFileOf(pageFiles(), static_cast<int>(descriptor));
    if (file == nullptr) {
        return __WASI_ERRNO_BADF;
    }
    status->fs_filetype =
        S_ISDIR(file->node->mode) ? __WASI_FILETYPE_DIRECTORY : __WASI_FILETYPE_REGULAR_FILE;
    status->fs_flags = (file->flags & O_APPEND) != 0 ? __WASI_FDFLAGS_APPEND : 0;
    // All rights bits are set, since access is not limited through WASI rights here.
    status->fs_rights_base = ~__wasi_rights_t{0};
    status->fs_rights_inheriting = ~__wasi_rights_t{0};
    return 0;
}
}
