// Tests of the durable file replacement, with bytes that mean nothing:
// replacing and creating files, links, the refusal of devices and FIFOs, and
// faults that are really provoked (no permission, read-only or full file
// systems, a file-size limit), each of which must keep the old file and leave
// no other file.
#include "folder/replace_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "files/system_call_faults.h"
#include "support/child_process.h"
#include "support/temporary_directory.h"
#include "support/working_directory.h"

namespace lumepath {
namespace {

namespace fs = std::filesystem;

using testing::becomeNobody;
using testing::entriesOf;
using testing::errorText;
using testing::inChildProcess;
using testing::mountPrivateTmpfs;
using testing::Names;
using testing::nobodyGroup;
using testing::nobodyUser;
using testing::openDescriptorCount;
using testing::readFileBytes;
using testing::rootNeeded;
using testing::TemporaryDirectory;
using testing::writeFileBytes;

const std::string newText = "the new contents\n";

std::string expectReplaceFails(const std::string& path) {
    if (replaceFile(path, newText) != WriteOutcome::Written) {
        return "";
    }
    return "replacing " + path + " succeeded";
}

class ReplaceFileTest : public ::testing::Test {
  protected:
    TemporaryDirectory directory;
    const std::string oldText = "the old contents,\r\nkept unless a replacement succeeds\r\n";
};

TEST_F(ReplaceFileTest, ReplacesAFileKeepingItsModeAndLeavesNoOtherFile) {
    const std::string name = directory / "plan.dat";
    writeFileBytes(name, oldText + "and a longer tail than the new text has\r\n");
    ASSERT_EQ(::chmod(name.c_str(), 0640), 0);
    ASSERT_EQ(replaceFile(name, newText), WriteOutcome::Written);
    EXPECT_EQ(readFileBytes(name), newText);
    struct stat status {};
    ASSERT_EQ(::stat(name.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(entriesOf(directory.path()), Names{"plan.dat"});
}

TEST_F(ReplaceFileTest, NewFileGetsTheModeOfAPlainCreate) {
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}}) {
        SCOPED_TRACE(mask);
        const std::string name = directory / ("new" + std::to_string(mask) + ".dat");
        const mode_t previousMask = ::umask(mask);
        ASSERT_EQ(replaceFile(name, newText), WriteOutcome::Written);
        ::umask(previousMask);
        struct stat status {};
        ASSERT_EQ(::stat(name.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0666u & ~mask);
        EXPECT_EQ(readFileBytes(name), newText);
    }
    EXPECT_EQ(entriesOf(directory.path()), (Names{"new0.dat", "new18.dat", "new63.dat"}));
}

TEST_F(ReplaceFileTest, NameWithoutDirectoryIsSavedInTheCurrentDirectory) {
    const testing::TemporaryWorkingDirectory here;  // comes back even when an assertion fails
    writeFileBytes("plan.dat", oldText);
    ASSERT_EQ(replaceFile("plan.dat", newText), WriteOutcome::Written);
    EXPECT_EQ(readFileBytes(here.path() / "plan.dat"), newText);
    EXPECT_EQ(entriesOf(here.path()), Names{"plan.dat"});
}

TEST_F(ReplaceFileTest, SymbolicLinksStayAndTheFileTheyLeadToIsReplaced) {
    fs::create_directory(directory / "real");
    writeFileBytes(directory / "real/plan.dat", oldText);
    fs::create_symlink("real/plan.dat", directory / "link.dat");
    fs::create_symlink(directory / "link.dat", directory / "link-to-link.dat");
    fs::create_symlink("real/fresh.dat", directory / "dangling.dat");

    ASSERT_EQ(replaceFile(directory / "link-to-link.dat", newText), WriteOutcome::Written);
    EXPECT_EQ(readFileBytes(directory / "real/plan.dat"), newText);
    EXPECT_EQ(fs::read_symlink(directory / "link.dat").string(), "real/plan.dat");
    EXPECT_EQ(fs::read_symlink(directory / "link-to-link.dat").string(), directory / "link.dat");

    // A link to a file that does not exist yet creates that file.
    ASSERT_EQ(replaceFile(directory / "dangling.dat", newText), WriteOutcome::Written);
    EXPECT_EQ(fs::read_symlink(directory / "dangling.dat").string(), "real/fresh.dat");
    EXPECT_EQ(readFileBytes(directory / "real/fresh.dat"), newText);

    EXPECT_EQ(entriesOf(directory.path()),
              (Names{"dangling.dat", "link-to-link.dat", "link.dat", "real"}));
    EXPECT_EQ(entriesOf(directory / "real"), (Names{"fresh.dat", "plan.dat"}));
}

// A FIFO whose reader has stopped would hold a save in its write for good,
// and a device takes bytes without keeping them as a file: neither is opened
// for writing, and neither changes. The child's hang watch ends a save that
// blocks.
TEST_F(ReplaceFileTest, AnythingButARegularFileIsRefusedUnopened) {
    const std::string fifo = directory / "plan.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const int filler = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(filler, 0);
    std::size_t filled = 0;
    const std::string block(4096, 'f');
    for (ssize_t count = 0; (count = ::write(filler, block.data(), block.size())) > 0;) {
        filled += static_cast<std::size_t>(count);
    }
    ::close(filler);
    fs::create_directory(directory / "folder");
    for (const std::string& name :
         {fifo, std::string("/dev/null"), std::string("/dev/full"), directory / "folder"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(inChildProcess([&]() -> std::string {
                      return replaceFile(name, newText) == WriteOutcome::NotRegularFile
                                 ? ""
                                 : "not refused as no regular file";
                  }),
                  "");
    }
    std::string received(filled + 4096, '\0');
    const ssize_t count = ::read(reader, received.data(), received.size());
    ::close(reader);
    EXPECT_EQ(count, static_cast<ssize_t>(filled));
    struct stat fifoStatus {};
    ASSERT_EQ(::stat(fifo.c_str(), &fifoStatus), 0);
    EXPECT_TRUE(S_ISFIFO(fifoStatus.st_mode));
    struct stat device {};
    ASSERT_EQ(::stat("/dev/full", &device), 0);
    EXPECT_TRUE(S_ISCHR(device.st_mode));
    EXPECT_EQ(entriesOf(directory.path()), (Names{"folder", "plan.fifo"}));
    EXPECT_EQ(entriesOf(directory / "folder"), Names{});
}

TEST_F(ReplaceFileTest, DescriptorsAreClosedOnSuccessAndFailure) {
    const int before = openDescriptorCount();
    EXPECT_EQ(replaceFile("/dev/full", newText), WriteOutcome::NotRegularFile);
    EXPECT_EQ(replaceFile(directory / "missing/plan.dat", newText), WriteOutcome::Failed);
    ASSERT_EQ(replaceFile(directory / "plan.dat", newText), WriteOutcome::Written);
    ASSERT_EQ(replaceFile(directory / "plan.dat", newText), WriteOutcome::Written);
    EXPECT_EQ(openDescriptorCount(), before);
}

// A POSIX ACL as the kernel keeps it in system.posix_acl_access: a version
// word (2), then per entry a tag, the permission bits and an id, all little
// endian, ordered by tag and id; ids other than named users' and groups' are
// 0xFFFFFFFF.
struct AclEntry {
    std::uint16_t tag;  // 0x01 owner, 0x02 named user, 0x04 group, 0x10 mask, 0x20 others
    std::uint16_t permissions;
    std::uint32_t id;
};

std::string aclValue(const std::vector<AclEntry>& entries) {
    std::string value;
    const auto append = [&value](std::uint32_t number, int bytes) {
        for (int byte = 0; byte < bytes; ++byte) {
            value += static_cast<char>((number >> (8 * byte)) & 0xFFU);
        }
    };
    append(2, 4);
    for (const AclEntry& entry : entries) {
        append(entry.tag, 2);
        append(entry.permissions, 2);
        append(entry.id, 4);
    }
    return value;
}

constexpr std::uint32_t noId = 0xFFFFFFFF;

std::string attribute(const std::string& path, const char* name) {
    std::string value(4096, '\0');
    const ssize_t size = ::lgetxattr(path.c_str(), name, value.data(), value.size());
    if (size < 0) {
        return "(" + errorText(name) + ")";
    }
    value.resize(static_cast<std::size_t>(size));
    return value;
}

bool setAttribute(const std::string& path, const char* name, const std::string& value) {
    return ::lsetxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

// Extended attributes and ACLs belong to the file, not to its contents: a
// save must not lose them. The ACL here gives nobody reading rights that
// the mode alone (0640, owned by root) does not, so it shows also in what
// nobody may do after the save; and the folder's default ACL, which a new
// file takes by itself, must not be added to a file that had no ACL.
TEST_F(ReplaceFileTest, ExtendedAttributesAndAclsAreKept) {
    const std::string name = directory / "plan.dat";
    writeFileBytes(name, oldText);
    if (!setAttribute(name, "user.lumepath.note", "left tube")) {
        GTEST_SKIP() << "this file system refuses user extended attributes: " << errorText("");
    }
    ASSERT_TRUE(setAttribute(name, "user.empty", ""));
    // owner rw, nobody r, group r, mask r, others nothing: the mode's group
    // bits are the mask's, so the mode reads 0640.
    const std::string acl = aclValue({{0x01, 6, noId},
                                      {0x02, 4, nobodyUser},
                                      {0x04, 4, noId},
                                      {0x10, 4, noId},
                                      {0x20, 0, noId}});
    ASSERT_TRUE(setAttribute(name, "system.posix_acl_access", acl)) << errorText("setting the ACL");
    struct stat before {};
    ASSERT_EQ(::stat(name.c_str(), &before), 0);
    ASSERT_EQ(before.st_mode & 07777, 0640u);

    // The folder gives every new file an ACL of its own (everyone rwx, as
    // far as the creation mode allows).
    const std::string plain = directory / "plain.dat";
    writeFileBytes(plain, oldText);
    const std::string folderDefault =
        aclValue({{0x01, 7, noId}, {0x04, 7, noId}, {0x10, 7, noId}, {0x20, 7, noId}});
    ASSERT_TRUE(setAttribute(directory.path(), "system.posix_acl_default", folderDefault));
    ASSERT_EQ(::chmod(plain.c_str(), 0604), 0);

    ASSERT_EQ(replaceFile(name, newText), WriteOutcome::Written);
    ASSERT_EQ(replaceFile(plain, newText), WriteOutcome::Written);
    EXPECT_EQ(readFileBytes(name), newText);
    EXPECT_EQ(attribute(name, "user.lumepath.note"), "left tube");
    EXPECT_EQ(attribute(name, "user.empty"), "");
    EXPECT_EQ(attribute(name, "system.posix_acl_access"), acl);
    struct stat after {};
    ASSERT_EQ(::stat(name.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_NE(after.st_ino, before.st_ino);  // replaced whole, not overwritten

    EXPECT_EQ(readFileBytes(plain), newText);
    EXPECT_EQ(::lgetxattr(plain.c_str(), "system.posix_acl_access", nullptr, 0), -1);
    EXPECT_EQ(errno, ENODATA);
    struct stat plainStatus {};
    ASSERT_EQ(::stat(plain.c_str(), &plainStatus), 0);
    EXPECT_EQ(plainStatus.st_mode & 07777, 0604u);
    EXPECT_EQ(entriesOf(directory.path()), (Names{"plain.dat", "plan.dat"}));

    if (::geteuid() == 0) {
        EXPECT_EQ(inChildProcess([&]() -> std::string {
                      const std::string dropped = becomeNobody(directory.path());
                      if (!dropped.empty()) {
                          return dropped;
                      }
                      return readFileBytes(name) == newText ? "" : "nobody cannot read the file";
                  }),
                  "");
    }
}

// Only a privileged process may set security.* attributes (other than file
// capabilities). Nobody's save of a file root gave one cannot copy it to a
// new file, so it goes into the old file's own bytes, and the attribute stays.
TEST_F(ReplaceFileTest, AnAttributeThatCannotBeCopiedSendsTheSaveInPlace) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << rootNeeded;
    }
    const std::string where = directory / "nobody's";
    const std::string name = where + "/plan.dat";
    fs::create_directory(where);
    writeFileBytes(name, oldText);
    if (!setAttribute(name, "security.lumepath", "root's mark")) {
        GTEST_SKIP() << "this file system refuses security attributes: " << errorText("");
    }
    ASSERT_EQ(::chown(name.c_str(), nobodyUser, nobodyGroup), 0);
    ASSERT_EQ(::chown(where.c_str(), nobodyUser, nobodyGroup), 0);
    struct stat before {};
    ASSERT_EQ(::stat(name.c_str(), &before), 0);
    EXPECT_EQ(inChildProcess([&]() -> std::string {
                  const std::string dropped = becomeNobody(directory.path());
                  if (!dropped.empty()) {
                      return dropped;
                  }
                  if (setAttribute(name, "security.lumepath", "root's mark") || errno != EPERM) {
                      return "nobody is not refused security attributes";
                  }
                  return replaceFile(name, newText) == WriteOutcome::Written ? ""
                                                                             : "the save failed";
              }),
              "");
    EXPECT_EQ(readFileBytes(name), newText);
    EXPECT_EQ(attribute(name, "security.lumepath"), "root's mark");
    struct stat after {};
    ASSERT_EQ(::stat(name.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(entriesOf(where), Names{"plan.dat"});
}

// Every name of a file with several links must see the new design, which
// only writing the file's own bytes gives.
TEST_F(ReplaceFileTest, EveryHardLinkSeesTheNewContents) {
    const std::string name = directory / "plan.dat";
    writeFileBytes(name, oldText);
    fs::create_directory(directory / "other");
    ASSERT_EQ(::link(name.c_str(), (directory / "copy.dat").c_str()), 0);
    ASSERT_EQ(::link(name.c_str(), (directory / "other/plan.dat").c_str()), 0);
    struct stat before {};
    ASSERT_EQ(::stat(name.c_str(), &before), 0);

    ASSERT_EQ(replaceFile(directory / "copy.dat", newText), WriteOutcome::Written);
    for (const std::string& link : {name, directory / "copy.dat", directory / "other/plan.dat"}) {
        SCOPED_TRACE(link);
        EXPECT_EQ(readFileBytes(link), newText);
        struct stat after {};
        ASSERT_EQ(::stat(link.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_nlink, 3u);
    }
    EXPECT_EQ(entriesOf(directory.path()), (Names{"copy.dat", "other", "plan.dat"}));
}

// In a sticky folder (like /tmp) anyone may create files, but only a file's
// owner may rename over it: nobody's save of root's file that nobody may
// write goes in place; one that nobody may not write fails as before.
TEST_F(ReplaceFileTest, StickyFolderFallsBackToWritingInPlace) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << rootNeeded;
    }
    struct Case {
        const char* name;
        mode_t fileMode;
        WriteOutcome expected;
    };
    const Case cases[] = {
        {"writable.dat", 0666, WriteOutcome::Written},
        {"read-only.dat", 0644, WriteOutcome::Failed},
    };
    const std::string where = directory / "sticky";
    fs::create_directory(where);
    ASSERT_EQ(::chmod(where.c_str(), 01777), 0);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string name = where + "/" + test.name;
        writeFileBytes(name, oldText);
        ASSERT_EQ(::chmod(name.c_str(), test.fileMode), 0);
        struct stat before {};
        ASSERT_EQ(::stat(name.c_str(), &before), 0);
        EXPECT_EQ(inChildProcess([&]() -> std::string {
                      const std::string dropped = becomeNobody(directory.path());
                      if (!dropped.empty()) {
                          return dropped;
                      }
                      return replaceFile(name, newText) == test.expected ? ""
                                                                         : "unexpected outcome";
                  }),
                  "");
        EXPECT_EQ(readFileBytes(name), test.expected == WriteOutcome::Written ? newText : oldText);
        struct stat after {};
        ASSERT_EQ(::stat(name.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, 0u);
        EXPECT_EQ(after.st_mode & 07777, test.fileMode);
    }
    EXPECT_EQ(entriesOf(where), (Names{"read-only.dat", "writable.dat"}));
}

// ---------------------------------------------------------------------------
// Faults: each must fail, keep the old file byte for byte and
// leave no other file in the directory.

class ReplaceFileFaults : public ReplaceFileTest {
  protected:
    void SetUp() override { writeFileBytes(directory / "plan.dat", oldText); }

    void expectOldFileAlone(const std::string& where) {
        EXPECT_EQ(readFileBytes(where + "/plan.dat"), oldText);
        EXPECT_EQ(entriesOf(where), Names{"plan.dat"});
    }

    // The same check for a child process, which can only report what it saw.
    std::string oldFileAloneReport(const std::string& where) const {
        std::string problem;
        if (readFileBytes(where + "/plan.dat") != oldText) {
            problem += "; the old file changed";
        }
        if (entriesOf(where) != Names{"plan.dat"}) {
            problem += "; other files were left";
        }
        return problem;
    }
};

TEST_F(ReplaceFileFaults, NamesThatCannotBeSaved) {
    fs::create_symlink("loop-b", directory / "loop-a");
    fs::create_symlink("loop-a", directory / "loop-b");
    fs::create_directory(directory / "folder");
    for (const std::string& name :
         {std::string(), directory / "folder", directory / "missing/plan.dat",
          directory / "plan.dat/", directory / "loop-a"}) {
        SCOPED_TRACE("[" + name + "]");
        EXPECT_NE(replaceFile(name, newText), WriteOutcome::Written);
    }
    EXPECT_EQ(readFileBytes(directory / "plan.dat"), oldText);
    EXPECT_EQ(entriesOf(directory.path()), (Names{"folder", "loop-a", "loop-b", "plan.dat"}));
    EXPECT_EQ(entriesOf(directory / "folder"), Names{});
}

// Run as nobody, since root may write anything. The first case is the one
// a rename alone would get wrong: the directory allows replacing the file,
// but the file itself may not be written.
TEST_F(ReplaceFileFaults, WithoutPermissionFails) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << rootNeeded;
    }
    struct Case {
        const char* description;
        mode_t directoryMode;
        uid_t fileOwner;
        mode_t fileMode;
        const char* target;
    };
    const Case cases[] = {
        {"read-only file in a writable directory", 0755, nobodyUser, 0444, "plan.dat"},
        {"another user's file in a writable directory", 0755, 0, 0644, "plan.dat"},
        {"new file in a read-only directory", 0555, nobodyUser, 0644, "new.dat"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.description);
        const std::string where = directory / test.description;
        fs::create_directory(where);
        writeFileBytes(where + "/plan.dat", oldText);
        ASSERT_EQ(::chown((where + "/plan.dat").c_str(), test.fileOwner, nobodyGroup), 0);
        ASSERT_EQ(::chmod((where + "/plan.dat").c_str(), test.fileMode), 0);
        ASSERT_EQ(::chown(where.c_str(), nobodyUser, nobodyGroup), 0);
        ASSERT_EQ(::chmod(where.c_str(), test.directoryMode), 0);
        EXPECT_EQ(inChildProcess([&] {
                      const std::string dropped = becomeNobody(directory.path());
                      return dropped.empty() ? expectReplaceFails(where + "/" + test.target)
                                             : dropped;
                  }),
                  "");
        expectOldFileAlone(where);
    }
}

// A directory that allows no new file leaves only the file's own bytes to
// overwrite: the save succeeds, growing and shrinking the same file.
TEST_F(ReplaceFileTest, WritableFileInAReadOnlyDirectoryIsRewrittenInPlace) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << rootNeeded;
    }
    const std::string where = directory / "read-only";
    const std::string name = where + "/plan.dat";
    fs::create_directory(where);
    writeFileBytes(name, oldText);
    ASSERT_EQ(::chown(name.c_str(), nobodyUser, nobodyGroup), 0);
    ASSERT_EQ(::chmod(name.c_str(), 0640), 0);
    ASSERT_EQ(::chown(where.c_str(), nobodyUser, nobodyGroup), 0);
    ASSERT_EQ(::chmod(where.c_str(), 0555), 0);
    struct stat before {};
    ASSERT_EQ(::stat(name.c_str(), &before), 0);
    const std::string longer = oldText + oldText + "and more\r\n";
    EXPECT_EQ(inChildProcess([&]() -> std::string {
                  std::string problem = becomeNobody(directory.path());
                  if (!problem.empty()) {
                      return problem;
                  }
                  if (replaceFile(name, longer) != WriteOutcome::Written) {
                      return "the longer contents were not written";
                  }
                  if (readFileBytes(name) != longer) {
                      return "the longer contents did not arrive whole";
                  }
                  if (replaceFile(name, newText) != WriteOutcome::Written) {
                      return "the shorter contents were not written";
                  }
                  return expectReplaceFails(where + "/new.dat");
              }),
              "");
    EXPECT_EQ(readFileBytes(name), newText);
    struct stat after {};
    ASSERT_EQ(::stat(name.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, nobodyUser);
    EXPECT_EQ(entriesOf(where), Names{"plan.dat"});
}

// Without /proc an ordinary user cannot give an unnamed file a name, so the
// replacement goes through a named temporary file, as on file systems that
// have no unnamed files; the result is the same.
TEST_F(ReplaceFileTest, WithoutProcANamedTemporaryFileServes) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << rootNeeded;
    }
    const std::string where = directory / "open";
    fs::create_directory(where);
    writeFileBytes(where + "/plan.dat", oldText);
    ASSERT_EQ(::chown((where + "/plan.dat").c_str(), nobodyUser, nobodyGroup), 0);
    ASSERT_EQ(::chmod((where + "/plan.dat").c_str(), 0640), 0);
    ASSERT_EQ(::chown(where.c_str(), nobodyUser, nobodyGroup), 0);
    EXPECT_EQ(inChildProcess([&]() -> std::string {
                  std::string problem = mountPrivateTmpfs("/proc", "size=4k");
                  if (problem.empty()) {
                      problem = becomeNobody(directory.path());
                  }
                  if (!problem.empty()) {
                      return problem;
                  }
                  if (fs::exists("/proc/self/fd")) {
                      return "/proc is still there";
                  }
                  if (replaceFile(where + "/plan.dat", newText) != WriteOutcome::Written ||
                      replaceFile(where + "/new.dat", newText) != WriteOutcome::Written) {
                      return "a replacement failed";
                  }
                  return "";
              }),
              "");
    EXPECT_EQ(readFileBytes(where + "/plan.dat"), newText);
    EXPECT_EQ(readFileBytes(where + "/new.dat"), newText);
    struct stat status {};
    ASSERT_EQ(::stat((where + "/plan.dat").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(entriesOf(where), (Names{"new.dat", "plan.dat"}));
}

TEST_F(ReplaceFileFaults, ReadOnlyFileSystemFails) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << rootNeeded;
    }
    const std::string mountPoint = directory / "mount";
    fs::create_directory(mountPoint);
    EXPECT_EQ(inChildProcess([&]() -> std::string {
                  std::string problem = mountPrivateTmpfs(mountPoint, "size=64k");
                  if (!problem.empty()) {
                      return problem;
                  }
                  writeFileBytes(mountPoint + "/plan.dat", oldText);
                  if (::mount("tmpfs", mountPoint.c_str(), nullptr, MS_REMOUNT | MS_RDONLY,
                              nullptr) != 0) {
                      return errorText("remounting read-only");
                  }
                  problem = expectReplaceFails(mountPoint + "/plan.dat") +
                            expectReplaceFails(mountPoint + "/new.dat");
                  return problem + oldFileAloneReport(mountPoint);
              }),
              "");
}

