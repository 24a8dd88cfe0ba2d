// What the page calls in the program: the whole of it, exported from the
// module. The page pushes the keys in one at a time and asks for the picture
// once no key waits; the program hands it the rows that changed and rings
// its bell through the page (browser_host.h) and keeps its designs in the
// page's folder (page_folder.h); a design crosses as the bytes a save would
// write.
#pragma once

#include "core/design.h"

extern "C" {

// Writes the examples into the folder, which the page has found new; false
// when one could not be written.
bool lumepath_write_examples();

// Runs the program to its first wait for a key, in the folder as the page
// has filled it.
void lumepath_start();

// Rings the bells rung since the last call and hands the page the rows of
// the picture drawn on since then (all of them the first time).
void lumepath_present();

// Runs the program on with one key text (a UTF-8 character, or NUL and a
// scan code) of size bytes, until it waits for the next key or ends. Keys
// after the end are ignored. Nothing is presented until lumepath_present.
void lumepath_key(const char* keyText, int size);

// Tells the program that the page has changed its folder (an upload): while
// the file listing is on the screen it is drawn again as at start, with the
// prompt and the line typed so far, and true is returned; anywhere else
// nothing changes. Nothing is presented until lumepath_present.
bool lumepath_folder_changed();

// The name of the design in use, empty while no main screen has shown one
// (a name typed at the first prompt is not a design yet) and after the end.
const char* lumepath_current_file_name();

// The design in use as a save would write it, NUL-terminated; null while no
// design is shown or it has no such text. Valid until the next call.
const char* lumepath_design_text();

// Whether the design in use differs from what its file in the folder holds,
// compared as a save would write both (true when the file is gone); false
// while no design is shown.
bool lumepath_design_unsaved();

// Why the program's reader refuses the size bytes at bytes as a design (a
// linked one), or an empty text when it reads them.
const char* lumepath_design_fault(const char* bytes, int size);

// The screen's text grid, row by row, for the screen-reader mirror.
const char* lumepath_screen_text();

// The screen in words, as a small JSON object made from the program's state
// (screen_words.h): where the program is (main, question, prompt, ended),
// the selected row with its value, unit and what it sets, the prism, the
// rays' view, a question and its answer so far, the line last written, and
// what the folder did since the last call (a save, a read that failed),
// which the call forgets. Valid until the next call.
const char* lumepath_screen_words();

// Draws the screen in the high-contrast colours (high_contrast.h), or in the
// program's own again, and hands the page the whole picture at once.
void lumepath_set_high_contrast(bool on);
}

namespace lumepath {

// The design in use for the program's other parts in the module (the report
// panel), null while lumepath_current_file_name() is empty.
const Design* designInUse();

}  // namespace lumepath
