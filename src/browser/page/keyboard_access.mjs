// The keyboard never trapped: keys go to the program only while the screen
// has the focus, and there Shift+Tab always leaves it backwards, Tab forwards
// wherever the program has no use for it (everywhere but at a question on
// the main screen, where it types blanks up to the next stop as on the
// desktop). A key on any of the page's controls is that control's; Esc there
// brings the focus back to the screen. The hint beside the screen says which
// of these holds.

const hints = {
    screen: 'Keys go to the screen. Tab or Shift+Tab: to the page’s controls.',
    question:
        'Keys go to the screen. Tab types blanks in this answer; Shift+Tab: to the page’s controls.',
    control: 'Keys go to this control. Esc: back to the screen.',
    away: 'Click the screen or Tab to it to type on it.',
};

// atQuestion tells whether the program is asking a question on its main screen.
export function connectKeyboardAccess(document, { stage, atQuestion }) {
    const hint = document.getElementById('focus-hint');
    // A key with no element focused (the page's body, or sent to the window
    // itself) is the screen's too.
    const onScreen = (target) =>
        !(target instanceof Element) || target === stage || target === document.body;
    const showHint = () => {
        const focused = document.activeElement;
        const which =
            focused === stage
                ? atQuestion()
                    ? 'question'
                    : 'screen'
                : focused && focused !== document.body
                  ? 'control'
                  : 'away';
        if (hint.textContent !== hints[which]) {
            hint.textContent = hints[which];
        }
        hint.classList.toggle('on-screen', focused === stage);
    };
    document.addEventListener('focusin', showHint);
    document.addEventListener('focusout', () => setTimeout(showHint, 0));
    document.addEventListener('keydown', (event) => {
        if (event.key === 'Escape' && !onScreen(event.target) && !event.defaultPrevented) {
            event.preventDefault();
            stage.focus();
        }
    });
    // A file picker behind a real button: the input itself stays hidden.
    const upload = document.getElementById('upload');
    document.getElementById('add-designs').addEventListener('click', () => upload.click());
    // The link before the screen opens its list of keys.
    const keys = document.getElementById('keys');
    document.getElementById('to-keys').addEventListener('click', () => {
        keys.open = true;
        keys.querySelector('summary').focus();
    });
    showHint();
    return {
        // Whether the program is to take this key press: only on the screen,
        // and never a Tab that leaves it.
        forProgram: (event) => {
            if (!onScreen(event.target)) {
                return false;
            }
            if (event.key === 'Tab' && !event.ctrlKey && !event.altKey) {
                return event.target === stage && !event.shiftKey && atQuestion();
            }
            return true;
        },
        // After each burst: the question may have come or gone.
        update: showHint,
    };
}
