// Saves killed half-way: a child process replaces one file over and over,
// alternating between two contents of different lengths, and is killed with
// SIGKILL at a random moment, a few hundred times, every other time through
// its whole process group. After every kill the file must be complete in one
// of the two contents, and nothing else may be visible: the only other entry
// allowed is a hidden temporary name of a save killed in the instant between
// naming its file and renaming it, which the next listing removes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "folder/leftover_saves.h"
#include "folder/replace_file.h"
#include "support/temporary_directory.h"
#include "support/working_directory.h"

namespace lumepath {
namespace {

namespace fs = std::filesystem;

using testing::entriesOf;
using testing::Names;
using testing::readFileBytes;
using testing::TemporaryDirectory;
using testing::writeFileBytes;

constexpr int killCount = 400;

std::string contentsOf(char fill, std::size_t lines) {
    std::string text;
    for (std::size_t line = 0; line < lines; ++line) {
        text += std::string(70, fill) + "\r\n";
    }
    return text;
}

[[noreturn]] void saveForever(const std::string& path, const std::string& first,
                              const std::string& second) {
    for (unsigned long save = 0;; ++save) {
        static_cast<void>(replaceFile(path, save % 2 == 0 ? second : first));
    }
}

TEST(ReplaceFileKilled, LeavesTheOldOrTheNewFileAndNothingElse) {
    TemporaryDirectory directory;
    const std::string path = directory / "plan.dat";
    const std::string oldText = contentsOf('o', 40);
    const std::string newText = contentsOf('n', 90);
    writeFileBytes(path, oldText);

    // How long one save takes here, so that the kills spread over a few saves.
    const auto start = std::chrono::steady_clock::now();
    constexpr int timedSaves = 20;
    for (int save = 0; save < timedSaves; ++save) {
        ASSERT_EQ(replaceFile(path, save % 2 == 0 ? newText : oldText), WriteOutcome::Written);
    }
    const auto saveMicroseconds =
        std::max<long long>(1, std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::steady_clock::now() - start)
                                       .count() /
                                   timedSaves);

    // Orphans of the killed savers, should a save ever start a process of its
    // own, become children of this process and are waited for below.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    std::mt19937 generator(20261224);
    std::uniform_int_distribution<long long> delay(saveMicroseconds, 5 * saveMicroseconds + 200);
    int strayKills = 0;
    int damagedKills = 0;
    int oldResults = 0;
    int newResults = 0;
    for (int kill = 0; kill < killCount; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::setpgid(0, 0);
            saveForever(path, oldText, newText);
        }
        // Set from both sides, so that the group exists before the kill.
        ::setpgid(child, child);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(generator)));
        const bool wholeGroup = kill % 2 == 1;
        ASSERT_EQ(::kill(wholeGroup ? -child : child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        while (::waitpid(-1, nullptr, 0) > 0) {
        }

        bool stray = false;
        for (const std::string& name : entriesOf(directory.path())) {
            if (name == "plan.dat") {
                continue;
            }
            if (!isLeftoverSaveName(name) || !fs::is_regular_file(directory / name)) {
                stray = true;
                fs::remove(directory / name);
            }
        }
        strayKills += stray ? 1 : 0;
        const std::string contents = readFileBytes(path);
        if (contents == oldText) {
            ++oldResults;
        } else if (contents == newText) {
            ++newResults;
        } else {
            ++damagedKills;
            writeFileBytes(path, oldText);
        }
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    // Each leftover is a kill that met a save between its link and its rename.
    const std::size_t leftoverKills = entriesOf(directory.path()).size() - 1;
    std::cout << "kills: " << killCount << ", visible stray files after " << strayKills
              << ", hidden leftovers " << leftoverKills << ", damaged files " << damagedKills
              << ", old contents " << oldResults << ", new contents " << newResults << ", one save "
              << saveMicroseconds << " us\n";
    EXPECT_EQ(strayKills, 0);
    // Once they are old enough, the leftovers are what a listing removes.
    removeLeftoverSaves(directory.path(),
                        static_cast<long long>(std::time(nullptr)) + leftoverSaveAgeSeconds + 1);
    EXPECT_EQ(entriesOf(directory.path()), Names{"plan.dat"});
    EXPECT_EQ(damagedKills, 0);
    // Both outcomes must have come up, or the kills never met a save at work.
    EXPECT_GT(oldResults, 0);
    EXPECT_GT(newResults, 0);
}

}  // namespace
}  // namespace lumepath
