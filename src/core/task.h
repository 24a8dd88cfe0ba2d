// A coroutine that yields a T to whoever awaits it. It starts only when it is
// awaited (or started by a host), and on finishing hands control straight back
// to its awaiter, so that a chain of nested flows resumes and suspends as one
// without growing the stack. Whatever it throws is kept and thrown again from
// the awaiter, so a failure travels up the chain as if the calls were plain.
#pragma once

#include <exception>
#include <optional>
#include <utility>

#include "core/coroutine.h"

namespace lumepath {

template <typename T>
class Task;

namespace task_detail {

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
#if LUMEPATH_SYMMETRIC_TRANSFER
    template <typename Promise>
    coro::coroutine_handle<> await_suspend(coro::coroutine_handle<Promise> finished) noexcept {
        if (const coro::coroutine_handle<> awaiter = finished.promise().continuation) {
            return awaiter;
        }
        return coro::noop_coroutine();  // a host started it: back to the host
    }
#else
    template <typename Promise>
    void await_suspend(coro::coroutine_handle<Promise> finished) noexcept {
        if (coro::coroutine_handle<> awaiter = finished.promise().continuation) {
            awaiter.resume();  // may destroy this frame: nothing of it is touched after
        }
    }
#endif
    void await_resume() const noexcept {}
};

struct PromiseBase {
    coro::coroutine_handle<> continuation;
    std::exception_ptr failure;

    coro::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { failure = std::current_exception(); }
    void rethrowFailure() const {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
};

template <typename T>
struct Promise : PromiseBase {
    std::optional<T> value;
    Task<T> get_return_object();
    template <typename U>
    void return_value(U&& result) {
        value.emplace(std::forward<U>(result));
    }
    T take() {
        rethrowFailure();
        return std::move(*value);
    }
};

template <>
struct Promise<void> : PromiseBase {
    Task<void> get_return_object();
    void return_void() const noexcept {}
    void take() const { rethrowFailure(); }
};

}  // namespace task_detail

template <typename T = void>
class [[nodiscard]] Task {
  public:
    using promise_type = task_detail::Promise<T>;
    using Handle = coro::coroutine_handle<promise_type>;

    explicit Task(Handle handle) : handle_(handle) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    // Awaiting a task runs it until it first waits; the awaiter resumes once
    // the task has finished, with its result or its exception.
    auto operator co_await() && noexcept {
        struct Awaiter {
            Handle handle;
            bool await_ready() const noexcept { return false; }
#if LUMEPATH_SYMMETRIC_TRANSFER
            coro::coroutine_handle<> await_suspend(coro::coroutine_handle<> awaiter) noexcept {
                handle.promise().continuation = awaiter;
                return handle;
            }
#else
            void await_suspend(coro::coroutine_handle<> awaiter) noexcept {
                handle.promise().continuation = awaiter;
                handle.resume();
            }
#endif
            T await_resume() {
                return handle.promise().take();
            }
        };
        return Awaiter{handle_};
    }

    // For a host at the top of a chain: run until the first wait.
    void start() {
        handle_.resume();
    }
    bool done() const {
        return handle_.done();
    }
    // Only once done(): the result, or the exception the task ended with.
    T result() {
        return handle_.promise().take();
    }

  private:
    void reset() {
        if (handle_) {
            handle_.destroy();  // also destroys the tasks it is awaiting
            handle_ = nullptr;
        }
    }

    Handle handle_;
};

namespace task_detail {

template <typename T>
Task<T> Promise<T>::get_return_object() {
    return Task<T>(Task<T>::Handle::from_promise(*this));
}

inline Task<void> Promise<void>::get_return_object() {
    return Task<void>(Task<void>::Handle::from_promise(*this));
}

}  // namespace task_detail

}  // namespace lumepath
