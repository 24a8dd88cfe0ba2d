// Figures of the browser build: size of the program (.wasm + its JS glue,
// raw and gzipped), time from page load to the first frame on 127.0.0.1, and time
// per key (keydown to the program waiting again, frame drawn). Each figure
// is printed beside the same figure of a reference page that does nothing
// but draw one 640 x 480 ImageData frame from palette indices, and the ratio;
// the first frame also beside that page made to fetch and compile the
// program's wasm before it draws; with a second folder, the size and first
// frame of that page too (the page built without the report panel, as
// scripts/web_figures.sh does).
//   node scripts/web_figures.mjs [PAGE-DIR [PAGE-DIR-WITHOUT-REPORT]]     (default build-web/page)
import {
    mkdtempSync,
    readFileSync,
    readdirSync,
    rmSync,
    symlinkSync,
    writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import {
    launchChromium,
    openPage,
    pressKey,
    serveFolder,
    settle,
    type,
} from '../tests/web/browser.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');

const pageDir = resolve(process.argv[2] ?? join(root, 'build-web/page'));
// The page built without the report panel, to compare with.
const before = process.argv[3] ? resolve(process.argv[3]) : null;
const loads = 15;
// The key presses go in rounds, ours and the reference's in turn, so that a
// machine busy for a while slows both alike; the ratio is the median of the
// rounds' ratios. Within a round the mean with the fastest and slowest tenth
// left out: the browser's clock steps by 0.1 ms, too coarse for a median of
// keys this quick, and a pause of the collector must not count.
const keyRounds = 20;
const keyPressesPerRound = 50;

const referencePage = `<!doctype html>
<html><head><meta charset="utf-8"><link rel="icon" href="data:,"><title>reference</title></head>
<body style="margin:0;background:#000">
<canvas id="screen" width="640" height="480" style="image-rendering:pixelated"></canvas>
<script>
const context = document.getElementById('screen').getContext('2d', { alpha: false });
const frame = context.createImageData(640, 480);
const pixels = new Uint32Array(frame.data.buffer);
const indices = new Uint8Array(640 * 480).map((_, i) => (i * 7 + (i >> 9)) & 15);
const colours = new Uint32Array(16).map((_, i) => 0xff000000 | (i * 0x0f0f0f));
const state = { firstFrameMs: null, keyMs: [], waiting: true, ended: false };
window.lumepath = state;
function draw() {
    for (let i = 0; i < pixels.length; ++i) pixels[i] = colours[indices[i] & 15];
    context.putImageData(frame, 0, 0);
}
draw();
state.firstFrameMs = performance.now();
window.addEventListener('keydown', (event) => {
    const start = performance.now();
    indices[(event.key.charCodeAt(0) * 997) % indices.length] ^= 1;
    draw();
    state.keyMs.push(performance.now() - start);
});
</script></body></html>
`;

// The reference page that first fetches and compiles a wasm module (named in
// its query) and only then draws: what any page that runs the program pays
// before the program does anything, the browser's fetch and compile of its
// code. Our first frame is shown against it too, so that what is left above
// the reference can be told apart from what the program itself costs.
const compileOnlyPage = referencePage.replace(
    'draw();\nstate.firstFrameMs = performance.now();\n',
    `WebAssembly.compileStreaming(fetch(new URLSearchParams(location.search).get('wasm'))).then(() => {
    draw();
    state.firstFrameMs = performance.now();
});
`,
);
if (compileOnlyPage === referencePage) {
    throw new Error('the compile-only page is the reference page: its draw was not found');
}

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

function trimmedMean(values) {
    const sorted = [...values].sort((a, b) => a - b);
    const kept = sorted.slice(
        Math.floor(sorted.length / 10),
        sorted.length - Math.floor(sorted.length / 10),
    );
    return kept.reduce((sum, value) => sum + value, 0) / kept.length;
}

function percentile95(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * 0.95))];
}

// The program as emscripten links it, the wasm and its JS glue; in the page
// the glue is part of page.mjs. Found in the build beside the page's folder.
function programSize(folder) {
    const program = join(folder, '..', 'src', 'browser', 'program');
    return sizeOf(['lumepath.wasm', 'lumepath.js'], program);
}

