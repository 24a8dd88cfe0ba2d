// The program as the page's parts call it: the functions page_api.h
// exports, with keys and designs crossing as bytes.

// calls: what createLumepath gave, once the program runs.
export function programCalls(calls) {
    // A text the program hands over ends at its NUL.
    const bytesAt = (pointer) => calls.HEAPU8.slice(pointer, calls.HEAPU8.indexOf(0, pointer));
    return {
        writeExamples: () => Boolean(calls._lumepath_write_examples()),
        start: () => calls._lumepath_start(),
        present: () => calls._lumepath_present(),
        key: (keyText) =>
            calls.ccall('lumepath_key', null, ['array', 'number'], [keyText, keyText.length]),
        // Draws the listing again should it be on the screen (the folder changed).
        folderChanged: () => Boolean(calls._lumepath_folder_changed()),
        currentFileName: () => calls.UTF8ToString(calls._lumepath_current_file_name()),
        // The design in use as a save would write it, or null.
        designText: () => {
            const pointer = calls._lumepath_design_text();
            return pointer ? bytesAt(pointer) : null;
        },
        // Whether the design in use differs from what its file holds.
        designUnsaved: () => Boolean(calls._lumepath_design_unsaved()),
        // Why the program's reader refuses bytes as a design, or ''.
        designFault: (bytes) =>
            calls.ccall(
                'lumepath_design_fault',
                'string',
                ['array', 'number'],
                [bytes, bytes.length],
            ),
        screenText: () => calls.UTF8ToString(calls._lumepath_screen_text()),
        // The screen in words (a JSON text); what the folder did is told once.
        screenWords: () => calls.UTF8ToString(calls._lumepath_screen_words()),
        setHighContrast: (on) => calls._lumepath_set_high_contrast(on),
        hasReport: Boolean(calls._report_json),
        calls,
    };
}
