#include "folder/design_save.h"

#include "core/program_failure.h"
#include "files/design_writer.h"

namespace lumepath {

WriteOutcome writeDesignFile(Folder& folder, const std::string& name, const Design& design) {
    // The whole text first: a design that cannot be written touches no file.
    std::string text;
    try {
        text = designFileText(design);
    } catch (const ProgramFailure&) {
        return WriteOutcome::Failed;
    }
    return folder.replaceFile(name, text);
}

}  // namespace lumepath
