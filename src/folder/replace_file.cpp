// The durable file replacement: follow symbolic links to the file itself,
// write the new bytes into an unnamed file beside it (or, where the file
// system has none, an exclusive temporary file), give it the old file's
// owner, mode and extended attributes, sync it, give it a hidden name, rename
// that over the old one and sync the directory. Devices and FIFOs get their
// bytes in place, and so does a regular file that renaming would harm (more
// than one name, attributes that cannot be copied) or that the directory
// does not let us replace.
#include "folder/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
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
#include "folder/leftover_saves.h"

namespace lumepath {
namespace {

// Failures are reported by value rather than raised: a caller such as the
// save flow recovers in place, so no file error ever reaches the failure route.
[[nodiscard]] bool writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (written == 0 || errno != EINTR) {
            return false;
        }
    }
    return true;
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

enum class TargetKind { NewFile, RegularFile, InPlace };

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
    const ssize_t length = ::readlink(linkPath.c_str(), destination.data(), destination.size());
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
        if (::lstat(target.path.c_str(), &target.status) != 0) {
            if (errno != ENOENT) {
                return std::nullopt;
            }
            target.kind = TargetKind::NewFile;
            return target;
        }
        if (!S_ISLNK(target.status.st_mode)) {
            target.kind =
                S_ISREG(target.status.st_mode) ? TargetKind::RegularFile : TargetKind::InPlace;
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
    TemporaryFile(const std::string& directory, mode_t creationMode) {
        TemporaryNames names(directory);
        for (int attempt = 0; attempt < TemporaryNames::mostAttempts; ++attempt) {
            const std::string path = names.next();
            const int descriptor = ::open(
                path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, creationMode);
            if (descriptor >= 0) {
                path_ = path;
                descriptor_ = descriptor;
                return;
            }
            if (errno != EEXIST) {
                return;
            }
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        if (!path_.empty() && !renamed_) {
            ::unlink(path_.c_str());
        }
    }

    bool isOpen() const { return descriptor_ >= 0; }
    int descriptor() const { return descriptor_; }

    [[nodiscard]] bool closeChecked() { return ::close(std::exchange(descriptor_, -1)) == 0; }

    const std::string& path() const { return path_; }
    // Once renameIntoPlace has run, the name is either the target's or gone.
    void markGone() { renamed_ = true; }

  private:
    std::string path_;
    int descriptor_ = -1;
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
    if (::fstat(descriptor, &newStatus) != 0) {
        return false;
    }
    if (newStatus.st_uid != oldStatus.st_uid || newStatus.st_gid != oldStatus.st_gid) {
        static_cast<void>(::fchown(descriptor, oldStatus.st_uid, oldStatus.st_gid));
    }
    return ::fchmod(descriptor, oldStatus.st_mode & 07777) == 0;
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
    const auto oldNames = attributeNames(readSized(
        [old](char* buffer, std::size_t size) { return ::llistxattr(old, buffer, size); }));
    if (!oldNames) {
        return attributeRefusalOf(errno);
    }
    const auto newNames = attributeNames(readSized([descriptor](char* buffer, std::size_t size) {
        return ::flistxattr(descriptor, buffer, size);
    }));
    if (!newNames) {
        return attributeRefusalOf(errno);
    }
    for (const std::string& name : *newNames) {
        if (std::find(oldNames->begin(), oldNames->end(), name) == oldNames->end() &&
            ::fremovexattr(descriptor, name.c_str()) != 0 && errno != ENODATA) {
            return attributeRefusalOf(errno);
        }
    }
    for (const std::string& name : *oldNames) {
        const auto value = readSized([old, &name](char* buffer, std::size_t size) {
            return ::lgetxattr(old, name.c_str(), buffer, size);
        });
        if (!value) {
            return attributeRefusalOf(errno);
        }
        if (::fsetxattr(descriptor, name.c_str(), value->data(), value->size(), 0) != 0) {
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
    FileDescriptor handle(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!handle.isOpen()) {
        return true;
    }
    return ::fsync(handle.get()) == 0 || errno == EINVAL;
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
    return writeAll(descriptor, bytes) && ::fsync(descriptor) == 0 ? Attempt::Done
                                                                   : Attempt::Failed;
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
    if (::rename(temporaryName.c_str(), target.path.c_str()) != 0) {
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
    if (::linkat(AT_FDCWD, descriptorPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) ==
        0) {
        return true;
    }
    return errno == ENOENT && ::linkat(descriptor, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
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
    FileDescriptor unnamed(
        ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, creationModeFor(target)));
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
    if (!temporary.isOpen()) {
        return refusalOf(errno);
    }
    const Attempt filled = fillReplacement(temporary.descriptor(), target, bytes);
    if (filled != Attempt::Done) {
        return filled;
    }
    if (!temporary.closeChecked()) {
        return Attempt::Failed;
    }
    temporary.markGone();
    return renameIntoPlace(temporary.path(), target, directory);
}

// A file whose own bytes are overwritten and cut to the new length: one with
// several names (each of which must see the new design), or a writable one
// that the directory or its attributes keep from being replaced. A kill
// half-way leaves a mixture of old and new, so this is only the last resort.
[[nodiscard]] bool rewriteRegularFile(const ReplaceTarget& target, std::string_view bytes) {
    FileDescriptor file(
        ::open(target.path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.isOpen()) {
        return false;
    }
    struct stat status {};
    // Only the very file that was checked, should the name have changed.
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_dev != target.status.st_dev || status.st_ino != target.status.st_ino) {
        return false;
    }
    return writeAll(file.get(), bytes) &&
           ::ftruncate(file.get(), static_cast<off_t>(bytes.size())) == 0 &&
           ::fsync(file.get()) == 0 && file.closeChecked();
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
        ::faccessat(AT_FDCWD, target.path.c_str(), W_OK, accessCheckFlags) != 0) {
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

// A device or a FIFO cannot be replaced by renaming; it gets the bytes as
// they are. O_NONBLOCK keeps a FIFO without a reader from blocking the open
// (it fails with ENXIO instead); it is cleared again for the writing.
[[nodiscard]] bool writeInPlace(const ReplaceTarget& target, std::string_view bytes) {
    if (S_ISDIR(target.status.st_mode)) {
        return false;
    }
    FileDescriptor file(::open(target.path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.isOpen()) {
        return false;
    }
    struct stat status {};
    // Had the name become a regular file meanwhile, writing without
    // truncating would leave old bytes behind.
    if (::fstat(file.get(), &status) != 0 || S_ISREG(status.st_mode)) {
        return false;
    }
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return false;
    }
    return writeAll(file.get(), bytes) && file.closeChecked();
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
    const bool written = target->kind == TargetKind::InPlace ? writeInPlace(*target, bytes)
                                                             : replaceWholeFile(*target, bytes);
    return written ? WriteOutcome::Written : WriteOutcome::Failed;
}

}  // namespace lumepath
