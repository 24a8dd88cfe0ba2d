// The page's key mapping held against the desktop window's: for every key
// either of them maps by position, the same key text plain and with Ctrl,
// and for Ctrl with every letter the same key text or none. The window's
// side comes from lumepath-key-table, which runs the window's own
// translation. Part of the desktop test run, where that tool is built.
//
//   node window_keys_test.mjs LUMEPATH-KEY-TABLE
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { test } from 'node:test';
import { keyTextOf, keyTextPositions } from '../../src/browser/page/keys.mjs';

const keyTable = process.argv[2];
if (!keyTable) {
    console.error('usage: window_keys_test.mjs LUMEPATH-KEY-TABLE');
    process.exit(2);
}
const desktop = JSON.parse(execFileSync(keyTable, { encoding: 'utf8' }));

const keypad = 3;
const bytesOrNull = (keyText) => (keyText === null ? null : Array.from(keyText));

// A key without a character reports a name as its key value, never one
// character; the mapping goes by the code, so the name itself does not matter.
function pageKeyText(position, ctrlKey) {
    const location = position.startsWith('Numpad') ? keypad : 0;
    return bytesOrNull(keyTextOf({ key: 'Unidentified', code: position, location, ctrlKey })
        .keyText);
}

test('both map the same positions', () => {
    assert.deepEqual([...keyTextPositions].sort(), Object.keys(desktop.positions).sort());
});

for (const [position, texts] of Object.entries(desktop.positions)) {
    test(`${position} gives the window's key texts`, () => {
        assert.deepEqual(pageKeyText(position, false), texts.plain, 'plain');
        assert.deepEqual(pageKeyText(position, true), texts.withCtrl, 'with Ctrl');
    });
}

test('Ctrl with a letter gives the window\'s key text or none', () => {
    for (const [letter, keyText] of Object.entries(desktop.ctrlLetters)) {
        const code = `Key${letter.toUpperCase()}`;
        const page = bytesOrNull(keyTextOf({ key: letter, code, location: 0, ctrlKey: true })
            .keyText);
        assert.deepEqual(page, keyText, `Ctrl+${letter}`);
    }
});
