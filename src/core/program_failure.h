// The one kind of failure: whatever cannot go on raises it where it happens,
// and only the failure route (back to the file-name prompt) catches it.
#pragma once

#include <exception>

namespace lumepath {

// What failed, as the place that raises the failure knows it.
enum class FailureReason {
    FileMissing,        // no file of that name (or a folder on its way is missing)
    NotRegularFile,     // a device, a pipe, a socket
    Directory,          // a folder where a file was wanted
    Unreadable,         // the system refused to open or read it (errno says why)
    NotADesign,         // too few items, or an item longer than any design holds
    FileTooLarge,       // a file far larger than any design
    UnwritableName,     // a prism name that a design file cannot hold
    NumberOutOfRange,   // a number text past what its field or a float can hold
    DivisionByZero,     // a formula's divisor is zero
    ResultOutOfRange,   // a formula's result past the float range, or not a number
    BadScreenArgument,  // a colour, position or radius the screen cannot take
    FileNameTooShort,   // a file name of fewer than four characters
    EmptyFolder,        // nothing to list in the current folder
    FileSystemUnknown,  // the free space of the current folder cannot be found
};

// The main program never tells the user what failed, it only returns to
// the file-name prompt; the reason and the message are for whoever calls the
// program's parts from elsewhere (the report) and for a debugger. The
// message is a literal, so that a failure is copied without allocating.
class ProgramFailure final : public std::exception {
  public:
    ProgramFailure(FailureReason reason, const char* message, int systemError = 0) noexcept
        : reason_(reason), message_(message), systemError_(systemError) {}

    FailureReason reason() const noexcept { return reason_; }
    // The errno of a refused system call, 0 when the failure is not one.
    int systemError() const noexcept { return systemError_; }
    const char* what() const noexcept override { return message_; }

  private:
    FailureReason reason_;
    const char* message_;
    int systemError_;
};

}  // namespace lumepath
