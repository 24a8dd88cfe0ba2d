// The design in use as the page's other parts take it from the program: the
// bytes a save would write, in a scratch file of the program's own folders.
#pragma once

namespace lumepath {

// Where the page, the report panel and the program hand a design to each other.
inline constexpr const char* linkScratchPath = "/tmp/link.DAT";

}  // namespace lumepath

extern "C" {

// The name of the design in use, empty while no main screen has shown one.
const char* lumepath_current_file_name();

// Writes the design in use to linkScratchPath; false while no design is
// shown or it has no text form.
bool lumepath_write_link_design();
}
