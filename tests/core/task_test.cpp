// The coroutine plumbing of the flows: nested tasks resume where they waited,
// results and exceptions travel up the chain as with plain calls, and a chain
// dropped while it waits cleans up every frame.
#include "core/task.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/key_wait.h"
#include "core/program_end.h"
#include "core/program_failure.h"

namespace lumepath {
namespace {

// Counts the frames alive, so that a test can see them go.
struct FrameGuard {
    explicit FrameGuard(int& alive) : alive_(alive) { ++alive_; }
    ~FrameGuard() { --alive_; }
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;
    int& alive_;
};

// Two keys joined; "!" as the first key fails, "." ends.
Task<std::string> pair(KeyWait& keys, int& alive) {
    const FrameGuard guard(alive);
    std::string first = co_await keys.next();
    if (first == "!") {
        throw ProgramFailure(FailureReason::NotADesign, "a pair begun with !");
    }
    if (first == ".") {
        throw ProgramEnd{};
    }
    co_return first + co_await keys.next();
}

// Pairs until two have been read, a failed pair being skipped as the failure
// route skips a failed step.
Task<std::string> twoPairs(KeyWait& keys, int& alive) {
    const FrameGuard guard(alive);
    std::vector<std::string> pairs;
    while (pairs.size() < 2) {
        try {
            pairs.push_back(co_await pair(keys, alive));
        } catch (const ProgramFailure&) {
            pairs.clear();
        }
    }
    co_return pairs[0] + "+" + pairs[1];
}

TEST(Task, KeysResumeTheInnermostWaitAndResultsAndFailuresTravelUp) {
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        bool finished;
        std::string result;  // when finished without ProgramEnd
        bool ended;          // ProgramEnd reached the host
    };
    const std::vector<Case> cases = {
        {"two pairs", {"a", "b", "c", "d"}, true, "ab+cd", false},
        {"one key short", {"a", "b", "c"}, false, "", false},
        {"a failure inside is caught by the outer task",
         {"a", "b", "!", "c", "d", "e", "f"},
         true,
         "cd+ef",
         false},
        {"an ending passes through to the host", {"a", "b", "."}, true, "", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        int alive = 0;
        KeyWait keys;
        {
            Task<std::string> task = twoPairs(keys, alive);
            EXPECT_EQ(alive, 0);  // nothing runs before it is started
            task.start();
            EXPECT_EQ(alive, 2);  // the outer task and the first pair wait
            for (const std::string& key : test.keys) {
                ASSERT_TRUE(keys.waiting());
                keys.deliver(key);
            }
            EXPECT_EQ(task.done(), test.finished);
            EXPECT_EQ(keys.waiting(), !test.finished);
            if (test.finished && test.ended) {
                EXPECT_THROW(task.result(), ProgramEnd);
            } else if (test.finished) {
                EXPECT_EQ(task.result(), test.result);
            }
            EXPECT_EQ(alive, test.finished ? 0 : 2);
        }
        EXPECT_EQ(alive, 0);  // a task dropped while it waits destroys what it awaited
    }
}

}  // namespace
}  // namespace lumepath
