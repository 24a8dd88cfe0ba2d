// The folder's deeds noted on their way through.
#include "browser/folder_watch.h"

#include <utility>

#include "core/program_failure.h"

namespace lumepath {

void WatchedFolder::readDesign(const std::string& name, Design& design) const {
    try {
        folder_.readDesign(name, design);
    } catch (const ProgramFailure& failure) {
        // A later failure overwrites this one; reading "." from a PageFolder leaves ".: a folder,
        // not a file".
        deeds_.notRead = failure.reason() == FailureReason::FileMissing
                             ? name + " not found"
                             : name + ": " + failure.what();
        // Rethrown unchanged, so the caller still handles the failure itself.
        throw;
    }
}

WriteOutcome WatchedFolder::replaceFile(const std::string& name, std::string_view bytes) {
    const WriteOutcome outcome = folder_.replaceFile(name, bytes);
    if (outcome == WriteOutcome::Written) {
        deeds_.saved = name;
    } else {
        // An earlier success stays in saved, so both names can be set at once.
        deeds_.notWritten = name;
    }
    return outcome;
}

FolderDeeds WatchedFolder::takeDeeds() {
    // Copies out and empties in one step, so no deed is told twice.
    return std::exchange(deeds_, FolderDeeds{});
}

}  // namespace lumepath
