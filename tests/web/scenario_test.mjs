// Replays a whole-program scenario in the page: the scenario's folder is
// stored in a fresh browser profile's folder of the same path (put in its
// IndexedDB as the page keeps it, since a scenario's files include what no
// upload lets in: names the prompt refuses, files that are no design), the key
// script is typed as keyboard events, and after every line of it the canvas
// and the screen's text are saved. compare_with_replay.py then checks each
// of those frames against lumepath-replay on the script up to that line.
// A scenario with a file named touch runs on a phone instead (390 x 844 at
// device scale 3, touch emulated): each line is tapped on the page's keys,
// or typed into its name field where no key is labelled with it.
//   node scenario_test.mjs PAGE-URL-OR-DIR SCENARIO-DIR REPLAY OUTPUT-DIR
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { basename, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, openPage, pressKey, serveFolder, settle } from './browser.mjs';
import { saveFrame } from './frames.mjs';
import { keyScriptEvents } from './key_events.mjs';

const [pageDir, scenarioArg, replay, outputArg] = process.argv.slice(2);
if (!outputArg) {
    console.error('usage: node scenario_test.mjs PAGE-DIR SCENARIO-DIR REPLAY OUTPUT-DIR');
    process.exit(2);
}
const scenarioDir = resolve(scenarioArg);
const name = basename(scenarioDir);
const outputDir = resolve(outputArg, name);
const folderPath = `/tmp/lumepath-scenario-${name}`;
rmSync(outputDir, { recursive: true, force: true });
mkdirSync(outputDir, { recursive: true });

// The page's key labelled with a line of the script, as the keyboard names it.
const tappedKeys = { '<Enter>': 'Enter', '<Esc>': 'Escape', '<Backspace>': 'Backspace' };

async function tapLine(page, line) {
    const key = await page.$(`#touch-keys button[data-key="${tappedKeys[line] ?? line}"]`);
    if (key) {
        await key.tap();
    } else {
        await page.tap('#touch-keys input');
        await page.keyboard.type(line);
    }
}

const steps = keyScriptEvents(readFileSync(join(scenarioDir, 'keys'), 'utf8'));
const server = await serveFolder(resolve(pageDir));
const { browser, close } = await launchChromium();
let failed = false;
try {
    const context = await browser.createBrowserContext();
    const onPhone = existsSync(join(scenarioDir, 'touch'));
    const phone = await context.newPage();
    if (onPhone) {
        await phone.setViewport({
            width: 390,
            height: 844,
            deviceScaleFactor: 3,
            isMobile: true,
            hasTouch: true,
        });
    }
    const { page, problems, cdp } = await openPage(
        context,
        `${server.url}?folder=${encodeURIComponent(folderPath)}`,
        phone,
    );
    const scenarioFiles = readdirSync(join(scenarioDir, 'folder')).map((file) => [
        file,
        Array.from(readFileSync(join(scenarioDir, 'folder', file))),
    ]);
    await page.evaluate(() => window.lumepath.storageIdle());
    await page.evaluate(
        (folder, files) =>
            new Promise((done, fail) => {
                const opening = indexedDB.open(folder, 21);
                opening.onerror = () => fail(opening.error);
                opening.onsuccess = () => {
                    const writing = opening.result.transaction('FILE_DATA', 'readwrite');
                    for (const [file, bytes] of files) {
                        writing.objectStore('FILE_DATA').put(
                            {
                                timestamp: new Date(),
                                mode: 0o100644,
                                contents: Uint8Array.from(bytes),
                            },
                            `${folder}/${file}`,
                        );
                    }
                    writing.oncomplete = () => done();
                    writing.onerror = () => fail(writing.error);
                };
            }),
        folderPath,
        scenarioFiles,
    );
    // The page's mark of a folder it has stored: read before the start.
    await page.evaluate(
        (folder) => localStorage.setItem(`lumepath: ${folder} is stored`, '1'),
        folderPath,
    );
    // Start afresh on the uploaded folder, as a returning visitor would.
    await page.reload();
    await settle(page);

    let script = '';
    let index = 0;
    const checkpoints = {};
    const record = async () => {
        const stem = join(outputDir, `step${String(index).padStart(2, '0')}`);
        writeFileSync(`${stem}.keys`, script);
        await saveFrame(page, stem);
        index += 1;
    };
    await record();
    for (const step of steps) {
        if (step.check) {
            checkpoints[step.check] = index - 1;
            continue;
        }
        if (onPhone) {
            await tapLine(page, step.line);
        } else {
            for (const press of step.presses) {
                await pressKey(cdp, press);
            }
        }
        await settle(page);
        script += `${step.line}\n`;
        await record();
    }
    writeFileSync(join(outputDir, 'checkpoints.json'), JSON.stringify(checkpoints));
    // The files the page's folder holds at the end, for the folder checks.
    const files = await page.evaluate(() => window.lumepath.folderFiles());
    mkdirSync(join(outputDir, 'folder'));
    for (const [fileName, bytes] of Object.entries(files)) {
        writeFileSync(join(outputDir, 'folder', fileName), Buffer.from(bytes));
    }
    if (problems.length > 0) {
        console.log(`${name}: the page reported: ${problems.join(' | ')}`);
        failed = true;
    }
} finally {
    await close();
    server.stop();
}

const here = dirname(fileURLToPath(import.meta.url));
const comparison = spawnSync(
    'python3',
    ['-B', join(here, 'compare_with_replay.py'), scenarioDir, replay, outputDir],
    { stdio: 'inherit' },
);
process.exit(failed || comparison.status !== 0 ? 1 : 0);