TEST_F(ReplaceFileFaults, FullFileSystemFailsAndKeepsTheOldFile) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << rootNeeded;
    }
    const std::string mountPoint = directory / "mount";
    fs::create_directory(mountPoint);
    EXPECT_EQ(inChildProcess([&]() -> std::string {
                  std::string problem = mountPrivateTmpfs(mountPoint, "size=4k");
                  if (!problem.empty()) {
                      return problem;
                  }
                  writeFileBytes(mountPoint + "/plan.dat", oldText);
                  struct statvfs space {};
                  if (::statvfs(mountPoint.c_str(), &space) != 0 || space.f_bavail != 0) {
                      return "the old file did not fill the file system";
                  }
                  problem = expectReplaceFails(mountPoint + "/plan.dat");
                  return problem + oldFileAloneReport(mountPoint);
              }),
              "");
}

// A file written in place (here one with two names) must not be cut short
// by a file-size limit: the limit is checked before the first byte, so both
// names keep the old design. SIGXFSZ is ignored as the programs ignore it.
TEST_F(ReplaceFileFaults, FileSizeLimitKeepsAHardLinkedFileWhole) {
    const std::string name = directory / "plan.dat";
    const std::string link = directory / "link.dat";
    ASSERT_EQ(::link(name.c_str(), link.c_str()), 0);
    const std::string longer = oldText + oldText + oldText;
    EXPECT_EQ(inChildProcess([&]() -> std::string {
                  ::signal(SIGXFSZ, SIG_IGN);
                  const rlimit limit{oldText.size() + 10, oldText.size() + 10};
                  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                      return errorText("setrlimit");
                  }
                  errno = 0;
                  if (replaceFile(name, longer) != WriteOutcome::Failed) {
                      return "the save past the limit did not fail";
                  }
                  if (errno != EFBIG) {
                      return errorText("a failure other than EFBIG");
                  }
                  return replaceFile(name, newText) == WriteOutcome::Written
                             ? ""
                             : "the save within the limit failed";
              }),
              "");
    EXPECT_EQ(readFileBytes(name), newText);
    EXPECT_EQ(readFileBytes(link), newText);
    // The failed save in between is seen here: had it cut the file at the
    // limit, the shorter save would still have succeeded, so the child
    // checks the bytes after it too.
    EXPECT_EQ(inChildProcess([&]() -> std::string {
                  ::signal(SIGXFSZ, SIG_IGN);
                  const rlimit limit{newText.size() + 10, newText.size() + 10};
                  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                      return errorText("setrlimit");
                  }
                  static_cast<void>(replaceFile(link, longer));
                  return readFileBytes(name) == newText && readFileBytes(link) == newText
                             ? ""
                             : "the file was cut short: [" + readFileBytes(name) + "]";
              }),
              "");
    EXPECT_EQ(entriesOf(directory.path()), (Names{"link.dat", "plan.dat"}));
}

