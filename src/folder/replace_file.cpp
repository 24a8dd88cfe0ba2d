// The durable file replacement: follow symbolic links to the file itself,
// write the new bytes into an unnamed file beside it (or, where the file
// system has none, an exclusive temporary file), give it the old file's
// owner, mode and extended attributes, sync it, give it a hidden name, rename
// that over the old one and sync the directory. A regular file that renaming
// would harm (more than one name, attributes that cannot be copied) or that
// the directory does not let us replace gets its bytes in place, once the
// room for them is secured. Anything but a regular file is refused. Every
// system call goes through the seam of system_call_faults.h.
#include "folder/replace_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/xattr.h>
#endif

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/decimal_digits.h"
#include "files/file_descriptor.h"
#include "files/system_call_faults.h"
#include "folder/leftover_saves.h"

namespace lumepath {
namespace {

// Failures are reported by value rather than raised: a caller such as the
// save flow recovers in place, so no file error ever reaches the failure route.
[[nodiscard]] bool writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written =
            systemCall("write", [&] { return ::write(descriptor, bytes.data(), bytes.size()); });
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

[[nodiscard]] bool synced(int descriptor) {
    return systemCall("fsync", [&] { return ::fsync(descriptor); }) == 0;
}

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

enum class TargetKind { NewFile, RegularFile, NotRegularFile };

// What a replacement writes to, after following symbolic links.
struct ReplaceTarget {
    std::string path;
    TargetKind kind = TargetKind::NewFile;
    struct stat status {};
};

// As many links as the kernel follows before it gives up with ELOOP.
constexpr int mostLinksFollowed = 40;

std::optional<std::string> linkDestination(const std::string& linkPath) {
    std::string destination(PATH_MAX, '\0');
    const ssize_t length = systemCall("readlink", [&] {
        return ::readlink(linkPath.c_str(), destination.data(), destination.size());
    });
    if (length <= 0 || static_cast<std::size_t>(length) == destination.size()) {
        return std::nullopt;
    }
    destination.resize(static_cast<std::size_t>(length));
    if (destination.front() == '/') {
        return destination;
    }
    return directoryOf(linkPath) + "/" + destination;
}

// The link itself is never replaced: the file it leads to is, so the link
// still leads to the new contents. A dangling link leads to a new file.
std::optional<ReplaceTarget> resolveReplaceTarget(const std::string& name) {
    ReplaceTarget target;
    target.path = name;
    for (int linksFollowed = 0; linksFollowed <= mostLinksFollowed; ++linksFollowed) {
        if (systemCall("lstat", [&] { return ::lstat(target.path.c_str(), &target.status); }) !=
            0) {
            if (errno != ENOENT) {
                return std::nullopt;
            }
            target.kind = TargetKind::NewFile;
            return target;
        }
        if (!S_ISLNK(target.status.st_mode)) {
            target.kind = S_ISREG(target.status.st_mode) ? TargetKind::RegularFile
                                                         : TargetKind::NotRegularFile;
            return target;
        }
        std::optional<std::string> destination = linkDestination(target.path);
        if (!destination) {
            return std::nullopt;
        }
        target.path = std::move(*destination);
    }
    return std::nullopt;
}

// POSIX's clock rather than std::chrono's, whose failure path (a
// system_error with its message) would bring printf into the browser's program.
std::uint64_t monotonicNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000U +
           static_cast<std::uint64_t>(now.tv_nsec);
}

// Hidden names beside the target, the save prefix and eight random
// characters. splitmix64 makes clashes between concurrent saves unlikely;
// creating or linking without replacing makes them harmless.
class TemporaryNames {
  public:
    explicit TemporaryNames(std::string directory)
        : directory_(std::move(directory)),
          state_(monotonicNanoseconds() ^ (static_cast<std::uint64_t>(::getpid()) << 32U)) {}

