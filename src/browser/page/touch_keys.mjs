// The program's keys as buttons on a touch screen, and a text field that
// brings up the system keyboard for names. A tap makes its key text as the
// keyboard's key does (keys.mjs) and hands it on as a key press is.
import { keyTextOf } from './keys.mjs';

// Rows of [label, what it does, the key as a keydown names it].
const touchKeyRows = [
    [
        ['8', 'up', { key: '8', code: 'Digit8' }],
        ['2', 'down', { key: '2', code: 'Digit2' }],
        ['4', 'back / −10 %', { key: '4', code: 'Digit4' }],
        ['6', 'next / +10 %', { key: '6', code: 'Digit6' }],
    ],
    [
        ['-', '−0.1', { key: '-', code: 'Minus' }],
        ['=', '+0.1', { key: '=', code: 'Equal' }],
        ['[', '−1', { key: '[', code: 'BracketLeft' }],
        [']', '+1', { key: ']', code: 'BracketRight' }],
    ],
    [
        [';', '−10', { key: ';', code: 'Semicolon' }],
        ["'", '+10', { key: "'", code: 'Quote' }],
        [',', '−100', { key: ',', code: 'Comma' }],
        ['.', '+100', { key: '.', code: 'Period' }],
    ],
    [
        ['R', 'rays', { key: 'R', code: 'KeyR' }],
        ['S', 'save', { key: 'S', code: 'KeyS' }],
        ['L', 'load', { key: 'L', code: 'KeyL' }],
        ['Q', 'quit', { key: 'Q', code: 'KeyQ' }],
    ],
    [
        ['Y', 'yes', { key: 'Y', code: 'KeyY' }],
        ['N', 'new / no', { key: 'N', code: 'KeyN' }],
        ['O', 'overwrite', { key: 'O', code: 'KeyO' }],
        ['E', 'end', { key: 'E', code: 'KeyE' }],
    ],
    [
        ['Enter', '', { key: 'Enter', code: 'Enter' }],
        ['Esc', '', { key: 'Escape', code: 'Escape' }],
        ['⌫', 'Backspace', { key: 'Backspace', code: 'Backspace' }],
    ],
];

// The keys a text field keeps for itself but the program is given.
const fieldKeys = new Set(['Enter', 'Escape', 'Backspace']);

const isTouchScreen = () =>
    window.matchMedia('(any-pointer: coarse)').matches || navigator.maxTouchPoints > 0;

// group: the element the keys go in; onKeyText takes each key text.
export function offerTouchKeys(group, onKeyText) {
    const send = (press) => {
        const { keyText } = keyTextOf(press);
        if (keyText) {
            onKeyText(keyText);
        }
    };
    for (const row of touchKeyRows) {
        const line = document.createElement('div');
        line.className = 'touch-row';
        for (const [label, meaning, press] of row) {
            const button = document.createElement('button');
            button.type = 'button';
            button.className = 'touch-key';
            button.dataset.key = press.key;
            button.append(label);
            if (meaning) {
                const said = document.createElement('small');
                said.textContent = meaning;
                button.append(' ', said);
            }
            button.addEventListener('click', () => send(press));
            line.append(button);
        }
        group.append(line);
    }

    // What is typed in the field goes on character by character and the
    // field stays empty: the name stands on the screen, as the program
    // shows it.
    const label = document.createElement('label');
    label.className = 'touch-name';
    label.textContent = 'Type here (names, answers) ';
    const field = document.createElement('input');
    field.type = 'text';
    field.autocomplete = 'off';
    field.spellcheck = false;
    field.setAttribute('autocapitalize', 'characters');
    field.setAttribute('autocorrect', 'off');
    field.setAttribute('enterkeyhint', 'enter');
    const typeOut = () => {
        for (const character of field.value) {
            send({ key: character, code: '' });
        }
        field.value = '';
    };
    field.addEventListener('input', (event) => {
        if (!event.isComposing) {
            typeOut();
        }
    });
    field.addEventListener('compositionend', typeOut);
    field.addEventListener('keydown', (event) => {
        if (fieldKeys.has(event.key) && field.value === '' && !event.isComposing) {
            event.preventDefault();
            send({ key: event.key, code: event.code });
        }
    });
    label.append(field);
    group.append(label);

    const coarse = window.matchMedia('(any-pointer: coarse)');
    const show = () => {
        group.hidden = !isTouchScreen();
    };
    coarse.addEventListener('change', show);
    show();
}
