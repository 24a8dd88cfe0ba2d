// An open file descriptor that is closed on every way out, for the reader
// and for the file replacement.
#pragma once

#include <unistd.h>

#include <utility>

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
    [[nodiscard]] bool closeChecked() { return ::close(std::exchange(descriptor_, -1)) == 0; }

  private:
    int descriptor_;
};

}  // namespace lumepath
