// An open file descriptor that is closed on every way out, for the reader
// and for the file replacement.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "files/system_call_faults.h"

namespace lumepath {

class FileDescriptor {
  public:
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }

    bool isOpen() const { return descriptor_ >= 0; }
    int get() const { return descriptor_; }

    // A close can report a write that failed late (on network file systems).
    // It is never made again: Linux lets the descriptor go even when the
    // close is interrupted, and the callers have synced the bytes before, so
    // an interruption loses nothing.
    [[nodiscard]] bool closeChecked() {
        const int descriptor = std::exchange(descriptor_, -1);
        if (const int error = detail::nextCallFault("close"); error != 0) {
            ::close(descriptor);
            errno = error;
        } else if (::close(descriptor) == 0) {
            return true;
        }
        return errno == EINTR;
    }

  private:
    int descriptor_;
};

}  // namespace lumepath
