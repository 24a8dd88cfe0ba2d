// Key scripts (the format of lumepath-replay: one key per line, "<Name>" for
// a named key, any other line typed character by character) turned into the
// keyboard events a real keyboard gives Chromium, so that the page's own key
// mapping is what the scripts exercise. The keypad follows Num Lock as on a
// PC: with it on a keypad key reports its digit, with it off its cursor
// function, always with its keypad code and on the keypad (CDP isKeypad,
// which the page sees as location 3).

const ctrl = 2;
const shift = 8;

const namedKeys = {
    Enter: { key: 'Enter', code: 'Enter', text: '\r', keyCode: 13 },
    KPEnter: { key: 'Enter', code: 'NumpadEnter', isKeypad: true, text: '\r', keyCode: 13 },
    Backspace: { key: 'Backspace', code: 'Backspace', keyCode: 8 },
    Tab: { key: 'Tab', code: 'Tab', keyCode: 9 },
    Esc: { key: 'Escape', code: 'Escape', keyCode: 27 },
    CtrlC: { key: 'c', code: 'KeyC', modifiers: ctrl, keyCode: 67 },
    Space: { key: ' ', code: 'Space', text: ' ', keyCode: 32 },
    Up: { key: 'ArrowUp', code: 'ArrowUp', keyCode: 38 },
    Down: { key: 'ArrowDown', code: 'ArrowDown', keyCode: 40 },
    Left: { key: 'ArrowLeft', code: 'ArrowLeft', keyCode: 37 },
    Right: { key: 'ArrowRight', code: 'ArrowRight', keyCode: 39 },
    Home: { key: 'Home', code: 'Home', keyCode: 36 },
    End: { key: 'End', code: 'End', keyCode: 35 },
    PgUp: { key: 'PageUp', code: 'PageUp', keyCode: 33 },
    PgDn: { key: 'PageDown', code: 'PageDown', keyCode: 34 },
    Ins: { key: 'Insert', code: 'Insert', keyCode: 45 },
    Del: { key: 'Delete', code: 'Delete', keyCode: 46 },
    CtrlLeft: { key: 'ArrowLeft', code: 'ArrowLeft', modifiers: ctrl, keyCode: 37 },
    CtrlRight: { key: 'ArrowRight', code: 'ArrowRight', modifiers: ctrl, keyCode: 39 },
    CtrlEnd: { key: 'End', code: 'End', modifiers: ctrl, keyCode: 35 },
    CtrlHome: { key: 'Home', code: 'Home', modifiers: ctrl, keyCode: 36 },
    F1: { key: 'F1', code: 'F1', keyCode: 112 },
    F10: { key: 'F10', code: 'F10', keyCode: 121 },
    'KP/': { key: '/', code: 'NumpadDivide', isKeypad: true, text: '/', keyCode: 111 },
    'KP*': { key: '*', code: 'NumpadMultiply', isKeypad: true, text: '*', keyCode: 106 },
    'KP-': { key: '-', code: 'NumpadSubtract', isKeypad: true, text: '-', keyCode: 109 },
    'KP+': { key: '+', code: 'NumpadAdd', isKeypad: true, text: '+', keyCode: 107 },
};

// Each keypad key: its code, and the key and Windows key code it reports
// with Num Lock on and off.
const keypadKeys = {
    KP0: ['Numpad0', '0', 96, 'Insert', 45],
    KP1: ['Numpad1', '1', 97, 'End', 35],
    KP2: ['Numpad2', '2', 98, 'ArrowDown', 40],
    KP3: ['Numpad3', '3', 99, 'PageDown', 34],
    KP4: ['Numpad4', '4', 100, 'ArrowLeft', 37],
    KP5: ['Numpad5', '5', 101, 'Clear', 12],
    KP6: ['Numpad6', '6', 102, 'ArrowRight', 39],
    KP7: ['Numpad7', '7', 103, 'Home', 36],
    KP8: ['Numpad8', '8', 104, 'ArrowUp', 38],
    KP9: ['Numpad9', '9', 105, 'PageUp', 33],
    'KP.': ['NumpadDecimal', '.', 110, 'Delete', 46],
};

const shiftedSymbols = '~!@#$%^&*()_+{}|:"<>?';
const symbolCodes = {
    ' ': 'Space',
    '-': 'Minus',
    '=': 'Equal',
    '[': 'BracketLeft',
    ']': 'BracketRight',
    ';': 'Semicolon',
    "'": 'Quote',
    ',': 'Comma',
    '.': 'Period',
    '/': 'Slash',
    '\\': 'Backslash',
    '`': 'Backquote',
};

function characterKey(character) {
    let code = symbolCodes[character] ?? '';
    if (/^[a-z]$/i.test(character)) {
        code = `Key${character.toUpperCase()}`;
    } else if (/^[0-9]$/.test(character)) {
        code = `Digit${character}`;
    }
    const shifted = /^[A-Z]$/.test(character) || shiftedSymbols.includes(character);
    return { key: character, code, text: character, modifiers: shifted ? shift : 0 };
}

// Returns one entry per script line that is not empty: { line, presses: [...] },
// where presses are the arguments of pressKey; a "#check NAME" line gives
// { line, check: NAME }. Throws on an unknown key name.
export function keyScriptEvents(scriptText) {
    const steps = [];
    let numLock = true;
    for (const rawLine of scriptText.split('\n')) {
        const line = rawLine.replace(/\r$/, '');
        if (line === '') {
            continue;
        }
        const check = /^#check (\S+)\s*$/.exec(line);
        if (check) {
            steps.push({ line, check: check[1] });
            continue;
        }
        const name =
            line.length > 2 && line.startsWith('<') && line.endsWith('>')
                ? line.slice(1, -1)
                : null;
        if (name === 'NumLockOn' || name === 'NumLockOff') {
            numLock = name === 'NumLockOn';
            steps.push({ line, presses: [{ key: 'NumLock', code: 'NumLock', keyCode: 144 }] });
        } else if (name !== null && name in namedKeys) {
            steps.push({ line, presses: [namedKeys[name]] });
        } else if (name !== null && name in keypadKeys) {
            const [code, digit, digitKeyCode, cursorKey, cursorKeyCode] = keypadKeys[name];
            const press = numLock
                ? { key: digit, code, isKeypad: true, text: digit, keyCode: digitKeyCode }
                : { key: cursorKey, code, isKeypad: true, keyCode: cursorKeyCode };
            steps.push({ line, presses: [press] });
        } else if (name !== null) {
            throw new Error(`unknown key ${line}`);
        } else {
            steps.push({ line, presses: Array.from(line, characterKey) });
        }
    }
    return steps;
}
