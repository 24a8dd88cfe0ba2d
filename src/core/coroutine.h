// The coroutine support of whichever standard library builds the program:
// GCC's libstdc++ has <coroutine>, while the browser build's libc++ still
// keeps it in std::experimental. Everything else names lumepath::coro only.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace lumepath::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
}  // namespace lumepath::coro
#else
#include <experimental/coroutine>
namespace lumepath::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
}  // namespace lumepath::coro
#endif

// Handing control from one coroutine straight to another needs tail calls,
// which WebAssembly has only as an optional feature that this browser build
// does not enable. There a finished task resumes its awaiter as a plain call;
// the stack still unwinds at every wait for a key, so it never grows far.
#if defined(__wasm__) && !defined(__wasm_tail_call__)
#define LUMEPATH_SYMMETRIC_TRANSFER 0
#else
#define LUMEPATH_SYMMETRIC_TRANSFER 1
#endif
