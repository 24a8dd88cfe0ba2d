// The durable file replacement: follow symbolic links to the file itself,
// write the new bytes into an unnamed file beside it (or, where the file
// system has none, an exclusive temporary file), give it the old file's owner
// and mode, sync it, rename it over the old one and sync the directory.
// Devices and FIFOs get their bytes in place, and so does a writable file in
// a directory that allows no new file.
#include "files/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "files/file_descriptor.h"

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

// Hidden names beside the target, ".lumepath-save-" and eight random
// characters. splitmix64 makes clashes between concurrent saves unlikely;
// creating or linking without replacing makes them harmless.
class TemporaryNames {
  public:
    explicit TemporaryNames(std::string directory)
        : directory_(std::move(directory)),
          state_(static_cast<std::uint64_t>(
                     std::chrono::steady_clock::now().time_since_epoch().count()) ^
                 (static_cast<std::uint64_t>(::getpid()) << 32U)) {}

    std::string next() {
        static constexpr std::string_view alphabet =
            "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        state_ += 0x9E3779B97F4A7C15ULL;
        std::uint64_t mixed = state_;
        mixed = (mixed ^ (mixed >> 30U)) * 0xBF58476D1CE4E5B9ULL;
        mixed = (mixed ^ (mixed >> 27U)) * 0x94D049BB133111EBULL;
        mixed ^= mixed >> 31U;
        std::string path = directory_ + "/.lumepath-save-";
        for (int character = 0; character < 8; ++character) {
            path += alphabet[mixed % alphabet.size()];
            mixed /= alphabet.size();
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
// between its creation and the rename leaves it behind, which is why it is
// used only where the file system has no unnamed files.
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

    [[nodiscard]] bool renameOver(const std::string& targetPath) {
        if (::rename(path_.c_str(), targetPath.c_str()) != 0) {
            return false;
        }
        renamed_ = true;
        return true;
    }

  private:
    std::string path_;
    int descriptor_ = -1;
    bool renamed_ = false;
};

// The replacement gets the old file's owner (where the system allows it) and
// mode. A failed chown is accepted: an ordinary user who may replace the file
// ends up owning the new one, as with any editor that saves this way.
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

// The owner, mode and complete contents of the replacement, on disk.
[[nodiscard]] bool fillReplacement(int descriptor, const ReplaceTarget& target,
                                   std::string_view bytes) {
    if (target.kind == TargetKind::RegularFile &&
        !takeOverOwnerAndMode(descriptor, target.status)) {
        return false;
    }
    return writeAll(descriptor, bytes) && ::fsync(descriptor) == 0;
}

// A new file is created with 0666 so that the umask (and any default ACL of
// the directory) gives it the mode a plain create would give; a replacement
// starts private and takes the old mode before it gets any contents.
mode_t creationModeFor(const ReplaceTarget& target) {
    return target.kind == TargetKind::RegularFile ? 0600 : 0666;
}

// DirectoryRefused: the directory allows no new file there (its permissions),
// though the target itself may still be writable.
enum class Attempt { Done, Failed, NotPossibleHere, DirectoryRefused };

#ifdef O_TMPFILE
// The two steps that give the unnamed file its place, as plain C strings:
// they may run in a forked child, where nothing may allocate.
struct LinkSteps {
    int descriptor;
    const char* descriptorPath;  // /proc/self/fd/N
    const char* temporaryName;
    const char* targetPath;
};

enum class LinkOutcome : int { Renamed = 0, NameTaken = 1, NoLink = 2, RenameFailed = 3 };

LinkOutcome linkAndRename(const LinkSteps& steps) {
    int linked =
        ::linkat(AT_FDCWD, steps.descriptorPath, AT_FDCWD, steps.temporaryName, AT_SYMLINK_FOLLOW);
    if (linked != 0 && errno == ENOENT) {
        // No /proc: only a caller allowed to read any file may link by descriptor.
        linked = ::linkat(steps.descriptor, "", AT_FDCWD, steps.temporaryName, AT_EMPTY_PATH);
    }
    if (linked != 0) {
        return errno == EEXIST ? LinkOutcome::NameTaken : LinkOutcome::NoLink;
    }
    if (::rename(steps.temporaryName, steps.targetPath) != 0) {
        ::unlink(steps.temporaryName);
        return LinkOutcome::RenameFailed;
    }
    return LinkOutcome::Renamed;
}

// A kill of this process between the link and the rename would leave the
// temporary name behind. A child process does both steps instead: a kill
// of the saving process cannot stop it, so it always gets to the rename (or,
// should the rename fail, to the unlink). Without a child to spare (or on a
// system with no processes at all) the steps run here.
LinkOutcome linkAndRenameBeyondAKill(const LinkSteps& steps) {
    const pid_t helper = ::fork();
    if (helper < 0) {
        return linkAndRename(steps);
    }
    if (helper == 0) {
        ::_exit(static_cast<int>(linkAndRename(steps)));
    }
    int status = 0;
    while (::waitpid(helper, &status, 0) < 0) {
        if (errno != EINTR) {
            status = -1;  // reaped elsewhere: the target itself tells what happened
            break;
        }
    }
    if (status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) <= 3) {
        return static_cast<LinkOutcome>(WEXITSTATUS(status));
    }
    struct stat unnamedStatus {};
    struct stat targetStatus {};
    const bool renamed = ::fstat(steps.descriptor, &unnamedStatus) == 0 &&
                         ::stat(steps.targetPath, &targetStatus) == 0 &&
                         unnamedStatus.st_dev == targetStatus.st_dev &&
                         unnamedStatus.st_ino == targetStatus.st_ino;
    return renamed ? LinkOutcome::Renamed : LinkOutcome::RenameFailed;
}
#endif

// The crash-safe way: the contents go into a file without a name, which gets
// one (a hidden temporary name) only for the instant before the rename, so a
// kill at any earlier moment leaves nothing behind. A file system without
// unnamed files (or a system without /proc, whose path linkat needs from an
// ordinary user) makes it NotPossibleHere, as does a directory that refuses
// the file; the named temporary file is tried next, and it tells which.
Attempt replaceThroughUnnamedFile(const ReplaceTarget& target, const std::string& directory,
                                  std::string_view bytes) {
#ifdef O_TMPFILE
    FileDescriptor unnamed(
        ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, creationModeFor(target)));
    if (!unnamed.isOpen()) {
        return Attempt::NotPossibleHere;
    }
    if (!fillReplacement(unnamed.get(), target, bytes)) {
        return Attempt::Failed;
    }
    const std::string descriptorPath = "/proc/self/fd/" + std::to_string(unnamed.get());
    TemporaryNames names(directory);
    for (int attempt = 0; attempt < TemporaryNames::mostAttempts; ++attempt) {
        const std::string name = names.next();
        const LinkSteps steps{unnamed.get(), descriptorPath.c_str(), name.c_str(),
                              target.path.c_str()};
        switch (linkAndRenameBeyondAKill(steps)) {
            case LinkOutcome::Renamed:
                return unnamed.closeChecked() && syncDirectory(directory) ? Attempt::Done
                                                                          : Attempt::Failed;
            case LinkOutcome::NameTaken:
                continue;
            case LinkOutcome::NoLink:
                return Attempt::NotPossibleHere;
            case LinkOutcome::RenameFailed:
                return Attempt::Failed;
        }
    }
    return Attempt::Failed;
#else
    static_cast<void>(target);
    static_cast<void>(directory);
    static_cast<void>(bytes);
    errno = EOPNOTSUPP;
    return Attempt::NotPossibleHere;
#endif
}

// The way for file systems without unnamed files (emscripten's among them).
Attempt replaceThroughNamedFile(const ReplaceTarget& target, const std::string& directory,
                                std::string_view bytes) {
    TemporaryFile temporary(directory, creationModeFor(target));
    if (!temporary.isOpen()) {
        return errno == EACCES || errno == EPERM ? Attempt::DirectoryRefused
                                                 : Attempt::NotPossibleHere;
    }
    return fillReplacement(temporary.descriptor(), target, bytes) && temporary.closeChecked() &&
                   temporary.renameOver(target.path) && syncDirectory(directory)
               ? Attempt::Done
               : Attempt::Failed;
}

// A writable file in a directory that allows no new file: its own bytes are
// overwritten and cut to the new length. A kill half-way leaves a mixture of
// old and new, so this is only the last resort.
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
    const std::string directory = directoryOf(target.path);
    Attempt attempt = replaceThroughUnnamedFile(target, directory, bytes);
    if (attempt == Attempt::NotPossibleHere) {
        attempt = replaceThroughNamedFile(target, directory, bytes);
    }
    if (attempt == Attempt::DirectoryRefused && target.kind == TargetKind::RegularFile) {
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
