// Turns a browser key press into the key text LUMEPATH reads, the same text
// the desktop window makes of the same key: one character for a character
// key, NUL and a PC scan code for a key without one. Pure: it sees only the
// fields of the keydown event, so it can be checked outside a browser.

// Scan codes of the cursor block, plain and with Ctrl.
const cursorScanCodes = {
    ArrowUp: [72, 141],
    ArrowDown: [80, 145],
    ArrowLeft: [75, 115],
    ArrowRight: [77, 116],
    Home: [71, 119],
    End: [79, 117],
    PageUp: [73, 132],
    PageDown: [81, 118],
    Insert: [82, 146],
    Delete: [83, 147],
};

// What the keypad's digit keys do with Num Lock off; its 5, not named here,
// does nothing.
const keypadCursorKeys = {
    Numpad8: 'ArrowUp',
    Numpad2: 'ArrowDown',
    Numpad4: 'ArrowLeft',
    Numpad6: 'ArrowRight',
    Numpad7: 'Home',
    Numpad1: 'End',
    Numpad9: 'PageUp',
    Numpad3: 'PageDown',
    Numpad0: 'Insert',
    NumpadDecimal: 'Delete',
};

const keyLocationNumpad = 3;

const singleByteKeys = {
    Enter: 13,
    NumpadEnter: 13,
    Backspace: 8,
    NumpadBackspace: 8,
    Tab: 9,
    Escape: 27,
};

const firstFunctionKeyScanCode = 59;  // F1; F10 is 68
const f12ScanCode = 134;
const ctrlC = 3;

const utf8 = new TextEncoder();

// Every position keyTextOf gives a key text for by the position alone, which
// the desktop window's own table must give the same texts for.
export const keyTextPositions = [
    ...Object.keys(singleByteKeys),
    ...Array.from({ length: 10 }, (_, index) => `F${index + 1}`),
    'F12',
    ...Object.keys(cursorScanCodes),
    ...Object.keys(keypadCursorKeys),
];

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

function scanCode(code) {
    return Uint8Array.of(0, code);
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
    let position = press.code || press.key || '';

    // With Num Lock off a keypad digit key is the cursor key it stands for;
    // with Num Lock on it types its character, as any character key does.
    if (press.location === keyLocationNumpad && position in keypadCursorKeys &&
        !typedCharacter(press.key)) {
        position = keypadCursorKeys[position];
    }
    if (position === 'F11') {
        return { keyText: null, fullscreen: !press.repeat, preventDefault: true };
    }
    if (position in singleByteKeys) {
        return typed(Uint8Array.of(singleByteKeys[position]));
    }
    const functionKey = /^F([1-9]|10)$/.exec(position);
    if (functionKey) {
        return typed(scanCode(firstFunctionKeyScanCode + Number(functionKey[1]) - 1));
    }
    if (position === 'F12') {
        // The program ignores it; the browser keeps it for its developer tools.
        return { keyText: scanCode(f12ScanCode), fullscreen: false, preventDefault: false };
    }
    if (position in cursorScanCodes) {
        const codes = cursorScanCodes[position];
        return typed(scanCode(ctrlHeld ? codes[1] : codes[0]));
    }
    // Ctrl+C follows the letter wherever the layout puts it.
    if (ctrlHeld && (press.key === 'c' || press.key === 'C')) {
        return typed(Uint8Array.of(ctrlC));
    }
    if (!ctrlHeld && !leftAltHeld && typedCharacter(press.key)) {
        return typed(utf8.encode(press.key));
    }
    return nothing;
}
