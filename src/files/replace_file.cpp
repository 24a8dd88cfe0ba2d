// The durable file replacement: follow symbolic links to the file itself,
// write the new bytes into an exclusive temporary file beside it, give it the
// old file's owner and mode, sync it, rename it over the old one and sync the
// directory; devices and FIFOs get their bytes in place.
#include "files/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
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

// A uniquely named file created beside the target. Unless it has been
// renamed into place, it is closed and removed on every way out.
class TemporaryFile {
  public:
    TemporaryFile(const std::string& directory, mode_t creationMode) {
        std::uint64_t state = static_cast<std::uint64_t>(
                                  std::chrono::steady_clock::now().time_since_epoch().count()) ^
                              (static_cast<std::uint64_t>(::getpid()) << 32U);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string path = directory + "/.lumepath-save-" + randomSuffix(state);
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
    static std::string randomSuffix(std::uint64_t& state) {
        static constexpr std::string_view alphabet =
            "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        // splitmix64: enough to make clashes between concurrent saves unlikely;
        // O_EXCL makes them harmless.
        state += 0x9E3779B97F4A7C15ULL;
        std::uint64_t mixed = state;
        mixed = (mixed ^ (mixed >> 30U)) * 0xBF58476D1CE4E5B9ULL;
        mixed = (mixed ^ (mixed >> 27U)) * 0x94D049BB133111EBULL;
        mixed ^= mixed >> 31U;
        std::string suffix;
        for (int character = 0; character < 8; ++character) {
            suffix += alphabet[mixed % alphabet.size()];
            mixed /= alphabet.size();
        }
        return suffix;
    }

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

[[nodiscard]] bool replaceWholeFile(const ReplaceTarget& target, std::string_view bytes) {
    // rename checks only the directory's permission, so a file its owner
    // made read-only would be replaced silently without this check.
    if (target.kind == TargetKind::RegularFile &&
        ::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) {
        return false;
    }
    const std::string directory = directoryOf(target.path);
    // A new file is created with 0666 so that the umask (and any default
    // ACL of the directory) gives it the mode a plain create would give.
    TemporaryFile temporary(directory, target.kind == TargetKind::RegularFile ? 0600 : 0666);
    if (!temporary.isOpen()) {
        return false;
    }
    if (target.kind == TargetKind::RegularFile &&
        !takeOverOwnerAndMode(temporary.descriptor(), target.status)) {
        return false;
    }
    return writeAll(temporary.descriptor(), bytes) && ::fsync(temporary.descriptor()) == 0 &&
           temporary.closeChecked() && temporary.renameOver(target.path) &&
           syncDirectory(directory);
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
