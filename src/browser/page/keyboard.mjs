// The keys: each key press the program reads becomes its key text
// (keys.mjs) and is handed on; the browser's own use of it is prevented
// where the program takes it.
import { keyTextOf } from './keys.mjs';

// isEnded tells whether the program has ended, forProgram whether a key
// press is the program's at all (keyboard_access.mjs); onKeyText takes each
// key text, onFullscreen the full-screen key.
export function listenForKeys(target, { isEnded, forProgram, onKeyText, onFullscreen }) {
    let rightAltHeld = false;
    target.addEventListener('keydown', (event) => {
        if (event.code === 'AltRight') {
            rightAltHeld = true;
        }
        if (isEnded() || !forProgram(event)) {
            return;
        }
        const outcome = keyTextOf({
            key: event.key,
            code: event.code,
            location: event.location,
            ctrlKey: event.ctrlKey,
            altKey: event.altKey,
            altGraph: event.getModifierState?.('AltGraph') ?? false,
            rightAltHeld,
            repeat: event.repeat,
        });
        if (outcome.preventDefault) {
            event.preventDefault();
        }
        if (outcome.fullscreen) {
            onFullscreen();
        }
        if (outcome.keyText) {
            onKeyText(outcome.keyText);
        }
    });
    target.addEventListener('keyup', (event) => {
        if (event.code === 'AltRight') {
            rightAltHeld = false;
        }
    });
    target.addEventListener('blur', () => {
        rightAltHeld = false;
    });
}
