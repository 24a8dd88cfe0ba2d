// The page around the program: designs kept in IndexedDB across a reload,
// uploads by file picker and by drag-and-drop, downloads, and the end of the
// program with its offer to start again.
//   node page_test.mjs PAGE-DIR CASE     (CASE: one of the names below)
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, openPage, serveFolder, settle, type } from './browser.mjs';

const sourceRoot = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
const examples = ['MIRROR.DAT', 'PORRO.DAT', 'PRISM.DAT'];

async function screenRows(page) {
    return (await page.evaluate(() => window.lumepath.screenText())).split('\n');
}

async function waitForFile(path) {
    for (let tries = 0; tries < 100 && !existsSync(path); ++tries) {
        await new Promise((done) => setTimeout(done, 50));
    }
    assert.ok(existsSync(path), `no download ${path}`);
    await new Promise((done) => setTimeout(done, 100));  // let Chromium finish the file
    return readFileSync(path);
}

// The page in a fresh profile, with watch run in it before the page's own scripts.
async function openWatched(browser, url, watch) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(watch);
    return openPage(context, url, page);
}

const cases = {
    // A saved design is in storage once the save has completed, with no
    // temporary file ever written there, and is listed and loads after a reload.
    'save-reload': async ({ browser, url }) => {
        const { page, cdp, problems } = await openWatched(browser, url, () => {
            window.storedKeys = [];
            const put = IDBObjectStore.prototype.put;
            IDBObjectStore.prototype.put = function recordedPut(value, key) {
                window.storedKeys.push(String(key));
                return put.apply(this, [value, key]);
            };
        });
        const listing = (await screenRows(page)).join('\n');
        assert.match(listing, /^\/designs$/m);
        for (const name of examples) {
            const [base, extension] = name.split('.');
            assert.ok(listing.includes(`${base.padEnd(8)}.${extension}`),
                `${name} not listed:\n${listing}`);
        }
        await type(page, cdp, 'PRISM.DAT\n<Enter>\n6\n');
        const changedPrismRow = (await screenRows(page))[1];
        assert.doesNotMatch(changedPrismRow, /1-1\/4 in\. prism/);
        await type(page, cdp, 's\nn\n<Enter>\nKEPT.DAT\n<Enter>\n');
        await page.evaluate(() => window.lumepath.storageIdle());
        const stored = new Set(await page.evaluate(() => window.storedKeys));
        const allowed = new Set(['/designs', ...[...examples, 'KEPT.DAT'].map((n) => `/designs/${n}`)]);
        assert.ok(stored.has('/designs/KEPT.DAT'), `KEPT.DAT not stored: ${[...stored]}`);
        assert.deepEqual([...stored].filter((key) => !allowed.has(key)), [],
            'storage received files other than the designs');

        await page.reload();
        await settle(page);
        assert.ok((await screenRows(page)).join('\n').includes('KEPT    .DAT'));
        await type(page, cdp, 'KEPT.DAT\n<Enter>\n');
        const rows = await screenRows(page);
        assert.match(rows[0], /CURRENT FILE: {2}KEPT\.DAT/);
        assert.equal(rows[1], changedPrismRow);
        assert.deepEqual(problems, []);
    },

    // Files given to the picker or dropped on the page land in the folder,
    // load at the file-name prompt at once, and are still there after a reload.
    'upload': async ({ browser, url }) => {
        const context = await browser.createBrowserContext();
        const { page, cdp, problems } = await openPage(context, url);
        const uploadDir = mkdtempSync(join(tmpdir(), 'lumepath-upload-'));
        const picked = join(uploadDir, 'UPLOAD.DAT');
        spawnSync('cp', [join(sourceRoot, 'tests/data/design_files/mirror_example.dat'), picked]);
        await (await page.$('#upload')).uploadFile(picked);
        await page.waitForFunction(
            () => document.getElementById('message').textContent.includes('UPLOAD.DAT'));
        const dropped = Array.from(readFileSync(join(sourceRoot, 'examples/PORRO.DAT')));
        await page.evaluate((bytes) => {
            const transfer = new DataTransfer();
            transfer.items.add(new File([Uint8Array.from(bytes)], 'DROPPED.DAT'));
            document.getElementById('stage').dispatchEvent(
                new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
        }, dropped);
        await page.waitForFunction(
            () => document.getElementById('message').textContent.includes('DROPPED.DAT'));
        rmSync(uploadDir, { recursive: true, force: true });

        await type(page, cdp, 'DROPPED.DAT\n<Enter>\n');
        let rows = await screenRows(page);
        assert.match(rows[0], /CURRENT FILE: {2}DROPPED\.DAT/);
        // PORRO.DAT: an 80 mm objective of 300 mm focal length.
        assert.match(rows.join('\n'), /Obj\. f\.l\. +300\.0/);

        await page.evaluate(() => window.lumepath.storageIdle());
        await page.reload();
        await settle(page);
        await type(page, cdp, 'UPLOAD.DAT\n<Enter>\n');
        rows = await screenRows(page);
        assert.match(rows[0], /CURRENT FILE: {2}UPLOAD\.DAT/);
        // mirror_example.dat: an 80 mm objective of 400 mm focal length.
        assert.match(rows.join('\n'), /Obj\. f\.l\. +400\.0/);
        assert.deepEqual(problems, []);
    },

    // Quit and Ctrl+C both end the program; the page says so, stops taking
    // keys, and starts LUMEPATH afresh on request.
    'end-restart': async ({ browser, url }) => {
        const context = await browser.createBrowserContext();
        const { page, cdp, problems } = await openPage(context, url);
        const ended = () => page.evaluate(() => ({
            ended: window.lumepath.ended,
            shown: !document.getElementById('ended').hidden,
            text: document.getElementById('ended').textContent,
        }));
        assert.deepEqual((await ended()).shown, false);
        await type(page, cdp, 'PRISM.DAT\n<Enter>\nq\ny\n<Enter>\n');
        let state = await ended();
        assert.ok(state.ended && state.shown, 'Quit did not end the program');
        assert.match(state.text, /LUMEPATH has ended\./);
        const frames = await page.evaluate(() => window.lumepath.frames);
        await type(page, cdp, 'x\n');
        assert.equal(await page.evaluate(() => window.lumepath.frames), frames);

        await Promise.all([page.waitForNavigation(), page.click('#restart')]);
        await settle(page);
        state = await ended();
        assert.ok(!state.ended && !state.shown);
        assert.equal((await screenRows(page))[0], 'Available files');
        await type(page, cdp, '<CtrlC>\n');
        state = await ended();
        assert.ok(state.ended && state.shown, 'Ctrl+C did not end the program');
        assert.deepEqual(problems, []);
    },

    // A character that does not fit the line sounds the bell: a short tone.
    'bell': async ({ browser, url }) => {
        const { page, cdp, problems } = await openWatched(browser, url, () => {
            window.tones = [];
            const start = OscillatorNode.prototype.start;
            OscillatorNode.prototype.start = function recordedStart(...when) {
                window.tones.push({ type: this.type, frequencyHz: this.frequency.value });
                return start.apply(this, when);
            };
        });
        await type(page, cdp, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ');
        assert.deepEqual(await page.evaluate(() => window.tones), []);
        await type(page, cdp, 'x'.repeat(300));
        const tones = await page.evaluate(() => window.tones);
        assert.ok(tones.length >= 1, 'no tone for a full line');
        assert.deepEqual(tones[0], { type: 'square', frequencyHz: 880 });
        assert.deepEqual(problems, []);
    },

    // The current design and the whole folder as downloads.
    'downloads': async ({ browser, url }) => {
        const downloads = mkdtempSync(join(tmpdir(), 'lumepath-downloads-'));
        try {
            const browserSession = await browser.target().createCDPSession();
            await browserSession.send('Browser.setDownloadBehavior',
                { behavior: 'allow', downloadPath: downloads });
            const { page, cdp, problems } = await openPage(browser, url);
            await page.click('#download');
            assert.equal(await page.$eval('#message', (m) => m.textContent),
                'No design is loaded yet.');
            await page.focus('#stage');
            await type(page, cdp, 'MIRROR.DAT\n<Enter>\n');
            await page.click('#download');
            assert.deepEqual(await waitForFile(join(downloads, 'MIRROR.DAT')),
                readFileSync(join(sourceRoot, 'examples/MIRROR.DAT')));

            await page.click('#download-all');
            const archive = join(downloads, 'lumepath-designs.zip');
            await waitForFile(archive);
            const check = spawnSync('python3', ['-B', '-c', `
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    assert z.testzip() is None
    for name in sorted(z.namelist()):
        with open(sys.argv[2] + "/" + name, "rb") as f:
            assert z.read(name) == f.read(), name
        print(name)
`, archive, join(sourceRoot, 'examples')], { encoding: 'utf8' });
            assert.equal(check.status, 0, check.stderr);
            assert.deepEqual(check.stdout.trim().split('\n'), examples);
            assert.deepEqual(problems, []);
        } finally {
            rmSync(downloads, { recursive: true, force: true });
        }
    },
};

const [pageDir, caseName] = process.argv.slice(2);
if (!(caseName in cases)) {
    console.error(`usage: node page_test.mjs PAGE-DIR {${Object.keys(cases).join(',')}}`);
    process.exit(2);
}
const server = await serveFolder(resolve(pageDir));
const { browser, close } = await launchChromium();
try {
    await cases[caseName]({ browser, url: server.url });
    console.log(`${caseName}: passed`);
} finally {
    await close();
    server.stop();
}
