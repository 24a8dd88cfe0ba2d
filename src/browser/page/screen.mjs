// The screen on the page: the canvas and its scale, the frames the program
// presents, the bell's sound and the screen's text for a screen reader.

const widthPx = 640;
const heightPx = 480;
const bellFrequencyHz = 880;
const bellDurationS = 0.08;
const bellFadeS = 0.005;
const bellGain = 0.18;

export function createScreen(document) {
    const canvas = document.getElementById('screen');
    return {
        stage: document.getElementById('stage'),
        canvas,
        context: canvas.getContext('2d', { alpha: false }),
        textView: document.getElementById('screen-text'),
        audio: null,
        bellEndsS: 0,
    };
}

// rgba: rows firstRow to firstRow + rowCount of the program's frame, already
// in the canvas's byte order; the other rows keep what they show.
export function presentRows(screen, firstRow, rowCount, rgba) {
    screen.context.putImageData(new ImageData(rgba, widthPx, rowCount), 0, firstRow);
}

// The screen fills the space it has: at a whole multiple of device pixels,
// sharp, where one reaches 90 % of the largest scale that fits; smoothly
// scaled to the largest otherwise, since a whole multiple far below it
// leaves a phone's or a wide window's screen small, and dropping whole pixel
// rows would drop strokes from the letters.
const sharpShare = 0.9;

// The screen's text, while it is shown at the foot of the stage (page.css
// fixes it there beside the screen), takes its rows from the stage.
function rowsTakenByText(screen) {
    const text = screen.textView;
    return text.classList.contains('shown') && getComputedStyle(text).position === 'fixed'
        ? text.offsetHeight
        : 0;
}

export function fitCanvas(screen) {
    const { stage, canvas } = screen;
    const ratio = window.devicePixelRatio || 1;
    const taken = rowsTakenByText(screen);
    stage.style.paddingBottom = taken > 0 ? `${taken}px` : '';
    // Stacked in a window taller than wide (page.css), the stage is as tall
    // as the screen fitted into it: there the window's height bounds it.
    const stacked = getComputedStyle(document.body).flexDirection === 'column';
    const heightCss = stacked ? document.documentElement.clientHeight : stage.clientHeight - taken;
    const fit = Math.max(
        Math.min((stage.clientWidth * ratio) / widthPx, (heightCss * ratio) / heightPx),
        0.1,
    );
    const whole = Math.floor(fit);
    const scale = whole >= 1 && whole >= sharpShare * fit ? whole : fit;
    canvas.classList.toggle('smooth', scale !== whole);
    canvas.style.width = `${(widthPx * scale) / ratio}px`;
    canvas.style.height = `${(heightPx * scale) / ratio}px`;
}

// Fitted again whenever the window changes or goes to full screen.
export function keepCanvasFitted(screen) {
    const fit = () => fitCanvas(screen);
    window.addEventListener('resize', fit);
    document.addEventListener('fullscreenchange', fit);
    fit();
}

// And whenever what the page puts beside or below the screen changes (the
// report once it has come, the screen's text, the keys on a touch screen):
// followed from the first frame on, since before it nothing is beside the
// screen, and an observer's first look would cost the first frame a layout.
export function followSpaceAround(screen) {
    const observer = new ResizeObserver(() => fitCanvas(screen));
    observer.observe(screen.stage);
    observer.observe(screen.textView);
}

export function toggleFullscreen(screen, say) {
    if (document.fullscreenElement) {
        document.exitFullscreen().catch(() => {});
    } else {
        screen.stage.requestFullscreen?.().catch(() => say('Full screen is not allowed here.'));
    }
}

export function ringBell(screen) {
    try {
        screen.audio ??= new AudioContext();
        const { audio } = screen;
        const now = audio.currentTime;
        if (now < screen.bellEndsS - bellDurationS / 2) {
            return; // a burst of bells must not pile up into a long noise
        }
        const tone = audio.createOscillator();
        const envelope = audio.createGain();
        tone.type = 'square';
        tone.frequency.value = bellFrequencyHz;
        envelope.gain.setValueAtTime(0, now);
        envelope.gain.linearRampToValueAtTime(bellGain, now + bellFadeS);
        envelope.gain.setValueAtTime(bellGain, now + bellDurationS - bellFadeS);
        envelope.gain.linearRampToValueAtTime(0, now + bellDurationS);
        tone.connect(envelope).connect(audio.destination);
        tone.start(now);
        tone.stop(now + bellDurationS);
        screen.bellEndsS = now + bellDurationS;
    } catch {
        // No sound in this browser: the bell stays silent.
    }
}

// The grid for a screen reader, all of it (screen_words.mjs marks the
// selected row in it and tells what changed).
export function mirrorScreen(screen, text) {
    if (screen.textView.textContent !== text) {
        screen.textView.textContent = text;
    }
}
