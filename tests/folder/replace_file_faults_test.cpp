// Every system call of a save made to fail in turn through the seam of
// system_call_faults.h, with the errors a real disk gives (no room, an
// input/output error, a refusal, an interrupting signal), for each way a
// save can go: a new file, a file replaced whole, a hard-linked file written
// in place. Whatever call fails, each name holds the old bytes or the new
// ones whole, no other file is left and no descriptor stays open; an
// interruption is never a failure. It needs neither root nor a full disk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "files/system_call_faults.h"
#include "folder/replace_file.h"
#include "support/temporary_directory.h"
#include "support/working_directory.h"

namespace lumepath {
namespace {

using testing::entriesOf;
using testing::Names;
using testing::openDescriptorCount;
using testing::readFileBytes;
using testing::TemporaryDirectory;
using testing::writeFileBytes;

const std::string oldText = "the old contents, longer than the new ones,\r\nkept unless saved\r\n";
const std::string newText = "the new contents\r\n";

enum class SaveWay { NewFile, WholeFile, InPlace };

struct SaveCase {
    const char* name;
    SaveWay way;
    std::string bytes;
};

// The fault is always taken back, however the test ends.
struct FaultScope {
    explicit FaultScope(SystemCallFault fault) { injectSystemCallFault(std::move(fault)); }
    ~FaultScope() { injectSystemCallFault({}); }
    FaultScope(const FaultScope&) = delete;
    FaultScope& operator=(const FaultScope&) = delete;
};

class ReplaceFileUnderFaults : public ::testing::TestWithParam<SaveCase> {
  protected:
    // The folder as the save finds it; the names that must all end up
    // holding the same bytes.
    std::vector<std::string> prepare() {
        const std::string plan = directory / "plan.dat";
        if (GetParam().way == SaveWay::NewFile) {
            return {plan};
        }
        writeFileBytes(plan, oldText);
        EXPECT_EQ(::chmod(plan.c_str(), 0640), 0);
        if (GetParam().way == SaveWay::WholeFile) {
            return {plan};
        }
        const std::string link = directory / "link.dat";
        EXPECT_EQ(::link(plan.c_str(), link.c_str()), 0);
        return {plan, link};
    }

    void clear() {
        for (const std::string& name : entriesOf(directory.path())) {
            ::unlink((directory / name).c_str());
        }
    }

    Names expectedEntries() const {
        return GetParam().way == SaveWay::InPlace ? Names{"link.dat", "plan.dat"}
                                                  : Names{"plan.dat"};
    }

    // What the names hold after a save that came to outcome: empty when all
    // is as it must be, else what is wrong.
    std::string problemsAfter(WriteOutcome outcome, const std::vector<std::string>& names,
                              bool mustBeNew) const {
        const std::string& wanted = GetParam().bytes;
        std::string problems;
        for (const std::string& name : names) {
            struct stat status {};
            const bool present = ::stat(name.c_str(), &status) == 0;
            const std::string held = present ? readFileBytes(name) : std::string();
            const bool isNew = present && held == wanted;
            const bool isOld =
                GetParam().way == SaveWay::NewFile ? !present : present && held == oldText;
            if ((outcome == WriteOutcome::Written || mustBeNew) ? !isNew : !isNew && !isOld) {
                problems += "; " + name + " holds [" + held + "]";
            }
            if (present && GetParam().way != SaveWay::NewFile && (status.st_mode & 07777) != 0640) {
                problems += "; " + name + " lost its mode";
            }
        }
        const Names left = entriesOf(directory.path());
        if (GetParam().way == SaveWay::NewFile ? left != Names{} && left != Names{"plan.dat"}
                                               : left != expectedEntries()) {
            problems += "; other files were left";
        }
        return problems;
    }

    TemporaryDirectory directory;
};

// The calls a save makes when nothing fails, so that the faults below strike
// each of them once and the loop knows where to stop.
std::uint64_t callsOfAFaultlessSave(const SaveCase& save, const std::string& path) {
    const FaultScope none({});
    EXPECT_EQ(replaceFile(path, save.bytes), WriteOutcome::Written);
    return systemCallsMade();
}

TEST_P(ReplaceFileUnderFaults, EveryCallFailingLeavesOldOrNewWhole) {
    const std::vector<std::string> names = prepare();
    const std::uint64_t calls = callsOfAFaultlessSave(GetParam(), names.front());
    ASSERT_GT(calls, 3u);
    for (const int error : {ENOSPC, EIO, EACCES, EINTR}) {
        for (std::uint64_t call = 1; call <= calls; ++call) {
            clear();
            prepare();
            const int descriptorsBefore = openDescriptorCount();
            WriteOutcome outcome = WriteOutcome::Failed;
            std::string struck;
            {
                const FaultScope fault({.callNumber = call, .error = error, .callName = {}});
                outcome = replaceFile(names.front(), GetParam().bytes);
                struck = lastStruckCall();
            }
            SCOPED_TRACE("call " + std::to_string(call) + " (" + struck + ") failing with " +
                         std::strerror(error));
            ASSERT_FALSE(struck.empty());
            EXPECT_EQ(problemsAfter(outcome, names, error == EINTR), "");
            if (error == EINTR) {
                EXPECT_EQ(outcome, WriteOutcome::Written);
            }
            EXPECT_EQ(openDescriptorCount(), descriptorsBefore);
            // A write that fails in place is undone: the old bytes are back.
            if (GetParam().way == SaveWay::InPlace && struck == "write" && error != EINTR) {
                EXPECT_EQ(outcome, WriteOutcome::Failed);
                for (const std::string& name : names) {
                    EXPECT_EQ(readFileBytes(name), oldText) << name;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    ReplaceFile, ReplaceFileUnderFaults,
    ::testing::Values(SaveCase{"NewFile", SaveWay::NewFile, newText},
                      SaveCase{"WholeFile", SaveWay::WholeFile, newText},
                      SaveCase{"InPlaceShorter", SaveWay::InPlace, newText},
                      SaveCase{"InPlaceLonger", SaveWay::InPlace, oldText + newText + oldText}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

// The seam itself: it strikes the one call it was told to, once, and counts
// only the calls of the name it was given.
TEST(SystemCallFaults, StrikeTheNthCallOfTheirNameOnce) {
    TemporaryDirectory directory;
    const std::string plan = directory / "plan.dat";
    writeFileBytes(plan, oldText);
    ASSERT_EQ(::link(plan.c_str(), (directory / "link.dat").c_str()), 0);
    {
        const FaultScope fault({.callNumber = 1, .error = ENOSPC, .callName = "fallocate"});
        EXPECT_EQ(replaceFile(plan, oldText + oldText), WriteOutcome::Failed);
        EXPECT_EQ(lastStruckCall(), "fallocate");
        EXPECT_EQ(systemCallsMade(), 1u);
        EXPECT_EQ(errno, ENOSPC);
    }
    EXPECT_EQ(readFileBytes(plan), oldText);
    {
        const FaultScope fault({.callNumber = 2, .error = EIO, .callName = "write"});
        EXPECT_EQ(replaceFile(plan, newText), WriteOutcome::Written);  // one write suffices
        EXPECT_EQ(lastStruckCall(), "");
    }
    EXPECT_EQ(readFileBytes(directory / "link.dat"), newText);
}

}  // namespace
}  // namespace lumepath