    std::string next() {
        state_ += 0x9E3779B97F4A7C15ULL;
        std::uint64_t mixed = state_;
        mixed = (mixed ^ (mixed >> 30U)) * 0xBF58476D1CE4E5B9ULL;
        mixed = (mixed ^ (mixed >> 27U)) * 0x94D049BB133111EBULL;
        mixed ^= mixed >> 31U;
        std::string path = directory_ + "/" + std::string(leftoverSavePrefix);
        for (std::size_t character = 0; character < leftoverSaveRandomLength; ++character) {
            path += leftoverSaveAlphabet[mixed % leftoverSaveAlphabet.size()];
            mixed /= leftoverSaveAlphabet.size();
        }
        return path;
    }

    static constexpr int mostAttempts = 100;

  private:
    std::string directory_;
    std::uint64_t state_;
};

// A uniquely named file created beside the target. Unless it has been
// renamed into place, it is closed and removed on every way out. A kill
// between its creation and the rename leaves it behind (for the next listing
// of the folder to remove), which is why it is used only where the file
// system has no unnamed files.
class TemporaryFile {
  public:
    TemporaryFile(const std::string& directory, mode_t creationMode)
        : file_(createUnique(directory, creationMode, path_)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!path_.empty() && !renamed_) {
            ::unlink(path_.c_str());
        }
    }

    FileDescriptor& file() { return file_; }
    const std::string& path() const { return path_; }
    // Once renameIntoPlace has run, the name is either the target's or gone.
    void markGone() { renamed_ = true; }

  private:
    // The descriptor of the new file, whose name goes into path; -1 when
    // none could be made.
    static int createUnique(const std::string& directory, mode_t creationMode, std::string& path) {
        TemporaryNames names(directory);
        for (int attempt = 0; attempt < TemporaryNames::mostAttempts; ++attempt) {
            const std::string candidate = names.next();
            const int descriptor = systemCall("open", [&] {
                return ::open(candidate.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, creationMode);
            });
            if (descriptor >= 0) {
                path = candidate;
                return descriptor;
            }
            if (errno != EEXIST) {
                return -1;
            }
        }
        return -1;
    }

    std::string path_;
    FileDescriptor file_;
    bool renamed_ = false;
};

// What a step of the whole-file way came to. InPlaceInstead: the whole-file
// way is refused here (the directory allows no new file or no replacing of
// this one, or an attribute of the old file cannot be given to a new one),
// though the file's own bytes may still be overwritten.
enum class Attempt { Done, Failed, NotPossibleHere, InPlaceInstead };

// Permission errors say the directory (or the attribute) is closed to us;
// anything else (a full disk, an input/output error) is a failure that
// writing in place would only make worse.
Attempt refusalOf(int error) {
    return error == EACCES || error == EPERM ? Attempt::InPlaceInstead : Attempt::Failed;
}

// The replacement gets the old file's owner (where the system allows it) and
// mode. A failed chown is accepted: an ordinary user who may replace the file
// ends up owning the new one, as with any editor that saves this way. The
// owner comes first, since a chown clears the set-user-ID and set-group-ID bits.
[[nodiscard]] bool takeOverOwnerAndMode(int descriptor, const struct stat& oldStatus) {
    struct stat newStatus {};
    if (systemCall("fstat", [&] { return ::fstat(descriptor, &newStatus); }) != 0) {
        return false;
    }
    if (newStatus.st_uid != oldStatus.st_uid || newStatus.st_gid != oldStatus.st_gid) {
        static_cast<void>(systemCall(
            "fchown", [&] { return ::fchown(descriptor, oldStatus.st_uid, oldStatus.st_gid); }));
    }
    return systemCall("fchmod", [&] { return ::fchmod(descriptor, oldStatus.st_mode & 07777); }) ==
           0;
}

