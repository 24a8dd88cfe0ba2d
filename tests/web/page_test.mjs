// The page around the program: designs kept in IndexedDB across a reload,
// uploads by file picker and by drag-and-drop (folders and failures too),
// downloads, its messages, the canvas's scale, the end of the program with
// its offer to start again, and the offline copy with its updates (a page
// left open while a new build takes over included).
//   node page_test.mjs PAGE-DIR CASE     (CASE: one of the names below)
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import {
    cpSync,
    mkdirSync,
    mkdtempSync,
    readdirSync,
    readFileSync,
    rmSync,
    utimesSync,
    writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { deflateRawSync } from 'node:zlib';
import {
    allowDownloads,
    openPage,
    runPageCase,
    serveFolder,
    settle,
    type,
    waitForFile,
} from './browser.mjs';

const sourceRoot = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
const examples = ['MIRROR.DAT', 'PORRO.DAT', 'PRISM.DAT'];

async function screenRows(page) {
    return (await page.evaluate(() => window.lumepath.screenText())).split('\n');
}

// The page in a fresh profile, with watch run in it before the page's own scripts.
async function openWatched(browser, url, watch) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(watch);
    return openPage(context, url, page);
}

// The build's version worked out apart from the build (in Python): SHA-256
// over every file of the page but the service worker, in name order, each as
// its name, a line feed, its length, a line feed and its bytes; 16 hex digits.
function expectedVersion(pageDir) {
    const worked = spawnSync(
        'python3',
        [
            '-B',
            '-c',
            `
import hashlib, os, sys
folder = sys.argv[1]
digest = hashlib.sha256()
for name in sorted(os.listdir(folder)):
    path = os.path.join(folder, name)
    if name == "service-worker.js" or name.startswith(".") or not os.path.isfile(path):
        continue
    data = open(path, "rb").read()
    digest.update(f"{name}\\n{len(data)}\\n".encode() + data)
print(digest.hexdigest()[:16])
`,
            pageDir,
        ],
        { encoding: 'utf8' },
    );
    assert.equal(worked.status, 0, worked.stderr);
    return worked.stdout.trim();
}

// A build as the build makes one: the service worker sealed over the folder.
function sealBuild(pageDir) {
    const sealed = spawnSync(
        process.execPath,
        [
            join(sourceRoot, 'src/browser/seal_page.mjs'),
            pageDir,
            join(sourceRoot, 'src/browser/service_worker.js'),
        ],
        { encoding: 'utf8' },
    );
    assert.equal(sealed.status, 0, sealed.stderr);
    // The test's server answers a browser that asks whether a file changed
    // since the second it last saw by the file's time, to the second: a build
    // sealed within the second the first was fetched in would be "not
    // modified". Its files are dated a little ahead so that it never is.
    const later = Date.now() / 1000 + 2;
    for (const name of readdirSync(pageDir)) {
        utimesSync(join(pageDir, name), later, later);
    }
}

async function workerReady(page) {
    assert.ok(
        await page.evaluate(() =>
            Promise.race([
                navigator.serviceWorker.ready.then(() => true),
                new Promise((done) => setTimeout(() => done(false), 10000)),
            ]),
        ),
        'no service worker became active',
    );
}

async function pageCaches(page) {
    return page.evaluate(() => caches.keys());
}

async function cachesBecome(page, names) {
    await page
        .waitForFunction(
            async (wanted) => JSON.stringify(await caches.keys()) === JSON.stringify(wanted),
            { timeout: 30000 },
            names,
        )
        .catch(() => {});
    assert.deepEqual(await pageCaches(page), names);
}

function message(page) {
    return page.$eval('#message', (m) => m.textContent);
}

// A drop as the browser makes one from files and folders of the disk.
async function dropPaths(cdp, paths) {
    const data = { items: [], files: paths, dragOperationsMask: 1 };
    for (const type of ['dragEnter', 'dragOver', 'drop']) {
        await cdp.send('Input.dispatchDragEvent', { type, x: 100, y: 100, data });
    }
}

// A folder of design files made for one test: entries maps a relative path
// to the source file copied there (or to a number: that many bytes of 'x').
function designTree(entries) {
    const root = mkdtempSync(join(tmpdir(), 'lumepath-tree-'));
    for (const [path, source] of Object.entries(entries)) {
        mkdirSync(dirname(join(root, path)), { recursive: true });
        if (typeof source === 'number') {
            writeFileSync(join(root, path), 'x'.repeat(source));
        } else if (source !== null) {
            cpSync(join(sourceRoot, source), join(root, path));
        }
    }
    return root;
}

