// The tests as the program's host: a list of key texts handed over one at a
// time to a flow (a question, the file-name prompt) or to the whole program.
// When the keys run out while the flow still waits, it ends as the program
// does when its window is closed.
#pragma once

#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>

#include "app/program.h"
#include "core/key_wait.h"
#include "core/program_end.h"
#include "core/task.h"

namespace lumepath::testing {

class ScriptedKeys : public KeyWait {
  public:
    // Each code point of typed as its own key.
    void type(std::string_view typed);
    void press(std::initializer_list<std::string_view> keyTexts);
    void push(std::string keyText);
    bool waiting() const { return !keys_.empty(); }  // keys the flow has not taken
    std::string take();                              // empty text when none is left

    // Runs task on these keys until it finishes, and gives its result or
    // throws what it threw; throws ProgramEnd when the keys run out first.
    template <typename T>
    T run(Task<T> task) {
        task.start();
        while (!task.done()) {
            if (keys_.empty()) {
                throw ProgramEnd{};
            }
            deliver(take());
        }
        return task.result();
    }

  private:
    std::deque<std::string> keys_;
};

// The whole program on keys, as the replay tool runs it: it ends with the
// status of a Quit, or 0 with the Screen closed once the keys have run out.
int runProgram(Screen& screen, ScriptedKeys& keys, const RedrawObserver& afterRedraw = {});

}  // namespace lumepath::testing
