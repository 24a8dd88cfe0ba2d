// The examples are part of the program itself rather than a file system
// image the page's glue would have to unpack: three small texts, written
// only when a folder starts empty.
#include "browser/built_in_examples.h"

#include <string_view>

namespace lumepath {

namespace {

struct BuiltInExample {
    const char* name;
    std::string_view bytes;
};

constexpr BuiltInExample builtInExamples[] = {
#include "built_in_examples.inc"
};

}  // namespace

bool writeBuiltInExamples(Folder& folder) {
    bool allWritten = true;
    for (const BuiltInExample& example : builtInExamples) {
        allWritten =
            folder.replaceFile(example.name, example.bytes) == WriteOutcome::Written && allWritten;
    }
    return allWritten;
}

}  // namespace lumepath
