#include "browser/whole_file.h"

#include "browser/memory_files.h"
#include "browser/page_files.h"

namespace lumepath {

// Straight into the page's files, without the C library's streams, which
// the program would otherwise carry for these few writes alone.
bool writeWholeFile(const char* path, std::string_view bytes) {
    return writeWholeMemoryFile(pageFiles(), path, bytes) != nullptr;
}

}  // namespace lumepath