#ifdef __linux__
// The attribute calls report the size they need; a value that grows between
// the two calls gives ERANGE and is read again.
template <typename Read>
std::optional<std::string> readSized(const Read& read) {
    for (;;) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0) {
            return std::nullopt;
        }
        std::string buffer(static_cast<std::size_t>(size), '\0');
        const ssize_t got = size == 0 ? 0 : read(buffer.data(), buffer.size());
        if (got >= 0) {
            buffer.resize(static_cast<std::size_t>(got));
            return buffer;
        }
        if (errno != ERANGE) {
            return std::nullopt;
        }
    }
}

// A file system without extended attributes has no names to give.
std::optional<std::vector<std::string>> attributeNames(std::optional<std::string> list) {
    if (!list) {
        if (errno == ENOTSUP) {
            return std::vector<std::string>{};
        }
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (std::size_t start = 0; start < list->size();) {
        const std::size_t end = list->find('\0', start);
        names.push_back(list->substr(start, end - start));
        start = end == std::string::npos ? list->size() : end + 1;
    }
    return names;
}

// Copying fails for good only on a real fault; an attribute the new file may
// not carry (a capability without the right to set it, a name the file
// system refuses) sends the save to the old file's own bytes.
Attempt attributeRefusalOf(int error) {
    return error == ENOTSUP || error == EINVAL || error == ERANGE || error == E2BIG
               ? Attempt::InPlaceInstead
               : refusalOf(error);
}
#endif

// Every extended attribute of the old file, POSIX ACLs among them
// (system.posix_acl_access), goes onto the new one, and whatever the new file
// got by itself that the old had not (a directory's default ACL) comes off,
// so the replacement carries exactly the old file's attributes. The mode is
// set before, since an ACL's mask and the mode's group bits are one thing.
Attempt takeOverAttributes(int descriptor, const std::string& oldPath) {
#ifdef __linux__
    const char* old = oldPath.c_str();
    const auto oldNames = attributeNames(readSized([old](char* buffer, std::size_t size) {
        return systemCall("llistxattr", [&] { return ::llistxattr(old, buffer, size); });
    }));
    if (!oldNames) {
        return attributeRefusalOf(errno);
    }
    const auto newNames = attributeNames(readSized([descriptor](char* buffer, std::size_t size) {
        return systemCall("flistxattr", [&] { return ::flistxattr(descriptor, buffer, size); });
    }));
    if (!newNames) {
        return attributeRefusalOf(errno);
    }
    for (const std::string& name : *newNames) {
        if (std::find(oldNames->begin(), oldNames->end(), name) == oldNames->end() &&
            systemCall("fremovexattr", [&] { return ::fremovexattr(descriptor, name.c_str()); }) !=
                0 &&
            errno != ENODATA) {
            return attributeRefusalOf(errno);
        }
    }
    for (const std::string& name : *oldNames) {
        const auto value = readSized([old, &name](char* buffer, std::size_t size) {
            return systemCall("lgetxattr",
                              [&] { return ::lgetxattr(old, name.c_str(), buffer, size); });
        });
        if (!value) {
            return attributeRefusalOf(errno);
        }
        if (systemCall("fsetxattr", [&] {
                return ::fsetxattr(descriptor, name.c_str(), value->data(), value->size(), 0);
            }) != 0) {
            return attributeRefusalOf(errno);
        }
    }
#else
    static_cast<void>(descriptor);
    static_cast<void>(oldPath);
#endif
    return Attempt::Done;
}

// Makes the rename itself durable. A directory that cannot be opened for
// reading, or a file system that cannot sync directories, is accepted: the
// new contents are already in place by then.
[[nodiscard]] bool syncDirectory(const std::string& directory) {
    FileDescriptor handle(systemCall(
        "open", [&] { return ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    if (!handle.isOpen()) {
        return true;
    }
    return systemCall("fsync", [&] { return ::fsync(handle.get()); }) == 0 || errno == EINVAL;
}

// The owner, mode, attributes and complete contents of the replacement, on disk.
Attempt fillReplacement(int descriptor, const ReplaceTarget& target, std::string_view bytes) {
    if (target.kind == TargetKind::RegularFile) {
        if (!takeOverOwnerAndMode(descriptor, target.status)) {
            return Attempt::Failed;
        }
        const Attempt attributes = takeOverAttributes(descriptor, target.path);
        if (attributes != Attempt::Done) {
            return attributes;
        }
    }
    return writeAll(descriptor, bytes) && synced(descriptor) ? Attempt::Done : Attempt::Failed;
}

// A new file is created with 0666 so that the umask (and any default ACL of
// the directory) gives it the mode a plain create would give; a replacement
// starts private and takes the old mode before it gets any contents.
mode_t creationModeFor(const ReplaceTarget& target) {
    return target.kind == TargetKind::RegularFile ? 0600 : 0666;
}

// The complete replacement takes the old file's place and the directory is
// synced; either way the temporary name is gone afterwards. In a sticky
// folder only the owner of the old file may replace it, which comes back as
// a refusal, so the save can still go in place.
Attempt renameIntoPlace(const std::string& temporaryName, const ReplaceTarget& target,
                        const std::string& directory) {
    if (systemCall("rename",
                   [&] { return ::rename(temporaryName.c_str(), target.path.c_str()); }) != 0) {
        const int error = errno;
        ::unlink(temporaryName.c_str());
        return refusalOf(error);
    }
    return syncDirectory(directory) ? Attempt::Done : Attempt::Failed;
}

#ifdef O_TMPFILE
// The file systems without unnamed files say so in one of these ways.
bool unnamedFilesMissing(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// The unnamed file gets a name through /proc, which any user may do; where
// /proc is missing, only a caller allowed to read any file may link by
// descriptor.
[[nodiscard]] bool linkUnnamedFile(int descriptor, const std::string& name) {
    const std::string descriptorPath =
        "/proc/self/fd/" + decimalDigits(static_cast<std::uint64_t>(descriptor));
    if (systemCall("linkat", [&] {
            return ::linkat(AT_FDCWD, descriptorPath.c_str(), AT_FDCWD, name.c_str(),
                            AT_SYMLINK_FOLLOW);
        }) == 0) {
        return true;
    }
    return errno == ENOENT &&
           systemCall("linkat", [&] {
               return ::linkat(descriptor, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
           }) == 0;
}
#endif

// The crash-safe way: the contents go into a file without a name, which gets
// one (a hidden temporary name) only for the instant before the rename. A
// kill at any earlier moment leaves nothing behind; a kill in that instant
// leaves the hidden name, which the next listing of the folder removes. A
// file system without unnamed files (or a system without /proc, whose path
// linkat needs from an ordinary user) makes it NotPossibleHere, and the named
// temporary file is tried next.
Attempt replaceThroughUnnamedFile(const ReplaceTarget& target, const std::string& directory,
                                  std::string_view bytes) {
#ifdef O_TMPFILE
    FileDescriptor unnamed(systemCall("open", [&] {
        return ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, creationModeFor(target));
    }));
    if (!unnamed.isOpen()) {
        return unnamedFilesMissing(errno) ? Attempt::NotPossibleHere : refusalOf(errno);
    }
    const Attempt filled = fillReplacement(unnamed.get(), target, bytes);
    if (filled != Attempt::Done) {
        return filled;
    }
    TemporaryNames names(directory);
    for (int attempt = 0; attempt < TemporaryNames::mostAttempts; ++attempt) {
        const std::string name = names.next();
        if (!linkUnnamedFile(unnamed.get(), name)) {
            if (errno == EEXIST) {
                continue;
            }
            return Attempt::NotPossibleHere;
        }
        const Attempt renamed = renameIntoPlace(name, target, directory);
        if (renamed != Attempt::Done) {
            return renamed;
        }
        return unnamed.closeChecked() ? Attempt::Done : Attempt::Failed;
    }
    return Attempt::Failed;
#else
    static_cast<void>(target);
    static_cast<void>(directory);
    static_cast<void>(bytes);
    return Attempt::NotPossibleHere;
#endif
}

// The way for file systems without unnamed files (emscripten's among them).
Attempt replaceThroughNamedFile(const ReplaceTarget& target, const std::string& directory,
                                std::string_view bytes) {
    TemporaryFile temporary(directory, creationModeFor(target));
    if (!temporary.file().isOpen()) {
        return refusalOf(errno);
    }
    const Attempt filled = fillReplacement(temporary.file().get(), target, bytes);
    if (filled != Attempt::Done) {
        return filled;
    }
    if (!temporary.file().closeChecked()) {
        return Attempt::Failed;
    }
    temporary.markGone();
    return renameIntoPlace(temporary.path(), target, directory);
}

// Makes sure that the new bytes cannot run out of room half-way through an
// in-place write: the file-size limit first (a write past it fails with
// EFBIG, SIGXFSZ being ignored), then the blocks themselves, reserved where
// the file system can, else counted against the free space. A limit or a
// free space the system cannot tell is no reason to refuse the save. The
// browser's files have neither a limit nor a free space of their own (its
// free-space call is made up), so there the write's own failure is all.
[[nodiscard]] bool secureRoom(int descriptor, const struct stat& status, std::size_t size) {
#ifdef __EMSCRIPTEN__
    static_cast<void>(descriptor);
    static_cast<void>(status);
    static_cast<void>(size);
#else
    struct rlimit limit {};
    if (systemCall("getrlimit", [&] { return ::getrlimit(RLIMIT_FSIZE, &limit); }) == 0 &&
        limit.rlim_cur != RLIM_INFINITY && size > limit.rlim_cur) {
        errno = EFBIG;
        return false;
    }
    if (size == 0) {
        return true;
    }
#ifdef __linux__
    // Reserved beyond the end without moving it, so that a refusal leaves
    // the file exactly as it was.
    if (systemCall("fallocate", [&] {
            return ::fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size));
        }) == 0) {
        return true;
    }
    if (errno != EOPNOTSUPP && errno != ENOSYS) {
        return false;
    }
#endif
    struct statvfs space {};
    if (systemCall("fstatvfs", [&] { return ::fstatvfs(descriptor, &space); }) != 0) {
        return true;
    }
    const auto allocated = static_cast<std::uintmax_t>(status.st_blocks) * 512U;
    const auto free = static_cast<std::uintmax_t>(space.f_bavail) * space.f_frsize;
    if (size > allocated && size - allocated > free) {
        errno = ENOSPC;
        return false;
    }
#endif
    return true;
}

// The first length bytes of the file, for putting back should the in-place
// write fail; nullopt when they cannot be read.
std::optional<std::string> startOfFile(int descriptor, std::size_t length) {
    std::string start(length, '\0');
    std::size_t got = 0;
    while (got < length) {
        const ssize_t count = systemCall("pread", [&] {
            return ::pread(descriptor, start.data() + got, length - got, static_cast<off_t>(got));
        });
        if (count < 0) {
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        got += static_cast<std::size_t>(count);
    }
    start.resize(got);
    return start;
}

// After a failed in-place write: the old bytes and length again, as far as
// the system lets us.
void putBack(int descriptor, const std::optional<std::string>& oldStart, off_t oldSize) {
    if (!oldStart) {
        return;
    }
    if (systemCall("lseek", [&] { return ::lseek(descriptor, 0, SEEK_SET); }) == 0 &&
        writeAll(descriptor, *oldStart) &&
        systemCall("ftruncate", [&] { return ::ftruncate(descriptor, oldSize); }) == 0) {
        static_cast<void>(synced(descriptor));
    }
}

// Opened for reading too, so that the old bytes can be put back; a file its
// owner may write but not read is still written, without that safety.
int openForRewriting(const std::string& path, bool& readable) {
    constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int descriptor = systemCall("open", [&] { return ::open(path.c_str(), O_RDWR | flags); });
    readable = descriptor >= 0;
    if (descriptor >= 0 || errno != EACCES) {
        return descriptor;
    }
    return systemCall("open", [&] { return ::open(path.c_str(), O_WRONLY | flags); });
}

// A file whose own bytes are overwritten and cut to the new length: one with
// several names (each of which must see the new design), or a writable one
// that the directory or its attributes keep from being replaced. The room is
// secured before the first byte, and a write that fails all the same puts
// the old bytes back; only a kill half-way leaves a mixture of old and new,
// so this is the last resort.
[[nodiscard]] bool rewriteRegularFile(const ReplaceTarget& target, std::string_view bytes) {
    bool readable = false;
    FileDescriptor file(openForRewriting(target.path, readable));
    if (!file.isOpen()) {
        return false;
    }
    struct stat status {};
    // Only the very file that was checked, should the name have changed.
    if (systemCall("fstat", [&] { return ::fstat(file.get(), &status); }) != 0 ||
        !S_ISREG(status.st_mode) || status.st_dev != target.status.st_dev ||
        status.st_ino != target.status.st_ino) {
        return false;
    }
    if (!secureRoom(file.get(), status, bytes.size())) {
        return false;
    }
    const auto newSize = static_cast<off_t>(bytes.size());
    std::optional<std::string> oldStart;
    if (readable) {
        oldStart = startOfFile(file.get(),
                               std::min(bytes.size(), static_cast<std::size_t>(status.st_size)));
        if (!oldStart) {
            return false;
        }
    }
    if (!writeAll(file.get(), bytes) || !synced(file.get()) ||
        (newSize < status.st_size &&
         systemCall("ftruncate", [&] { return ::ftruncate(file.get(), newSize); }) != 0)) {
        putBack(file.get(), oldStart, status.st_size);
        return false;
    }
    // From here the file holds the new bytes and nothing else.
    return (newSize >= status.st_size || synced(file.get())) && file.closeChecked();
}

// The browser build has a single user, and its debug builds abort on
// AT_EACCESS, which they do not know.
#ifdef __EMSCRIPTEN__
constexpr int accessCheckFlags = 0;
#else
constexpr int accessCheckFlags = AT_EACCESS;
#endif

[[nodiscard]] bool replaceWholeFile(const ReplaceTarget& target, std::string_view bytes) {
    // rename checks only the directory's permission, so a file its owner
    // made read-only would be replaced silently without this check.
    if (target.kind == TargetKind::RegularFile &&
        systemCall("faccessat", [&] {
            return ::faccessat(AT_FDCWD, target.path.c_str(), W_OK, accessCheckFlags);
        }) != 0) {
        return false;
    }
    // A rename would give only this name the new contents and leave the
    // other links with the old file.
    if (target.kind == TargetKind::RegularFile && target.status.st_nlink > 1) {
        return rewriteRegularFile(target, bytes);
    }
    const std::string directory = directoryOf(target.path);
    Attempt attempt = replaceThroughUnnamedFile(target, directory, bytes);
    if (attempt == Attempt::NotPossibleHere) {
        attempt = replaceThroughNamedFile(target, directory, bytes);
    }
    if (attempt == Attempt::InPlaceInstead && target.kind == TargetKind::RegularFile) {
        return rewriteRegularFile(target, bytes);
    }
    return attempt == Attempt::Done;
}

}  // namespace

WriteOutcome replaceFile(const std::string& path, std::string_view bytes) {
    if (path.empty()) {
        return WriteOutcome::Failed;
    }
    const std::optional<ReplaceTarget> target = resolveReplaceTarget(path);
    if (!target) {
        return WriteOutcome::Failed;
    }
    // Known from lstat alone, so that no FIFO (which could block a write for
    // good once its reader stops) and no device is ever opened for writing.
    if (target->kind == TargetKind::NotRegularFile) {
        return WriteOutcome::NotRegularFile;
    }
    return replaceWholeFile(*target, bytes) ? WriteOutcome::Written : WriteOutcome::Failed;
}

}  // namespace lumepath