// A full disk under a hard-linked design: the room is secured before the
// first byte, by reserving the blocks, or, where the file system cannot
// (told here through the seam), by counting the free space.
TEST_F(ReplaceFileFaults, FullFileSystemKeepsAHardLinkedFileWhole) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << rootNeeded;
    }
    const std::string mountPoint = directory / "mount";
    fs::create_directory(mountPoint);
    for (const bool reservationRefused : {false, true}) {
        SCOPED_TRACE(reservationRefused ? "no reservation: free space counted" : "reserved");
        EXPECT_EQ(inChildProcess([&]() -> std::string {
                      std::string problem = mountPrivateTmpfs(mountPoint, "size=16k");
                      if (!problem.empty()) {
                          return problem;
                      }
                      const std::string name = mountPoint + "/plan.dat";
                      writeFileBytes(name, oldText);
                      if (::link(name.c_str(), (mountPoint + "/link.dat").c_str()) != 0) {
                          return errorText("link");
                      }
                      // The rest of the file system filled, page by page.
                      const int filler = ::open((mountPoint + "/filler").c_str(),
                                                O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                      const std::string page(4096, 'x');
                      while (::write(filler, page.data(), page.size()) > 0) {
                      }
                      ::close(filler);
                      if (reservationRefused) {
                          injectSystemCallFault(
                              {.callNumber = 1, .error = EOPNOTSUPP, .callName = "fallocate"});
                      }
                      const std::string larger(3 * 4096, 'n');
                      const WriteOutcome outcome = replaceFile(name, larger);
                      const int error = errno;
                      const bool reservationAsked = systemCallsMade() == 1;
                      injectSystemCallFault({});
                      if (outcome != WriteOutcome::Failed || error != ENOSPC) {
                          return "the save did not fail for want of room";
                      }
                      if (reservationRefused && !reservationAsked) {
                          return "no reservation was asked for";
                      }
                      if (readFileBytes(name) != oldText ||
                          readFileBytes(mountPoint + "/link.dat") != oldText) {
                          return "the design was cut: [" + readFileBytes(name) + "]";
                      }
                      return "";
                  }),
                  "");
    }
}

}  // namespace
}  // namespace lumepath
