// "High-contrast colours": the same screen drawn by the program in a palette
// whose every colour stands out 4.5 : 1 from the background. Off by default,
// so that the screen is the desktop's pixel for pixel; the choice is kept in
// this browser.

const storedChoice = 'lumepath: high-contrast colours';

function storedOn() {
    try {
        return localStorage.getItem(storedChoice) === 'on';
    } catch {
        return false; // no local storage here: the default
    }
}

// setHighContrast(on) has the program draw the screen again in those colours.
export function connectColours(document, setHighContrast) {
    const choice = document.getElementById('high-contrast');
    choice.checked = storedOn();
    if (choice.checked) {
        setHighContrast(true);
    }
    choice.addEventListener('change', () => {
        setHighContrast(choice.checked);
        try {
            localStorage.setItem(storedChoice, choice.checked ? 'on' : 'off');
        } catch {
            // Kept until the page closes only.
        }
    });
}
