// Where a flow waits for its host's next key. The flow awaits next(); the
// host, which owns the keys, hands one over with deliver(), which runs the
// flow on until it waits again or ends, and then returns to the host.
#pragma once

#include <exception>
#include <string>
#include <utility>

#include "core/coroutine.h"

namespace lumepath {

class KeyWait {
  public:
    struct Awaiter {
        KeyWait& wait;
        bool await_ready() const noexcept { return false; }
        void await_suspend(coro::coroutine_handle<> flow) noexcept { wait.waiting_ = flow; }
        std::string await_resume() {
            if (wait.interruption_) {
                std::rethrow_exception(std::exchange(wait.interruption_, nullptr));
            }
            return std::move(wait.key_);
        }
    };

    // co_await keys.next() gives the next key text, never an empty one.
    Awaiter next() { return Awaiter{*this}; }
    bool waiting() const { return static_cast<bool>(waiting_); }
    // Only while waiting().
    void deliver(std::string keyText) {
        key_ = std::move(keyText);
        std::exchange(waiting_, nullptr).resume();
    }
    // Only while waiting(): the flow raises interruption where it waits, as
    // if the wait had failed, and runs on from where that is caught.
    void interrupt(std::exception_ptr interruption) {
        interruption_ = std::move(interruption);
        std::exchange(waiting_, nullptr).resume();
    }

  private:
    coro::coroutine_handle<> waiting_;
    std::string key_;
    std::exception_ptr interruption_;
};

}  // namespace lumepath