async function folderFiles(page) {
    const files = await page.evaluate(() => window.lumepath.folderFiles());
    return Object.fromEntries(
        Object.entries(files).map(([name, bytes]) => [name, Buffer.from(bytes)]),
    );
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
            assert.ok(
                listing.includes(`${base.padEnd(8)}.${extension}`),
                `${name} not listed:\n${listing}`,
            );
        }
        const startedWith = await folderFiles(page);
        for (const name of examples) {
            assert.deepEqual(
                startedWith[name],
                readFileSync(join(sourceRoot, `examples/${name}`)),
                `${name} is not the example as the repository has it`,
            );
        }
        await type(page, cdp, 'PRISM.DAT\n<Enter>\n6\n');
        const changedPrismRow = (await screenRows(page))[1];
        assert.doesNotMatch(changedPrismRow, /1-1\/4 in\. prism/);
        await type(page, cdp, 's\nn\n<Enter>\nKEPT.DAT\n<Enter>\n');
        await page.evaluate(() => window.lumepath.storageIdle());
        const stored = new Set(await page.evaluate(() => window.storedKeys));
        const allowed = new Set([
            '/designs',
            ...[...examples, 'KEPT.DAT'].map((n) => `/designs/${n}`),
        ]);
        assert.ok(stored.has('/designs/KEPT.DAT'), `KEPT.DAT not stored: ${[...stored]}`);
        assert.deepEqual(
            [...stored].filter((key) => !allowed.has(key)),
            [],
            'storage received files other than the designs',
        );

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
    upload: async ({ browser, url }) => {
        const context = await browser.createBrowserContext();
        const { page, cdp, problems } = await openPage(context, url);
        const uploadDir = mkdtempSync(join(tmpdir(), 'lumepath-upload-'));
        const picked = join(uploadDir, 'UPLOAD.DAT');
        spawnSync('cp', [join(sourceRoot, 'tests/data/design_files/mirror_example.dat'), picked]);
        await (await page.$('#upload')).uploadFile(picked);
        await page.waitForFunction(() =>
            document.getElementById('message').textContent.includes('UPLOAD.DAT'),
        );
        const dropped = Array.from(readFileSync(join(sourceRoot, 'examples/PORRO.DAT')));
        await page.evaluate((bytes) => {
            const transfer = new DataTransfer();
            transfer.items.add(new File([Uint8Array.from(bytes)], 'DROPPED.DAT'));
            document.getElementById('stage').dispatchEvent(
                new DragEvent('drop', {
                    dataTransfer: transfer,
                    bubbles: true,
                    cancelable: true,
                }),
            );
        }, dropped);
        await page.waitForFunction(() =>
            document.getElementById('message').textContent.includes('DROPPED.DAT'),
        );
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

    // Uploads never replace a file, and only designs come in: picked while the
    // listing is on the screen with a name half typed, porro.dat (another
    // design) is stored beside PORRO.DAT, names the prompt cannot take are
    // made ones it can, the files that are no design are refused with the
    // reader's reason, and the listing drawn again shows the new names with
    // the half-typed name still there to finish.
    'upload-keeps-every-design': async ({ browser, url }) => {
        const context = await browser.createBrowserContext();
        const { page, cdp, problems } = await openPage(context, url);
        const tree = designTree({
            'porro.dat': 'tests/data/design_files/mirror_example.dat',
            'my design.dat': 'examples/PRISM.DAT',
            'notes.txt': null,
            'XS.DAT': 10,
        });
        writeFileSync(join(tree, 'notes.txt'), 'Ordered the prism.\n');
        try {
            await type(page, cdp, 'PO\n');
            const picked = ['porro.dat', 'my design.dat', 'notes.txt', 'XS.DAT'];
            await (await page.$('#upload')).uploadFile(...picked.map((name) => join(tree, name)));
            await page.waitForFunction(() => document.getElementById('message').textContent !== '');
            const told = await message(page);
            assert.match(
                told,
                /^Added porro\.dat as PORRO-2\.DAT \(the folder has PORRO\.DAT\), my design\.dat as mydesign\.dat \(a name the file prompt takes\)\. Type the name at the file prompt\. Not added: notes\.txt: not a design file: fewer than sixteen items; XS\.DAT: not a design file: [^;]+\.$/,
            );
            assert.doesNotMatch(told, /XS\.DAT: not a design file: $/);
            const files = await folderFiles(page);
            assert.deepEqual(
                Object.keys(files).sort(),
                [...examples, 'PORRO-2.DAT', 'mydesign.dat'].sort(),
            );
            for (const name of examples) {
                assert.ok(
                    files[name].equals(readFileSync(join(sourceRoot, `examples/${name}`))),
                    name,
                );
            }
            assert.ok(files['PORRO-2.DAT'].equals(readFileSync(join(tree, 'porro.dat'))));
            assert.ok(files['mydesign.dat'].equals(readFileSync(join(tree, 'my design.dat'))));

            await page.evaluate(() => window.lumepath.afterFrameIdle());
            const rows = await screenRows(page);
            const listing = rows.join('\n');
            assert.match(listing, /^Available files$/m);
            assert.ok(listing.includes('PORRO-2 .DAT'), listing);
            assert.ok(listing.includes('mydesign.dat'), listing);
            assert.equal(
                rows.filter((row) => row.startsWith('Enter file name..?')).length,
                1,
                listing,
            );
            assert.match(listing, /^Enter file name\.\.\? PO *$/m);

            await type(page, cdp, 'RRO-2.DAT\n<Enter>\n');
            const loaded = await screenRows(page);
            assert.match(loaded[0], /CURRENT FILE: {2}PORRO-2\.DAT/);
            // mirror_example.dat: an 80 mm objective of 400 mm focal length.
            assert.match(loaded.join('\n'), /Obj\. f\.l\. +400\.0/);
            assert.deepEqual(problems, []);
        } finally {
            rmSync(tree, { recursive: true, force: true });
        }
    },

    // A drop of a folder (with a folder inside, an empty one, and a file too
    // large) beside a single file: every design of it is stored under its own
    // name (the second of two alike under a numbered one), each refusal is
    // named, and nothing stops the rest.
    'drop-folder': async ({ browser, url }) => {
        const context = await browser.createBrowserContext();
        const { page, cdp, problems } = await openPage(context, `${url}?folder=/dropped`);
        const tree = designTree({
            'SET/A.DAT': 'examples/PORRO.DAT',
            'SET/INNER/B.DAT': 'tests/data/design_files/mirror_example.dat',
            'SET/INNER/C.DAT': 'examples/MIRROR.DAT',
            'SET/BIG.DAT': (1 << 20) + 1,
            'C.DAT': 'examples/PRISM.DAT',
        });
        mkdirSync(join(tree, 'SET/EMPTY'));
        try {
            await dropPaths(cdp, [join(tree, 'SET'), join(tree, 'C.DAT')]);
            await page.waitForFunction(() =>
                document.getElementById('message').textContent.startsWith('Added'),
            );
            // The walk goes folder by folder in the order the browser lists
            // them, so the names are compared as sets.
            const told = await message(page);
            const [, addedList, refusedList] =
                /^Added (.*)\. Type the name at the file prompt\. Not added: (.*)\.$/.exec(told) ??
                [];
            assert.ok(addedList, `unexpected message: ${told}`);
            // Two designs named C.DAT: whichever came first keeps the name,
            // and the other gets a numbered one.
            const files = await folderFiles(page);
            const [firstPath, secondPath] = files['C.DAT'].equals(readFileSync(join(tree, 'C.DAT')))
                ? ['C.DAT', 'SET/INNER/C.DAT']
                : ['SET/INNER/C.DAT', 'C.DAT'];
            assert.deepEqual(
                new Set(addedList.split(', ')),
                new Set([
                    'A.DAT',
                    'B.DAT',
                    'C.DAT',
                    `${secondPath} as C-2.DAT (the folder has C.DAT)`,
                ]),
            );
            assert.equal(refusedList, 'SET/BIG.DAT: too large for a design file', told);

            assert.deepEqual(Object.keys(files).sort(), ['A.DAT', 'B.DAT', 'C-2.DAT', 'C.DAT']);
            assert.ok(files['A.DAT'].equals(readFileSync(join(tree, 'SET/A.DAT'))));
            assert.ok(files['B.DAT'].equals(readFileSync(join(tree, 'SET/INNER/B.DAT'))));
            assert.ok(files['C.DAT'].equals(readFileSync(join(tree, firstPath))));
            assert.ok(files['C-2.DAT'].equals(readFileSync(join(tree, secondPath))));
            await type(page, cdp, 'B.DAT\n<Enter>\n');
            // mirror_example.dat: an 80 mm objective of 400 mm focal length.
            assert.match((await screenRows(page)).join('\n'), /Obj\. f\.l\. +400\.0/);
            assert.deepEqual(problems, []);
        } finally {
            rmSync(tree, { recursive: true, force: true });
        }
    },

    // Of three picked files the middle one is gone before it is read: the
    // other two are stored, and the message names the missing one.
    // Designs kept by an earlier build (emscripten's IDBFS layout, and no
    // mark of this build's own store): the page, which starts such a folder
    // at once with the examples, finds them, starts again to show them and
    // writes no example over a design of the same name.
    'earlier-store': async ({ browser, url }) => {
        const context = await browser.createBrowserContext();
        const { page, cdp, problems } = await openPage(context, url);
        await page.evaluate(() => window.lumepath.storageIdle());
        const porro = Array.from(readFileSync(join(sourceRoot, 'examples/PORRO.DAT')));
        await page.evaluate(
            (bytes) =>
                new Promise((done, fail) => {
                    const opening = indexedDB.open('/designs', 21);
                    opening.onerror = () => fail(opening.error);
                    opening.onsuccess = () => {
                        const writing = opening.result.transaction('FILE_DATA', 'readwrite');
                        const files = writing.objectStore('FILE_DATA');
                        for (const name of ['PRISM.DAT', 'OLD.DAT']) {
                            files.put(
                                {
                                    timestamp: new Date(2020, 0, 1),
                                    mode: 0o100666,
                                    contents: Uint8Array.from(bytes),
                                },
                                `/designs/${name}`,
                            );
                        }
                        writing.oncomplete = () => done();
                        writing.onerror = () => fail(writing.error);
                    };
                }),
            porro,
        );
        await page.evaluate(() => localStorage.clear());
        await page.reload();
        let listing = '';
        for (let tries = 0; tries < 100 && !listing.includes('OLD     .DAT'); ++tries) {
            await new Promise((done) => setTimeout(done, 100));
            listing = await page.evaluate(() => window.lumepath.screenText()).catch(() => '');
        }
        assert.ok(listing.includes('OLD     .DAT'), `OLD.DAT not listed:\n${listing}`);
        await settle(page);
        await type(page, cdp, 'PRISM.DAT\n<Enter>\n');
        // PORRO.DAT's 300 mm focal length, not the example PRISM.DAT's 350 mm.
        assert.match((await screenRows(page)).join('\n'), /Obj\. f\.l\. +300\.0/);
        assert.deepEqual(problems, []);
    },

    // A profile where the build before the page kept its own folder (the
    // program's files in memory, synced by the page) stored designs: the
    // store as that build made it, its index included, and the mark it set
    // in localStorage, so that the page reads the store before its start.
    'stored-by-earlier-build': async ({ browser, url }) => {
        const context = await browser.createBrowserContext();
        const origin = await context.newPage();
        await origin.goto(`${url}manifest.webmanifest`);
        const porro = Array.from(readFileSync(join(sourceRoot, 'examples/PORRO.DAT')));
        const mirror = Array.from(readFileSync(join(sourceRoot, 'examples/MIRROR.DAT')));
        await origin.evaluate(
            (designs) =>
                new Promise((done, fail) => {
                    const opening = indexedDB.open('/designs', 21);
                    opening.onupgradeneeded = () => {
                        opening.result
                            .createObjectStore('FILE_DATA')
                            .createIndex('timestamp', 'timestamp', { unique: false });
                    };
                    opening.onerror = () => fail(opening.error);
                    opening.onsuccess = () => {
                        const writing = opening.result.transaction('FILE_DATA', 'readwrite');
                        const files = writing.objectStore('FILE_DATA');
                        for (const [name, bytes] of Object.entries(designs)) {
                            files.put(
                                {
                                    timestamp: new Date(2026, 11, 24),
                                    mode: 0o100644,
                                    contents: Uint8Array.from(bytes),
                                },
                                `/designs/${name}`,
                            );
                        }
                        writing.oncomplete = () => {
                            opening.result.close();
                            localStorage.setItem('lumepath: /designs is stored', '1');
                            done();
                        };
                        writing.onerror = () => fail(writing.error);
                    };
                }),
            { 'KEPT.DAT': porro, 'SAVED.DAT': mirror },
        );
        await origin.close();
        const { page, cdp, problems } = await openPage(context, url);
        const listing = await page.evaluate(() => window.lumepath.screenText());
        for (const cell of ['KEPT    .DAT', 'SAVED   .DAT']) {
            assert.ok(listing.includes(cell), `${cell} not listed:\n${listing}`);
        }
        // A folder that was stored is not filled with the examples again.
        assert.ok(!listing.includes('PRISM   .DAT'), `examples added:\n${listing}`);
        await type(page, cdp, 'KEPT.DAT\n<Enter>\n');
        // PORRO.DAT's 300 mm focal length.
        assert.match((await screenRows(page)).join('\n'), /Obj\. f\.l\. +300\.0/);
        assert.deepEqual(Object.keys(await page.evaluate(() => window.lumepath.folderFiles())), [
            'KEPT.DAT',
            'SAVED.DAT',
        ]);
        assert.deepEqual(problems, []);
    },

    'pick-vanished': async ({ browser, url }) => {
        const context = await browser.createBrowserContext();
        const { page, problems } = await openPage(context, `${url}?folder=/picked`);
        const tree = designTree({
            'FIRST.DAT': 'examples/PORRO.DAT',
            'GONE.DAT': 'examples/MIRROR.DAT',
            'LAST.DAT': 'examples/PRISM.DAT',
        });
        try {
            // The files are picked into an input of the test's own, so that
            // one can vanish between the pick and the page's reading of it.
            await page.evaluate(() => {
                const input = document.createElement('input');
                input.type = 'file';
                input.multiple = true;
                input.id = 'test-pick';
                document.body.append(input);
            });
            await (
                await page.$('#test-pick')
            ).uploadFile(...['FIRST.DAT', 'GONE.DAT', 'LAST.DAT'].map((name) => join(tree, name)));
            rmSync(join(tree, 'GONE.DAT'));
            await page.evaluate(() => {
                const upload = document.getElementById('upload');
                upload.files = document.getElementById('test-pick').files;
                upload.dispatchEvent(new Event('change'));
            });
            await page.waitForFunction(() => document.getElementById('message').textContent !== '');
            assert.equal(
                await message(page),
                'Added FIRST.DAT, LAST.DAT. Type the name at the file prompt.' +
                    ' Not added: GONE.DAT: it is no longer there.',
            );
            const files = await folderFiles(page);
            assert.deepEqual(Object.keys(files).sort(), ['FIRST.DAT', 'LAST.DAT']);
            assert.ok(
                files['FIRST.DAT'].equals(readFileSync(join(sourceRoot, 'examples/PORRO.DAT'))),
            );
            assert.ok(
                files['LAST.DAT'].equals(readFileSync(join(sourceRoot, 'examples/PRISM.DAT'))),
            );
            assert.deepEqual(problems, []);
        } finally {
            rmSync(tree, { recursive: true, force: true });
        }
    },

    // A message stays while it is true and goes once the program has loaded
    // a design: each step's keys, then the message expected after them.
    messages: async ({ browser, url }) => {
        const context = await browser.createBrowserContext();
        const { page, cdp, problems } = await openPage(context, url);
        const tree = designTree({ 'UPLOAD.DAT': 'examples/PORRO.DAT' });
        const added = 'Added UPLOAD.DAT. Type the name at the file prompt.';
        const steps = [
            { click: '#download', told: 'No design is loaded yet.' },
            { keys: 'PRISM', told: 'No design is loaded yet.' },
            { keys: '.DAT\n<Enter>\n', told: '' },
            { pick: 'UPLOAD.DAT', told: added },
            { keys: 'l\ny\n<Enter>\n', told: added }, // at the file prompt again, nothing loaded yet
            { keys: 'UPLOAD.DAT\n<Enter>\n', told: '' },
        ];
        try {
            for (const [index, step] of steps.entries()) {
                if (step.click) {
                    await page.click(step.click);
                } else if (step.pick) {
                    await (await page.$('#upload')).uploadFile(join(tree, step.pick));
                    await page.waitForFunction(
                        () => document.getElementById('message').textContent !== '',
                    );
                } else {
                    await page.focus('#stage');
                    await type(page, cdp, step.keys);
                }
                assert.equal(
                    await message(page),
                    step.told,
                    `after step ${index}: ${JSON.stringify(step)}`,
                );
            }
            assert.match((await screenRows(page))[0], /CURRENT FILE: {2}UPLOAD\.DAT/);
            assert.deepEqual(problems, []);
        } finally {
            rmSync(tree, { recursive: true, force: true });
        }
    },

    // The canvas fills its stage: the largest scale that fits (in device
    // pixels, the stage's width and height over 640 and 480), taken down to
    // a whole multiple, sharp, where that is at least 90 % of it, and
    // smoothly scaled otherwise. The side panel is 13rem wide plus 1rem of
    // padding each side, at the page's 14 px root size: 210 px. The report
    // beside the screen (from 1120 px, 70rem, on) is the window less 238 px
    // and 640 px, between 420 and 588 px, plus 28 px of padding; the rest is
    // the stage.
    scaling: async ({ browser, url }) => {
        const context = await browser.createBrowserContext();
        const { page, problems } = await openPage(context, url);
        const viewports = [
            // Narrower, the report goes below the screen, which keeps the
            // window's height. stage 890 x 700: 890/640 = 1.39 and 700/480
            // = 1.46; once is 72 % of 1.39, so 1.39 of it, smooth.
            { width: 1100, height: 700, canvas: [890, 667.5], sharp: false },
            // stage 700 x 700: 1.09 and 1.46; once is 91 % of 1.09, sharp.
            { width: 910, height: 700, canvas: [640, 480], sharp: true },
            // The report 588 + 28 px: stage 1600 - 210 - 616 = 774 x 1100:
            // 1.21 and 2.29; once is 83 %, so 1.21 of it.
            { width: 1600, height: 1100, canvas: [774, 580.5], sharp: false },
            // The window of the fault: stage 1920 - 826 = 1094 x 1080, 1.71
            // and 2.25, not 640 x 480 in it.
            { width: 1920, height: 1080, canvas: [1094, 820.5], sharp: false },
            // stage 2146 - 826 = 1320 x 1100: 2.06 and 2.29; twice is 97 %.
            { width: 2146, height: 1100, canvas: [1280, 960], sharp: true },
            // The report at its narrowest, 420 + 28 px: stage 1200 - 210 - 448
            // = 542 x 700: 0.85 and 1.46, so 0.85 of it.
            { width: 1200, height: 700, canvas: [542, 406.5], sharp: false },
            // stage 480 x 400: 480/640 = 0.75 and 400/480 = 0.83, so 0.75 of it.
            { width: 690, height: 400, canvas: [480, 360], sharp: false },
            // stage 390 x 420: 390/640 = 0.609375 and 420/480 = 0.875.
            { width: 600, height: 420, canvas: [390, 292.5], sharp: false },
            // Taller than wide, all is stacked, as wide as the window, and
            // the screen is fitted to the window's width and height: after
            // twice above, a phone's 360 x 640 gets 360/640 = 0.5625 of it.
            { width: 2146, height: 1100, canvas: [1280, 960], sharp: true },
            { width: 360, height: 640, canvas: [360, 270], sharp: false },
            // 1400/640 = 2.19 and 2000/480 = 4.17: twice (91 %), not the
            // stage's height as it was shrunk to the picture before.
            { width: 1400, height: 2000, canvas: [1280, 960], sharp: true },
            // 420/640 = 0.65625; then 800/640 = 1.25 and 1200/480 = 2.5,
            // where once is 80 %: 1.25 of it.
            { width: 420, height: 800, canvas: [420, 315], sharp: false },
            { width: 800, height: 1200, canvas: [800, 600], sharp: false },
            // The multiples are of device pixels. A phone of device scale 3:
            // 390 x 3 / 640 = 1.83, where once is 55 %: as wide as the
            // window, not 640 / 3 = 213 px of it. A touch screen's keys go
            // below it.
            {
                width: 390,
                height: 844,
                scale: 3,
                touch: true,
                canvas: [390, 292.5],
                sharp: false,
            },
            // At scale 2, 700 x 2 / 640 = 2.19: twice the picture in device
            // pixels (91 %), sharp, 640 CSS px.
            { width: 700, height: 1000, scale: 2, canvas: [640, 480], sharp: true },
        ];
        for (const viewport of viewports) {
            await page.setViewport({
                width: viewport.width,
                height: viewport.height,
                deviceScaleFactor: viewport.scale ?? 1,
                isMobile: viewport.touch ?? false,
                hasTouch: viewport.touch ?? false,
            });
            await page
                .waitForFunction(
                    (width) =>
                        document.getElementById('screen').getBoundingClientRect().width === width,
                    { timeout: 10000 },
                    viewport.canvas[0],
                )
                .catch(() => {});
            const shown = await page.$eval('#screen', (canvas) => {
                const box = canvas.getBoundingClientRect();
                // Chromium takes crisp-edges (the later of the two in page.css)
                // as nearest neighbour, as it does pixelated.
                const rendering = getComputedStyle(canvas).imageRendering;
                // Nothing reaches past the window's right edge, where the
                // user would have to scroll sideways to see it.
                return {
                    canvas: [box.width, box.height],
                    sharp: rendering !== 'auto',
                    pageWidth: document.documentElement.scrollWidth,
                    touchKeys: !document.getElementById('touch-keys').hidden,
                };
            });
            assert.deepEqual(
                shown,
                {
                    canvas: viewport.canvas,
                    sharp: viewport.sharp,
                    pageWidth: viewport.width,
                    touchKeys: viewport.touch ?? false,
                },
                `viewport ${viewport.width} x ${viewport.height}`,
            );
        }
        assert.deepEqual(problems, []);
    },

    // A page handed files of two builds (a reload while a new build takes
    // over, a server holding a build half copied) never runs them together.
    // Given another build's document once, it is loaded again and starts
    // whole; with another build's program on the server, it says so after
    // one more load; another build's later module is refused with a message,
    // and the program goes on.
    'mixed-build': async ({ browser, pageDir }) => {
        const folders = [];
        const servedWith = async (name, changed) => {
            const copy = mkdtempSync(join(tmpdir(), 'lumepath-mixed-'));
            folders.push(copy);
            cpSync(pageDir, copy, { recursive: true });
            if (name) {
                writeFileSync(join(copy, name), changed(readFileSync(join(copy, name))));
            }
            return serveFolder(copy);
        };
        const build = /<meta name="lumepath-build" content="([0-9a-f]{16})">/.exec(
            readFileSync(join(pageDir, 'index.html'), 'utf8'),
        )[1];
        const other = build.replace(/./, (digit) => (digit === '0' ? '1' : '0'));
        const ofOtherBuild = (bytes) =>
            Buffer.from(bytes.toString('latin1').replaceAll(build, other), 'latin1');
        // The page's documents asked for, the first one answered by firstDocument.
        const watchedPage = async (url, firstDocument = null) => {
            const context = await browser.createBrowserContext();
            const page = await context.newPage();
            const seen = { documents: 0, problems: [] };
            page.on('pageerror', (error) => seen.problems.push(String(error)));
            await page.setRequestInterception(true);
            page.on('request', (request) => {
                if (request.isNavigationRequest() && seen.documents++ === 0 && firstDocument) {
                    request.respond({ status: 200, contentType: 'text/html', body: firstDocument });
                } else {
                    request.continue();
                }
            });
            await page.goto(url);
            return { context, page, seen };
        };
        const servers = [];
        try {
            const whole = await servedWith(null);
            servers.push(whole);
            const again = await watchedPage(
                whole.url,
                ofOtherBuild(readFileSync(join(pageDir, 'index.html'))),
            );
            await settle(again.page);
            const cdp = await again.page.createCDPSession();
            await type(again.page, cdp, 'PRISM.DAT\n<Enter>\n');
            assert.match((await screenRows(again.page))[0], /CURRENT FILE: {2}PRISM\.DAT/);
            assert.equal(again.seen.documents, 2, 'loaded again once');
            assert.deepEqual(again.seen.problems, []);
            await again.context.close();

            const halfCopied = await servedWith('lumepath.wasm', ofOtherBuild);
            servers.push(halfCopied);
            const refused = await watchedPage(halfCopied.url);
            await refused.page.waitForFunction(
                () => /could not start/.test(document.getElementById('message').textContent),
                { polling: 50, timeout: 30000 },
            );
            assert.match(
                await message(refused.page),
                new RegExp(
                    `^LUMEPATH could not start: its files are of different builds \\(the document ${build}, its script ${build}, the program ${other}\\)`,
                ),
            );
            // The refusal is the page's last word: a document that says it
            // loads nothing again, so two documents now is two for good.
            assert.equal(refused.seen.documents, 2, 'loaded again once, and only once');
            assert.equal(
                await refused.page.evaluate(
                    () => performance.getEntriesByType('navigation')[0].type,
                ),
                'reload',
            );
            await refused.context.close();

            const laterModule = await servedWith('zip.mjs', ofOtherBuild);
            servers.push(laterModule);
            const going = await watchedPage(laterModule.url);
            await settle(going.page);
            await going.page.waitForFunction(
                () =>
                    /zip\.mjs comes from another build/.test(
                        document.getElementById('message').textContent,
                    ),
                { polling: 50, timeout: 30000 },
            );
            const goingCdp = await going.page.createCDPSession();
            await type(going.page, goingCdp, 'MIRROR.DAT\n<Enter>\n');
            assert.match((await screenRows(going.page))[0], /CURRENT FILE: {2}MIRROR\.DAT/);
            assert.equal(going.seen.documents, 1);
            await going.context.close();
        } finally {
            for (const server of servers) {
                server.stop();
            }
            for (const folder of folders) {
                rmSync(folder, { recursive: true, force: true });
            }
        }
    },

    // After one visit the page starts with no server at all, in the same
    // profile, and loads a design.
    offline: async ({ browser, url, server, pageDir }) => {
        const context = await browser.createBrowserContext();
        const { page, cdp, problems } = await openPage(context, url);
        await workerReady(page);
        await cachesBecome(page, [`lumepath-${expectedVersion(pageDir)}`]);
        await server.stop();
        await assert.rejects(fetch(url), 'the server still answers');
        await page.reload();
        await settle(page);
        await type(page, cdp, 'PORRO.DAT\n<Enter>\n');
        const rows = await screenRows(page);
        assert.match(rows[0], /CURRENT FILE: {2}PORRO\.DAT/);
        // PORRO.DAT: an 80 mm objective of 300 mm focal length.
        assert.match(rows.join('\n'), /Obj\. f\.l\. +300\.0/);
        assert.deepEqual(problems, []);
    },

    // A new build on the server replaces the cached one on the next visit,
    // the old cache deleted (at once with the page in one tab, after the
    // other tabs have closed otherwise); a server whose files do not match the worker it
    // serves (a build half copied) leaves the cached build in use.
    'new-build': async ({ browser, pageDir }) => {
        const copy = mkdtempSync(join(tmpdir(), 'lumepath-build-'));
        cpSync(pageDir, copy, { recursive: true });
        const server = await serveFolder(copy);
        try {
            const context = await browser.createBrowserContext();
            const { page, problems } = await openPage(context, server.url);
            await workerReady(page);
            const first = `lumepath-${expectedVersion(copy)}`;
            await cachesBecome(page, [first]);

            const zip = readFileSync(join(copy, 'zip.mjs'), 'utf8');
            writeFileSync(join(copy, 'zip.mjs'), `${zip}// the second build\n`);
            sealBuild(copy);
            const second = `lumepath-${expectedVersion(copy)}`;
            assert.notEqual(second, first);
            // With a second tab open the new build is fetched but waits...
            const otherTab = await openPage(context, server.url);
            await page.bringToFront(); // a tab behind draws no frames, and so never settles
            await page.reload();
            await settle(page);
            await cachesBecome(page, [first, second]);
            assert.equal(await message(page), '');
            // ...and takes over at the next visit once it is the only tab.
            await otherTab.page.close();
            await page.reload();
            await settle(page);
            await cachesBecome(page, [second]);
            // Usually the page comes from the old build, asks the waiting one
            // to take over and says so. But with its only old page reloading,
            // Chromium may activate the waiting worker itself and serve the
            // reload from the new build; then there is nothing to say. The
            // message comes once the page has started and its offline module
            // has looked at the new worker: on a loaded two-core machine that
            // took over 5 s once.
            const servedAnew = () =>
                page.evaluate(async () => {
                    const registration = await navigator.serviceWorker.getRegistration();
                    return (
                        registration.waiting === null &&
                        registration.active === window.lumepathEarly.startedUnder
                    );
                });
            await page
                .waitForFunction(
                    async () => {
                        const registration = await navigator.serviceWorker.getRegistration();
                        return (
                            document.getElementById('message').textContent !== '' ||
                            (registration.waiting === null &&
                                registration.active === window.lumepathEarly.startedUnder)
                        );
                    },
                    { timeout: 30000 },
                )
                .catch(() => {});
            const servedZip = () => page.evaluate(async () => (await fetch('zip.mjs')).text());
            if (!(await servedAnew())) {
                assert.equal(
                    await message(page),
                    'A new build of LUMEPATH is ready: reload the page to use it.',
                );
                await page.reload();
                await settle(page);
                assert.ok(await servedAnew());
            }
            assert.ok((await servedZip()).endsWith('// the second build\n'));
            assert.equal(await message(page), '');

            writeFileSync(join(copy, 'zip.mjs'), `${zip}// the third build\n`);
            sealBuild(copy);
            writeFileSync(join(copy, 'zip.mjs'), `${zip}// not the third build\n`);
            const outcome = await page.evaluate(async () => {
                const registration = await navigator.serviceWorker.getRegistration();
                return new Promise((resolve) => {
                    registration.addEventListener('updatefound', () => {
                        const worker = registration.installing;
                        worker.addEventListener('statechange', () => {
                            if (worker.state !== 'installing') {
                                resolve(worker.state);
                            }
                        });
                    });
                    registration.update();
                });
            });
            assert.equal(outcome, 'redundant');
            assert.deepEqual(await pageCaches(page), [second]);
            assert.ok((await servedZip()).endsWith('// the second build\n'));
            assert.deepEqual([...problems, ...otherTab.problems], []);
        } finally {
            server.stop();
            rmSync(copy, { recursive: true, force: true });
        }
    },

    // A page left open while a new build takes over keeps to its own build:
    // the modules it uses only on demand (the design link, the zip writer)
    // are its own build's, though the worker now serves the new one.
    'running-build': async ({ browser, pageDir }) => {
        const copy = mkdtempSync(join(tmpdir(), 'lumepath-build-'));
        const downloads = mkdtempSync(join(tmpdir(), 'lumepath-downloads-'));
        cpSync(pageDir, copy, { recursive: true });
        const server = await serveFolder(copy);
        try {
            const context = await browser.createBrowserContext();
            const { page, cdp, problems } = await openPage(context, server.url);
            await allowDownloads(browser, downloads, context);
            await workerReady(page);
            await cachesBecome(page, [`lumepath-${expectedVersion(copy)}`]);
            await page.reload(); // now served by the worker
            await settle(page);
            await type(page, cdp, 'PRISM.DAT\n<Enter>\n');

            // The second build's on-demand modules fail the moment they load.
            for (const name of ['design_link.mjs', 'zip.mjs']) {
                const source = readFileSync(join(copy, name), 'utf8');
                writeFileSync(
                    join(copy, name),
                    `throw new Error('${name} of the second build');\n${source}`,
                );
            }
            sealBuild(copy);
            // An update asked for while the page's own look at start-up is
            // still on its way joins that look, which found the first build:
            // ask again until the new build is seen, up to a deadline.
            const deadline = Date.now() + 30000;
            while ((await message(page)) === '' && Date.now() < deadline) {
                await page.evaluate(async () =>
                    (await navigator.serviceWorker.getRegistration()).update(),
                );
                await page
                    .waitForFunction(() => document.getElementById('message').textContent !== '', {
                        timeout: 3000,
                    })
                    .catch(() => {});
            }
            assert.equal(
                await message(page),
                'A new build of LUMEPATH is ready: reload the page to use it.',
            );
            await cachesBecome(page, [`lumepath-${expectedVersion(copy)}`]);

            await page.click('#link');
            await page
                .waitForFunction(() => window.lumepath.link !== undefined, { timeout: 30000 })
                .catch(() => {});
            assert.match(String(await page.evaluate(() => window.lumepath.link)), /#./);
            await page.click('#download-all');
            await waitForFile(join(downloads, 'lumepath-designs.zip'));
            assert.deepEqual(problems, []);
        } finally {
            server.stop();
            rmSync(copy, { recursive: true, force: true });
            rmSync(downloads, { recursive: true, force: true });
        }
    },

    // Chromium finds the page installable, and each icon is the size the
    // manifest gives it. (Not in a context of its own: those are incognito,
    // where nothing installs; the server's port makes the origin a new one.)
    installable: async ({ browser, url }) => {
        const { page, cdp, problems } = await openPage(browser, url);
        await workerReady(page);
        const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors, []);
        const icons = await page.evaluate(async () => {
            const manifest = await (
                await fetch(document.querySelector('link[rel=manifest]').href)
            ).json();
            return Promise.all(
                manifest.icons.map(async (icon) => {
                    const bitmap = await createImageBitmap(await (await fetch(icon.src)).blob());
                    return {
                        declared: icon.sizes,
                        drawn: `${bitmap.width}x${bitmap.height}`,
                        type: icon.type,
                    };
                }),
            );
        });
        assert.deepEqual(icons, [
            { declared: '192x192', drawn: '192x192', type: 'image/png' },
            { declared: '512x512', drawn: '512x512', type: 'image/png' },
        ]);
        assert.deepEqual(problems, []);
    },

    // The page beside the screen is rendered only once the first frame is
    // painted; a program that never draws one (here its module is not
    // WebAssembly at all) still gets the page shown, saying why.
    'no-program': async ({ browser, pageDir }) => {
        const broken = mkdtempSync(join(tmpdir(), 'lumepath-broken-'));
        cpSync(pageDir, broken, { recursive: true });
        writeFileSync(join(broken, 'lumepath.wasm'), 'not a program');
        const server = await serveFolder(broken);
        try {
            const context = await browser.createBrowserContext();
            const page = await context.newPage();
            await page.goto(server.url);
            await page.waitForFunction(() => document.getElementById('message').checkVisibility(), {
                timeout: 30000,
            });
            assert.match(await message(page), /^LUMEPATH could not start: /);
            assert.equal(await page.evaluate(() => window.lumepath.frames), 0);
        } finally {
            await server.stop();
            rmSync(broken, { recursive: true, force: true });
        }
    },

    // Quit and Ctrl+C both end the program; the page says so, stops taking
    // keys, and starts LUMEPATH afresh on request.
    'end-restart': async ({ browser, url }) => {
        const context = await browser.createBrowserContext();
        const { page, cdp, problems } = await openPage(context, url);
        const ended = () =>
            page.evaluate(() => ({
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
    // On a slow line the page says what is coming, the program's title and
    // a loading line, until the first frame; then the loading line goes.
    'slow-line': async ({ browser, url }) => {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        const cdp = await page.createCDPSession();
        // 40 kB/s: the program's 300 kB take seconds to come.
        await cdp.send('Network.emulateNetworkConditions', {
            offline: false,
            latency: 100,
            downloadThroughput: 40000,
            uploadThroughput: 40000,
        });
        const shownWhileLoading = () =>
            page.evaluate(() => ({
                starting: document.body.classList.contains('starting'),
                frames: window.lumepath?.frames ?? 0,
                shown: [...document.querySelectorAll('h1, h2, p')]
                    .filter((element) => element.getClientRects().length > 0)
                    .map((element) => element.textContent),
            }));
        await page.goto(url, { waitUntil: 'domcontentloaded' });
        await page.waitForFunction(() => window.lumepath !== undefined, { timeout: 30000 });
        // A moment after the page's script has run, the loading lines show.
        await page
            .waitForFunction(() => document.body.classList.contains('slow-start'), {
                timeout: 30000,
            })
            .catch(() => {});
        assert.deepEqual(await shownWhileLoading(), {
            starting: true,
            frames: 0,
            shown: [
                'LUMEPATH',
                'Loading the program…',
                'Report of the design on the screen',
                'The report comes with the program.',
            ],
        });
        await cdp.send('Network.emulateNetworkConditions', {
            offline: false,
            latency: 0,
            downloadThroughput: -1,
            uploadThroughput: -1,
        });
        await settle(page);
        await page.waitForFunction(() => !document.body.classList.contains('starting'));
        const after = await shownWhileLoading();
        assert.ok(!after.shown.includes('Loading the program…'), after.shown.join(' | '));
    },

    bell: async ({ browser, url }) => {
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
    // The design on the screen is never lost unsaid: "Download current
    // design" after a change downloads the change (what a save then writes)
    // and says so, and leaving the page asks first only while a change is
    // not saved.
    'unsaved-design': async ({ browser, url }) => {
        const downloads = mkdtempSync(join(tmpdir(), 'lumepath-downloads-'));
        try {
            await allowDownloads(browser, downloads);
            const { page, cdp, problems } = await openPage(browser, url);
            const asked = [];
            page.on('dialog', async (dialog) => {
                asked.push(dialog.type());
                await dialog.accept();
            });
            const reloadAsks = async () => {
                asked.length = 0;
                await page.reload();
                await settle(page);
                return asked.includes('beforeunload');
            };
            await type(page, cdp, 'PRISM.DAT\n<Enter>\n');
            assert.equal(await reloadAsks(), false, 'asked with nothing changed');

            await type(page, cdp, 'PRISM.DAT\n<Enter>\n6\n');
            await page.evaluate(() => window.lumepath.afterFrameIdle());
            await page.click('#download');
            const downloaded = await waitForFile(join(downloads, 'PRISM.DAT'));
            assert.equal(await message(page), 'Downloaded PRISM.DAT (with unsaved changes).');
            assert.notDeepEqual(downloaded, readFileSync(join(sourceRoot, 'examples/PRISM.DAT')));
            await page.focus('#stage');
            await type(page, cdp, 's\nn\n<Enter>\nKEPT.DAT\n<Enter>\n');
            assert.deepEqual((await folderFiles(page))['KEPT.DAT'], downloaded);
            await page.evaluate(() => window.lumepath.afterFrameIdle());
            await page.evaluate(() => window.lumepath.storageIdle());
            assert.equal(await reloadAsks(), false, 'asked after the save');

            await type(page, cdp, 'KEPT.DAT\n<Enter>\n6\n');
            await page.evaluate(() => window.lumepath.afterFrameIdle());
            assert.equal(await reloadAsks(), true, 'not asked with a change unsaved');
            assert.deepEqual(problems, []);
        } finally {
            rmSync(downloads, { recursive: true, force: true });
        }
    },

    // A link that does not decode is refused in the page's own words and
    // stays in the address bar; one that does is stored beside a file of its
    // name in another case, never over it.
    'design-links': async ({ browser, url }) => {
        const porro = readFileSync(join(sourceRoot, 'examples/PORRO.DAT'));
        const prism = readFileSync(join(sourceRoot, 'examples/PRISM.DAT'));
        const packed = deflateRawSync(prism).toString('base64url');
        const cut = (length) => `#name=PRISM.DAT&design=${packed.slice(0, length)}`;
        const refused = 'This link holds no design LUMEPATH can read';
        for (const [fragment, reason] of [
            [cut(4 * Math.floor(packed.length / 8) + 1), 'the link is cut short'],
            [cut(4 * Math.floor(packed.length / 8)), 'not a deflated design'],
        ]) {
            const { page, problems } = await openPage(
                await browser.createBrowserContext(),
                `${url}${fragment}`,
            );
            assert.equal(await message(page), `${refused} (${reason}); nothing was added.`);
            assert.equal(await page.evaluate(() => location.hash), fragment);
            assert.deepEqual(Object.keys(await folderFiles(page)).sort(), examples);
            assert.deepEqual(problems, []);
        }

        const { page, problems } = await openPage(
            await browser.createBrowserContext(),
            `${url}#name=porro.dat&design=${packed}`,
        );
        assert.equal(await page.evaluate(() => location.hash), '');
        const files = await folderFiles(page);
        assert.deepEqual(files['PORRO.DAT'], porro);
        assert.deepEqual(files['PORRO-2.DAT'], prism);
        assert.deepEqual(problems, []);
    },

    downloads: async ({ browser, url }) => {
        const downloads = mkdtempSync(join(tmpdir(), 'lumepath-downloads-'));
        try {
            await allowDownloads(browser, downloads);
            const { page, cdp, problems } = await openPage(browser, url);
            await page.click('#download');
            assert.equal(
                await page.$eval('#message', (m) => m.textContent),
                'No design is loaded yet.',
            );
            await page.focus('#stage');
            await type(page, cdp, 'MIRROR.DAT\n<Enter>\n');
            await page.click('#download');
            assert.deepEqual(
                await waitForFile(join(downloads, 'MIRROR.DAT')),
                readFileSync(join(sourceRoot, 'examples/MIRROR.DAT')),
            );
            assert.equal(await message(page), 'Downloaded MIRROR.DAT.');

            await page.click('#download-all');
            const archive = join(downloads, 'lumepath-designs.zip');
            await waitForFile(archive);
            const check = spawnSync(
                'python3',
                [
                    '-B',
                    '-c',
                    `
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    assert z.testzip() is None
    for name in sorted(z.namelist()):
        with open(sys.argv[2] + "/" + name, "rb") as f:
            assert z.read(name) == f.read(), name
        print(name)
`,
                    archive,
                    join(sourceRoot, 'examples'),
                ],
                { encoding: 'utf8' },
            );
            assert.equal(check.status, 0, check.stderr);
            assert.deepEqual(check.stdout.trim().split('\n'), examples);
            assert.deepEqual(problems, []);
        } finally {
            rmSync(downloads, { recursive: true, force: true });
        }
    },
};

const [pageDir, caseName] = process.argv.slice(2);
await runPageCase(cases, caseName, pageDir, 'node page_test.mjs PAGE-DIR');