function sizeOf(names, folder = pageDir) {
    const raw = names.reduce((sum, name) => sum + readFileSync(join(folder, name)).length, 0);
    const gzipped = names.reduce(
        (sum, name) => sum + gzipSync(readFileSync(join(folder, name)), { level: 9 }).length,
        0,
    );
    return { raw, gzipped };
}

// The frame is timed twice: when the page hands it to the canvas, and when
// the browser has painted it (its first contentful paint: until then the
// page shows nothing else). marks: each performance mark the page set, by
// name, gathered over loads.
async function oneFirstFrame(browser, url, marks = {}) {
    const context = await browser.createBrowserContext();
    const { page } = await openPage(context, url);
    await page.waitForFunction(
        () =>
            window.lumepath.firstFrameMs !== null &&
            performance.getEntriesByName('first-contentful-paint').length > 0,
    );
    // paintTime is when the renderer painted; startTime, the frame's
    // presentation, is rounded to 4 ms for a page that is not cross-origin
    // isolated.
    const frame = await page.evaluate(() => {
        const paint = performance.getEntriesByName('first-contentful-paint')[0];
        return {
            handed: window.lumepath.firstFrameMs,
            painted: paint.paintTime ?? paint.startTime,
        };
    });
    const set = await page.evaluate(() =>
        performance.getEntriesByType('mark').map(({ name, startTime }) => [name, startTime]),
    );
    for (const [name, startTime] of set) {
        (marks[name] ??= []).push(startTime);
    }
    await context.close();
    return frame;
}

// Pages loaded by turns, so that whatever else the machine does weighs on
// them alike. Each page's side: { handed, painted, marks }, times in ms.
async function firstFramesByTurns(browser, ...urls) {
    const sides = urls.map(() => ({ handed: [], painted: [], marks: {} }));
    for (let run = 0; run < loads; ++run) {
        for (const [index, url] of urls.entries()) {
            const { handed, painted } = await oneFirstFrame(browser, url, sides[index].marks);
            sides[index].handed.push(handed);
            sides[index].painted.push(painted);
        }
    }
    return sides;
}

// A page ready for timed keys: the design loaded, the panel started, and
// every figure gathered so far forgotten.
async function keyPage(browser, url, setUp) {
    const context = await browser.createBrowserContext();
    const { page, cdp } = await openPage(context, url);
    await type(page, cdp, setUp);
    await page.evaluate(() => window.lumepath.panelReady);
    await page.evaluate(() => window.lumepath.afterFrameIdle?.());
    await page.evaluate(() => {
        window.lumepath.keyMs.length = 0;
        for (const figure of ['panelMs', 'reportMs', 'panelChanged', 'pictureMs']) {
            window.lumepath[figure] && (window.lumepath[figure].length = 0);
        }
    });
    const framesBefore = await page.evaluate(() => window.lumepath.frames ?? 0);
    return { context, page, cdp, framesBefore, pressed: 0 };
}

// Alternately the next and the previous prism: each key redraws the whole
// main screen. Returns the times of these presses alone.
async function pressKeys(opened, count) {
    const { page, cdp } = opened;
    const before = await page.evaluate(() => window.lumepath.keyMs.length);
    for (let press = 0; press < count; ++press, ++opened.pressed) {
        const key = opened.pressed % 2 === 0 ? '6' : '4';
        await pressKey(cdp, { key, code: `Digit${key}`, text: key, keyCode: key.charCodeAt(0) });
        await settle(page);
    }
    await page.evaluate(() => window.lumepath.afterFrameIdle?.());
    return (await page.evaluate(() => window.lumepath.keyMs)).slice(before);
}

