// The counter behind the file replacement's seam. A program never sets a
// fault, so every call goes through unchanged.
#include "files/system_call_faults.h"

#include <utility>

namespace lumepath {
namespace {

SystemCallFault fault;
std::uint64_t callsMade = 0;
std::string struckCall;

}  // namespace

void injectSystemCallFault(SystemCallFault newFault) {
    fault = std::move(newFault);
    callsMade = 0;
    struckCall.clear();
}

std::uint64_t systemCallsMade() {
    return callsMade;
}

const std::string& lastStruckCall() {
    return struckCall;
}

namespace detail {

int nextCallFault(const char* callName) {
    if (!fault.callName.empty() && fault.callName != callName) {
        return 0;
    }
    ++callsMade;
    if (fault.callNumber == 0 || callsMade != fault.callNumber) {
        return 0;
    }
    struckCall = callName;
    return fault.error;
}

}  // namespace detail
}  // namespace lumepath
