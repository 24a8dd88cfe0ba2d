// Turns a browser key press into the key text LUMEPATH reads, the same text
// the desktop window makes of the same key: one character for a character
// key, NUL and a PC scan code for a key without one. Pure: it sees only the
// fields of the keydown event, so it can be checked outside a browser.

// The program's table of keys by position: the key texts of the keys that
// bring no text of their own, plain and with Ctrl, and Ctrl+C's. Written in
// when the page is built (tools/key_table.cpp), from the table the desktop
// window uses too; empty in the source.
const keyTable = { positions: {}, ctrlC: [] };

const keyLocationNumpad = 3;

const utf8 = new TextEncoder();

// One code point that is not a control character: what the window takes as
// typed text. Names such as "Shift", "Dead" or "Unidentified" are not.
function typedCharacter(key) {
    const codePoints = Array.from(key ?? '');
    if (codePoints.length !== 1) {
        return false;
    }
    const value = codePoints[0].codePointAt(0);
    return !(value < 0x20 || (value >= 0x7f && value < 0xa0) || value === 0xfffd);
}

// press: { key, code, location, ctrlKey, altKey, altGraph, rightAltHeld, repeat }
// (altGraph: getModifierState('AltGraph'); rightAltHeld: the right Alt key is down).
// Returns { keyText: Uint8Array or null, fullscreen: bool, preventDefault: bool }.
export function keyTextOf(press) {
    const nothing = { keyText: null, fullscreen: false, preventDefault: false };
    const typed = (keyText) => ({ keyText, fullscreen: false, preventDefault: true });
    // AltGr types characters such as [ ] { } @ that the program needs, so its
    // text is kept; on some systems it also reports Ctrl and Alt.
    const altGr = Boolean(press.altGraph) || Boolean(press.rightAltHeld);
    const ctrlHeld = Boolean(press.ctrlKey) && !altGr;
    const leftAltHeld = Boolean(press.altKey) && !altGr;
    // Keys are told apart by position; a virtual keyboard that reports no
    // position still names the key.
    const position = press.code || press.key || '';
    if (position === 'F11') {
        return { keyText: null, fullscreen: !press.repeat, preventDefault: true };
    }
    const key = Object.hasOwn(keyTable.positions, position) ? keyTable.positions[position] : null;
    // With Num Lock off a keypad digit key is the cursor key it stands for;
    // with it on it types its character, as any character key does.
    const typesOnKeypad =
        key?.keypadCursor && (press.location !== keyLocationNumpad || typedCharacter(press.key));
    if (key && !typesOnKeypad) {
        const keyText = Uint8Array.from(ctrlHeld ? key.withCtrl : key.plain);
        // The program ignores F12; the browser keeps it for its developer tools.
        return { keyText, fullscreen: false, preventDefault: position !== 'F12' };
    }
    // Ctrl+C follows the letter wherever the layout puts it.
    if (ctrlHeld && (press.key === 'c' || press.key === 'C')) {
        return typed(Uint8Array.from(keyTable.ctrlC));
    }
    if (!ctrlHeld && !leftAltHeld && typedCharacter(press.key)) {
        return typed(utf8.encode(press.key));
    }
    return nothing;
}