async function closeKeyPage(opened) {
    const { page } = opened;
    const times = await page.evaluate(() => window.lumepath.keyMs);
    await new Promise((done) => setTimeout(done, 500)); // the last picture
    times.panelMs = await page.evaluate(() => window.lumepath.panelMs ?? []);
    times.reportMs = await page.evaluate(() => window.lumepath.reportMs ?? []);
    times.panelChanged = await page.evaluate(() => window.lumepath.panelChanged ?? []);
    times.pictureMs = await page.evaluate(() => window.lumepath.pictureMs ?? []);
    times.frames = (await page.evaluate(() => window.lumepath.frames ?? 0)) - opened.framesBefore;
    await opened.context.close();
    return times;
}

const served = mkdtempSync(join(tmpdir(), 'lumepath-figures-'));
for (const name of readdirSync(pageDir)) {
    symlinkSync(join(pageDir, name), join(served, name));
}
writeFileSync(join(served, 'reference.html'), referencePage);
writeFileSync(join(served, 'compile-only.html'), compileOnlyPage);
if (before) {
    symlinkSync(join(before, 'lumepath.wasm'), join(served, 'without-report.wasm'));
}
const server = await serveFolder(served);
const beforeServer = before ? await serveFolder(before) : null;
const { browser, close } = await launchChromium();
try {
    const program = programSize(pageDir);
    const firstFrameFiles = ['index.html', 'page.mjs', 'lumepath.wasm'];
    const firstFrame = sizeOf(firstFrameFiles);
    const wholePage = sizeOf(readdirSync(pageDir));
    const reference = {
        raw: Buffer.byteLength(referencePage),
        gzipped: gzipSync(referencePage, { level: 9 }).length,
    };
    const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
    const ratio = (ours, theirs) => `x${(ours / theirs).toFixed(2)}`;
    console.log(
        `size .wasm + .js:      ${kb(program.raw)} raw, ${kb(program.gzipped)} gzipped` +
            ` (target: under 300 KB gzipped)`,
    );
    console.log(
        `size of the first frame's files (${firstFrameFiles.join(', ')}): ${kb(firstFrame.raw)} raw,` +
            ` ${kb(firstFrame.gzipped)} gzipped`,
    );
    console.log(
        `size of the whole page: ${kb(wholePage.raw)} raw, ${kb(wholePage.gzipped)} gzipped`,
    );
    console.log(
        `  reference page:       ${kb(reference.raw)} raw, ${kb(reference.gzipped)} gzipped;` +
            ` ratio ${ratio(program.gzipped, reference.gzipped)} gzipped`,
    );

    // Warm the server and the browser's compile cache alike for the pages;
    // the page without the report, when there is one, loaded by turns too.
    const urls = [
        server.url,
        `${server.url}reference.html`,
        `${server.url}compile-only.html?wasm=lumepath.wasm`,
    ];
    if (before) {
        urls.push(
            `${beforeServer.url}index.html`,
            `${server.url}compile-only.html?wasm=without-report.wasm`,
        );
    }
    await firstFramesByTurns(browser, ...urls);
    const [ours, theirs, compileOnly, bareFrames, bareCompileOnly] = await firstFramesByTurns(
        browser,
        ...urls,
    );
    const frameRatios = (side, to = theirs) =>
        `${ratio(median(side.handed), median(to.handed))} handed` +
        ` to the canvas, ${ratio(median(side.painted), median(to.painted))} painted`;
    console.log(
        `first frame after load: median ${median(ours.handed).toFixed(1)} ms,` +
            ` worst ${Math.max(...ours.handed).toFixed(1)} ms of ${loads} fresh profiles, handed to the canvas;` +
            ` painted on the screen ${median(ours.painted).toFixed(1)} ms (target: under 150 ms)`,
    );
    console.log(
        `  reference page:       median ${median(theirs.handed).toFixed(1)} ms, painted` +
            ` ${median(theirs.painted).toFixed(1)} ms; ratio ${frameRatios(ours)}; the pages loaded by turns`,
    );
    console.log(
        `  the reference after compiling our wasm: ${frameRatios(compileOnly)}; ours to it` +
            ` ${frameRatios(ours, compileOnly)}`,
    );
    console.log(
        `  on the way (medians): ${Object.entries(ours.marks)
            .map(([name, times]) => `${name} ${median(times).toFixed(1)} ms`)
            .join(', ')}`,
    );

    const oursOpened = await keyPage(browser, server.url, 'PRISM.DAT\n<Enter>\n');
    const theirsOpened = await keyPage(browser, `${server.url}reference.html`, '');
    const roundRatios = [];
    for (let round = 0; round < keyRounds; ++round) {
        const oursRound = await pressKeys(oursOpened, keyPressesPerRound);
        const theirsRound = await pressKeys(theirsOpened, keyPressesPerRound);
        roundRatios.push(trimmedMean(oursRound) / trimmedMean(theirsRound));
    }
    const perKey = await closeKeyPage(oursOpened);
    const perReferenceKey = await closeKeyPage(theirsOpened);
    console.log(
        `time per key:           median ${median(perKey).toFixed(2)} ms,` +
            ` 95th percentile ${percentile95(perKey).toFixed(2)} ms over ${perKey.length} keys,` +
            ` ${perKey.frames} frames drawn` +
            ` (target: under 2 ms)`,
    );
    console.log(
        `  reference page:       median ${median(perReferenceKey).toFixed(2)} ms` +
            ` (one frame drawn); ratio x${median(roundRatios).toFixed(2)}, the median of ${keyRounds}` +
            ` rounds of ${keyPressesPerRound} keys each, ours and the reference's in turn` +
            ` (rounds from x${Math.min(...roundRatios).toFixed(2)} to x${Math.max(...roundRatios).toFixed(2)})`,
    );
    // The report panel's update, after the frame: the report of the design
    // (21 points of the curve, the reflections) and its tables, then in a
    // task of its own the report's SVG page. A burst of keys that leaves
    // the design as it was shown (a 6 and a 4 drawn in one frame) costs an
    // update that finds nothing new; those are counted apart.
    const changed = (figure) => figure.filter((_, i) => perKey.panelChanged[i]);
    const unchanged = (figure) => figure.filter((_, i) => !perKey.panelChanged[i]);
    const panel = changed(perKey.panelMs);
    console.log(
        `report panel figures:   median ${median(panel).toFixed(2)} ms,` +
            ` 95th percentile ${percentile95(panel).toFixed(2)} ms over ${panel.length} updates with a new` +
            ` design (target: under 5 ms, after the frame); ratio to the reference key` +
            ` ${ratio(median(panel), median(perReferenceKey))}`,
    );
    console.log(`  of which the report:  median ${median(changed(perKey.reportMs)).toFixed(2)} ms`);
    console.log(
        `  updates that found the design as shown: median` +
            ` ${median(unchanged(perKey.panelMs)).toFixed(2)} ms over ${unchanged(perKey.panelMs).length}`,
    );
    console.log(
        `  then its SVG page:    median ${median(perKey.pictureMs).toFixed(2)} ms` +
            ` over ${perKey.pictureMs.length} pictures (made, parsed and laid out)`,
    );
    if (before) {
        const bare = programSize(before);
        console.log(
            `page without the report: ${kb(bare.raw)} raw, ${kb(bare.gzipped)} gzipped; with it` +
                ` ${ratio(program.gzipped, bare.gzipped)} gzipped (target: at most x1.30)`,
        );
        console.log(
            `  first frame:          median ${median(bareFrames.handed).toFixed(1)} ms, worst` +
                ` ${Math.max(...bareFrames.handed).toFixed(1)} ms, painted ${median(bareFrames.painted).toFixed(1)} ms;` +
                ` to the reference page ${frameRatios(bareFrames)}`,
        );
        console.log(
            `  the reference after compiling its wasm: ${frameRatios(bareCompileOnly)}; the page to it` +
                ` ${frameRatios(bareFrames, bareCompileOnly)}`,
        );
        console.log(
            `  with the report:      ${ratio(median(ours.handed), median(bareFrames.handed))} handed,` +
                ` ${ratio(median(ours.painted), median(bareFrames.painted))} painted (target: at most x1.00)`,
        );
    }
} finally {
    await close();
    server.stop();
    beforeServer?.stop();
    rmSync(served, { recursive: true, force: true });
}
