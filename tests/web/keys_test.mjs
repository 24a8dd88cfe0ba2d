// The page's key mapping, as the build writes it with the program's table of
// keys, against the key texts the desktop window gives for the same keys
// (one character, or NUL and a PC scan code), worked out by hand.
//
//   node keys_test.mjs KEYS-MODULE
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

if (!process.argv[2]) {
    console.error('usage: keys_test.mjs KEYS-MODULE');
    process.exit(2);
}
const { keyTextOf } = await import(pathToFileURL(process.argv[2]).href);

const keypad = 3;
const scan = (code) => [0, code];
const bytesOf = (text) => Array.from(new TextEncoder().encode(text));

// [name, press, key text bytes or null, preventDefault]
const cases = [
    ['letter', { key: 'q', code: 'KeyQ' }, bytesOf('q'), true],
    ['shifted letter', { key: 'Q', code: 'KeyQ', shiftKey: true }, bytesOf('Q'), true],
    ['space', { key: ' ', code: 'Space' }, bytesOf(' '), true],
    ['accented letter', { key: 'é', code: 'Digit2' }, [0xc3, 0xa9], true],
    ['euro sign', { key: '€', code: 'KeyE', altGraph: true }, [0xe2, 0x82, 0xac], true],
    ['enter', { key: 'Enter', code: 'Enter' }, [13], true],
    ['keypad enter', { key: 'Enter', code: 'NumpadEnter', location: keypad }, [13], true],
    ['backspace', { key: 'Backspace', code: 'Backspace' }, [8], true],
    ['tab', { key: 'Tab', code: 'Tab' }, [9], true],
    ['escape', { key: 'Escape', code: 'Escape' }, [27], true],
    ['up', { key: 'ArrowUp', code: 'ArrowUp' }, scan(72), true],
    ['down', { key: 'ArrowDown', code: 'ArrowDown' }, scan(80), true],
    ['left', { key: 'ArrowLeft', code: 'ArrowLeft' }, scan(75), true],
    ['right', { key: 'ArrowRight', code: 'ArrowRight' }, scan(77), true],
    ['home', { key: 'Home', code: 'Home' }, scan(71), true],
    ['end', { key: 'End', code: 'End' }, scan(79), true],
    ['page up', { key: 'PageUp', code: 'PageUp' }, scan(73), true],
    ['page down', { key: 'PageDown', code: 'PageDown' }, scan(81), true],
    ['insert', { key: 'Insert', code: 'Insert' }, scan(82), true],
    ['delete', { key: 'Delete', code: 'Delete' }, scan(83), true],
    ['ctrl up', { key: 'ArrowUp', code: 'ArrowUp', ctrlKey: true }, scan(141), true],
    ['ctrl down', { key: 'ArrowDown', code: 'ArrowDown', ctrlKey: true }, scan(145), true],
    ['ctrl left', { key: 'ArrowLeft', code: 'ArrowLeft', ctrlKey: true }, scan(115), true],
    ['ctrl right', { key: 'ArrowRight', code: 'ArrowRight', ctrlKey: true }, scan(116), true],
    ['ctrl home', { key: 'Home', code: 'Home', ctrlKey: true }, scan(119), true],
    ['ctrl end', { key: 'End', code: 'End', ctrlKey: true }, scan(117), true],
    ['ctrl page up', { key: 'PageUp', code: 'PageUp', ctrlKey: true }, scan(132), true],
    ['ctrl page down', { key: 'PageDown', code: 'PageDown', ctrlKey: true }, scan(118), true],
    ['ctrl insert', { key: 'Insert', code: 'Insert', ctrlKey: true }, scan(146), true],
    ['ctrl delete', { key: 'Delete', code: 'Delete', ctrlKey: true }, scan(147), true],
    ['F1', { key: 'F1', code: 'F1' }, scan(59), true],
    ['F5', { key: 'F5', code: 'F5' }, scan(63), true],
    ['F10', { key: 'F10', code: 'F10' }, scan(68), true],
    ['F12 left to the browser', { key: 'F12', code: 'F12' }, scan(134), false],
    ['ctrl c', { key: 'c', code: 'KeyC', ctrlKey: true }, [3], true],
    ['ctrl shift c', { key: 'C', code: 'KeyC', ctrlKey: true, shiftKey: true }, [3], true],
    ['ctrl c on a layout with c elsewhere', { key: 'c', code: 'KeyI', ctrlKey: true }, [3], true],
    ['ctrl r left to the browser', { key: 'r', code: 'KeyR', ctrlKey: true }, null, false],
    ['ctrl digit dropped', { key: '1', code: 'Digit1', ctrlKey: true }, null, false],
    ['left alt letter dropped', { key: 'f', code: 'KeyF', altKey: true }, null, false],
    ['altgr bracket (Linux)', { key: '[', code: 'Digit8', altGraph: true }, bytesOf('['), true],
    [
        'altgr at sign reported as ctrl+alt',
        { key: '@', code: 'KeyQ', ctrlKey: true, altKey: true, altGraph: true },
        bytesOf('@'),
        true,
    ],
    [
        'right alt held without AltGraph',
        { key: '{', code: 'Digit7', altKey: true, rightAltHeld: true },
        bytesOf('{'),
        true,
    ],
    ['shift alone', { key: 'Shift', code: 'ShiftLeft' }, null, false],
    ['dead key', { key: 'Dead', code: 'BracketLeft' }, null, false],
    ['unidentified key', { key: 'Unidentified', code: '' }, null, false],
    ['keypad 8 with num lock', { key: '8', code: 'Numpad8', location: keypad }, bytesOf('8'), true],
    ['keypad 5 with num lock', { key: '5', code: 'Numpad5', location: keypad }, bytesOf('5'), true],
    [
        'keypad point with num lock',
        { key: '.', code: 'NumpadDecimal', location: keypad },
        bytesOf('.'),
        true,
    ],
    [
        'keypad comma with num lock',
        { key: ',', code: 'NumpadDecimal', location: keypad },
        bytesOf(','),
        true,
    ],
    [
        'keypad 8 without num lock',
        { key: 'ArrowUp', code: 'Numpad8', location: keypad },
        scan(72),
        true,
    ],
    [
        'keypad 2 without num lock',
        { key: 'ArrowDown', code: 'Numpad2', location: keypad },
        scan(80),
        true,
    ],
    [
        'keypad 4 without num lock',
        { key: 'ArrowLeft', code: 'Numpad4', location: keypad },
        scan(75),
        true,
    ],
    [
        'keypad 6 without num lock',
        { key: 'ArrowRight', code: 'Numpad6', location: keypad },
        scan(77),
        true,
    ],
    [
        'keypad 7 without num lock',
        { key: 'Home', code: 'Numpad7', location: keypad },
        scan(71),
        true,
    ],
    [
        'keypad 1 without num lock',
        { key: 'End', code: 'Numpad1', location: keypad },
        scan(79),
        true,
    ],
    [
        'keypad 9 without num lock',
        { key: 'PageUp', code: 'Numpad9', location: keypad },
        scan(73),
        true,
    ],
    [
        'keypad 3 without num lock',
        { key: 'PageDown', code: 'Numpad3', location: keypad },
        scan(81),
        true,
    ],
    [
        'keypad 0 without num lock',
        { key: 'Insert', code: 'Numpad0', location: keypad },
        scan(82),
        true,
    ],
    [
        'keypad point without num lock',
        { key: 'Delete', code: 'NumpadDecimal', location: keypad },
        scan(83),
        true,
    ],
    ['keypad 5 without num lock', { key: 'Clear', code: 'Numpad5', location: keypad }, null, false],
    [
        'ctrl keypad 4 without num lock',
        { key: 'ArrowLeft', code: 'Numpad4', location: keypad, ctrlKey: true },
        scan(115),
        true,
    ],
    [
        'ctrl keypad 1 without num lock',
        { key: 'End', code: 'Numpad1', location: keypad, ctrlKey: true },
        scan(117),
        true,
    ],
    [
        'ctrl keypad 8 with num lock',
        { key: '8', code: 'Numpad8', location: keypad, ctrlKey: true },
        null,
        false,
    ],
    ['keypad plus', { key: '+', code: 'NumpadAdd', location: keypad }, bytesOf('+'), true],
    ['keypad divide', { key: '/', code: 'NumpadDivide', location: keypad }, bytesOf('/'), true],
    ['virtual keyboard enter', { key: 'Enter', code: '' }, [13], true],
    ['virtual keyboard left', { key: 'ArrowLeft', code: '' }, scan(75), true],
    ['virtual keyboard letter', { key: 'k', code: '' }, bytesOf('k'), true],
];

for (const [name, press, expected, preventDefault] of cases) {
    test(name, () => {
        const outcome = keyTextOf({ location: 0, ...press });
        assert.deepEqual(outcome.keyText === null ? null : Array.from(outcome.keyText), expected);
        assert.equal(outcome.preventDefault, preventDefault);
        assert.equal(outcome.fullscreen, false);
    });
}

test('F11 switches full screen once per press', () => {
    const first = keyTextOf({ key: 'F11', code: 'F11', location: 0 });
    assert.deepEqual([first.keyText, first.fullscreen, first.preventDefault], [null, true, true]);
    const repeated = keyTextOf({ key: 'F11', code: 'F11', location: 0, repeat: true });
    assert.deepEqual(
        [repeated.keyText, repeated.fullscreen, repeated.preventDefault],
        [null, false, true],
    );
});
