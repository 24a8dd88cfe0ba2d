// The message line beside the screen. A message about the designs holds
// only while the folder and the design in use stay as they were when it was
// said ("Added X" is stale once X is loaded); a lasting one (about the
// browser itself) stays until replaced.

// moment() tells the design in use and the folder's version, or null while
// the program does not run (a message said then lasts).
export function createMessageLine(element, moment) {
    return { element, moment, holds: null };
}

export function sayOn(line, text, { lasting = false } = {}) {
    line.element.textContent = text;
    line.holds = lasting ? null : line.moment();
}

// Called on every frame: a stale message goes.
export function forgetStaleMessage(line) {
    if (line.holds === null) {
        return;
    }
    const now = line.moment();
    if (now === null || now.file !== line.holds.file || now.folder !== line.holds.folder) {
        line.holds = null;
        line.element.textContent = '';
    }
}

// What went wrong, in words for the message line: an error's message
// without its type's name.
export function errorText(error) {
    return error?.message ?? String(error);
}
