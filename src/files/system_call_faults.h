// A seam in the system calls of the file replacement: a test can make the
// Nth of them fail with an error of its choosing, so that every way out of a
// save is taken on any machine, without root and without a full disk. A call
// refused with EINTR is made again, as a signal's interruption would be.
#pragma once

#include <cerrno>
#include <cstdint>
#include <string>

namespace lumepath {

struct SystemCallFault {
    std::uint64_t callNumber = 0;  // counted from 1 since the fault was set; 0: none
    int error = 0;                 // the errno the call fails with
    std::string callName;          // when set, only calls of this name count
};

// Sets the fault and counts the calls afresh; the fault strikes once.
void injectSystemCallFault(SystemCallFault fault);

// The calls made since the fault was last set (of its name, if it has one),
// and the name of the call that was struck (empty while none has been).
std::uint64_t systemCallsMade();
const std::string& lastStruckCall();

namespace detail {
// The injected error for the next call of that name, or 0.
int nextCallFault(const char* callName);
}  // namespace detail

// Makes call (a lambda around one system call that returns -1 and sets errno
// on failure), unless the injected fault strikes it, and again while it is
// interrupted by a signal.
template <typename Call>
auto systemCall(const char* callName, const Call& call) -> decltype(call()) {
    for (;;) {
        decltype(call()) result = -1;
        if (const int error = detail::nextCallFault(callName); error != 0) {
            errno = error;
        } else {
            result = call();
        }
        if (result != -1 || errno != EINTR) {
            return result;
        }
    }
}

}  // namespace lumepath
