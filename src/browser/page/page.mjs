// The LUMEPATH page: starts the program, shows its frames on the canvas,
// brings it the keys, keeps its folder of designs in the browser's IndexedDB,
// and offers uploads and downloads of designs beside the screen. What the
// first frame does not need (the zip writer, the offline copy, the report
// panel, the design link) is fetched after that frame.
import createLumepath from './lumepath.js';
import { keyTextOf } from './keys.mjs';

const widthPx = 640;
const heightPx = 480;
const largestUploadBytes = 1 << 20;
const bellFrequencyHz = 880;
const bellDurationS = 0.08;
const bellFadeS = 0.005;
const bellGain = 0.18;

// ?folder=/some/path works in another folder, kept apart in storage and not
// filled with the examples (the tests use it to start from a known folder).
// Where the time before the first frame goes (the figures script reads these).
performance.mark('page module');

// The folder, the program's compilation and the stored designs come from
// index.html, which asked for them before this module came.
const early = window.lumepathEarly;

// The build this script belongs to, as marked in the document, the program
// and the page's later modules (assemble_page.mjs writes it in). A reload
// while a new build takes over, or a server holding a build half copied,
// can hand this script another build's files, which it would misread.
const pageBuild = 'unassembled';
const mixedBuildReload = 'lumepath: loaded again for files of two builds';
const folder = early.folder;
const fillWithExamples = !new URLSearchParams(location.search).has('folder');
const storedFileName = 'FILE_DATA';

const stage = document.getElementById('stage');
const canvas = document.getElementById('screen');
const context = canvas.getContext('2d', { alpha: false });
const message = document.getElementById('message');

// What the tests and the figures script read.
const state = {
    frames: 0,
    firstFrameMs: null,
    keyMs: [],
    waiting: false,
    ended: false,
    storedWrites: 0,
};
window.lumepath = state;

const keys = [];
let started = false;  // the folder is open and the program waits for keys
let keyArrivedMs = null;
let rightAltHeld = false;
let audio = null;
let bellEndsS = 0;
let storage = Promise.resolve();
let database = null;  // IndexedDB, once open; null where the browser keeps nothing
let storedTimes = new Map();  // name -> modification time of the file as stored
let folderWritten = false;  // the program has synced a file since the last look
let folderVersion = 0;  // bumped whenever the page or the program changes the folder
let module = null;
let messageHolds = null;
let updatePanel = null;
let afterFramePending = false;  // what was true when the message was said, or null for a lasting one

// A message about the designs holds only while the folder and the design in
// use stay as they were when it was said ("Added X" is stale once X is
// loaded); a lasting one (about the browser itself) stays until replaced.
function say(text, { lasting = false } = {}) {
    message.textContent = text;
    messageHolds = lasting ? null : pageMoment();
}

// Null until the program runs in its folder: a message said before then lasts.
function pageMoment() {
    try {
        return { file: module.UTF8ToString(module._lumepath_current_file_name()), folder: folderVersion };
    } catch {
        return null;
    }
}

function forgetStaleMessage() {
    if (messageHolds === null) {
        return;
    }
    const now = pageMoment();
    if (now === null || now.file !== messageHolds.file || now.folder !== messageHolds.folder) {
        messageHolds = null;
        message.textContent = '';
    }
}

// ---- the picture ------------------------------------------------------------

// Resolves once the first frame has been painted: what can wait for it
// (the text beside the screen, a store never written by this page) waits.
let firstFramePainted;
const firstFramePainting = new Promise((resolve) => {
    firstFramePainted = resolve;
});

// rgba: the program's frame, already in the canvas's byte order.
function present(rgba) {
    context.putImageData(new ImageData(rgba, widthPx, heightPx), 0, 0);
    state.frames += 1;
    if (state.firstFrameMs === null) {
        state.firstFrameMs = performance.now();
        requestAnimationFrame(() => setTimeout(firstFramePainted, 0));
    }
    forgetStaleMessage();
}

// What is beside the screen is rendered from the first frame's paint on;
// should it take room from the stage (in a narrow window, above the screen),
// the screen is fitted again.
function showPageAround() {
    document.body.classList.remove('starting');
    fitCanvas();
}

// Whole multiples of device pixels while the picture fits at least once,
// sharp; smaller windows get the picture shrunk to fit, smoothly, since
// dropping whole pixel rows would drop strokes from the letters.
function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    // Stacked in a window taller than wide (page.css), the stage is as tall
    // as the screen fitted into it: there the window's height bounds it.
    const stacked = getComputedStyle(document.body).flexDirection === 'column';
    const heightCss = stacked ? document.documentElement.clientHeight : stage.clientHeight;
    const fit = Math.min((stage.clientWidth * ratio) / widthPx, (heightCss * ratio) / heightPx);
    const scale = fit >= 1 ? Math.floor(fit) : Math.max(fit, 0.1);
    canvas.classList.toggle('shrunk', scale < 1);
    canvas.style.width = `${(widthPx * scale) / ratio}px`;
    canvas.style.height = `${(heightPx * scale) / ratio}px`;
}

function toggleFullscreen() {
    if (document.fullscreenElement) {
        document.exitFullscreen().catch(() => {});
    } else {
        stage.requestFullscreen?.().catch(() => say('Full screen is not allowed here.'));
    }
}

// ---- keys -------------------------------------------------------------------

function onKeyDown(event) {
    if (event.code === 'AltRight') {
        rightAltHeld = true;
    }
    if (state.ended || event.target instanceof HTMLInputElement || event.target instanceof HTMLSelectElement) {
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
        toggleFullscreen();
    }
    if (outcome.keyText) {
        keys.push(outcome.keyText);
        keyArrivedMs ??= performance.now();
        feedKeys();
    }
}

// The program takes the keys one at a time (through takeKey) and draws the
// frame before it returns. Keys typed before it has started wait for it.
function feedKeys() {
    if (!started) {
        return;
    }
    while (keys.length > 0 && !state.ended) {
        module._lumepath_feed_key();
    }
    keys.length = 0;
    afterFrame();
    if (keyArrivedMs !== null) {
        state.keyMs.push(performance.now() - keyArrivedMs);
        keyArrivedMs = null;
    }
    // A save has completed by now: the folder can go back to storage.
    if (folderWritten) {
        folderWritten = false;
        writeBackIfChanged();
    }
}

// ---- the screen as text and the report -------------------------------------

const screenView = document.getElementById('screen-text');
const screenLine = document.getElementById('screen-line');

// The grid for a screen reader: all of it in the text view, and the line
// last written (a prompt, a question, the name typed so far) read out.
function mirrorScreen() {
    const text = module.UTF8ToString(module._lumepath_screen_text());
    if (screenView.textContent !== text) {
        screenView.textContent = text;
    }
    const rows = text.split('\n').map((row) => row.trimEnd()).filter((row) => row !== '');
    const line = rows.length > 0 ? rows[rows.length - 1] : '';
    if (screenLine.textContent !== line) {
        screenLine.textContent = line;
    }
}

// Once per burst of keys, after the frame they drew has been painted, so
// that neither the text nor the report ever holds the screen back.
function afterFrame() {
    if (afterFramePending) {
        return;
    }
    afterFramePending = true;
    requestAnimationFrame(() => setTimeout(() => {
        afterFramePending = false;
        mirrorScreen();
        updatePanel?.();
    }, 0));
}

function takeKey() {
    return keys.shift();
}

function bell() {
    try {
        audio ??= new AudioContext();
        const now = audio.currentTime;
        if (now < bellEndsS - bellDurationS / 2) {
            return;  // a burst of bells must not pile up into a long noise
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
        bellEndsS = now + bellDurationS;
    } catch {
        // No sound in this browser: the bell stays silent.
    }
}

// ---- the folder -------------------------------------------------------------

// The program changes the folder only by saving, and a save syncs what it
// writes (src/browser/system_calls.cpp calls this); uploads write back by
// themselves.
function noteFolderWritten() {
    folderWritten = true;
    folderVersion += 1;
}

// The program's files are in its own memory (src/browser/page_folder.cpp):
// a name and the bytes that go with it are handed over in its buffer, a
// name first and a NUL after it, and an answer comes back there.
const encoder = new TextEncoder();
const decoder = new TextDecoder();

function handOver(name, bytes = null) {
    const nameBytes = encoder.encode(name);
    const at = module._lumepath_transfer(nameBytes.length + 1 + (bytes?.length ?? 0));
    // Read only now: making room may have grown the memory.
    module.HEAPU8.set(nameBytes, at);
    if (bytes) {
        module.HEAPU8.set(bytes, at + nameBytes.length + 1);
    }
}

function takeBack(length) {
    const at = module._lumepath_transfer(-1);
    return module.HEAPU8.slice(at, at + length);
}

function readFile(path) {
    handOver(path);
    const length = module._lumepath_file_read();
    if (length < 0) {
        throw new Error(`${path} is not a file of the folder`);
    }
    return takeBack(length);
}

// modifiedMs: the time the file is to have, or now.
function writeFile(path, bytes, modifiedMs = -1) {
    handOver(path, bytes);
    if (!module._lumepath_file_write(modifiedMs)) {
        throw new Error('it could not be written into the folder');
    }
}

function removeFile(path) {
    handOver(path);
    module._lumepath_file_remove();
}

// The regular files of the folder, in its order, with their times (ms) and modes.
function designFiles() {
    handOver(folder);
    const length = module._lumepath_folder_listing();
    if (length < 0) {
        return [];
    }
    const fields = decoder.decode(takeBack(length)).split('/');
    const files = [];
    for (let field = 0; field + 2 < fields.length; field += 3) {
        files.push({
            name: fields[field],
            modifiedMs: Number(fields[field + 1]),
            mode: Number(fields[field + 2]),
        });
    }
    return files;
}

// The files whose time differs from the stored one are put, those no longer
// in the folder deleted, all in one transaction, so that storage never holds
// half of a change.
async function storeChangedFiles() {
    const now = new Map(designFiles().map((file) => [file.name, file]));
    const changed = [...now].filter(([name, file]) => storedTimes.get(name) !== file.modifiedMs);
    const gone = [...storedTimes.keys()].filter((name) => !now.has(name));
    if (changed.length === 0 && gone.length === 0) {
        return false;
    }
    const transaction = database.transaction(storedFileName, 'readwrite');
    const files = transaction.objectStore(storedFileName);
    for (const [name, file] of changed) {
        const path = `${folder}/${name}`;
        files.put({ timestamp: new Date(file.modifiedMs), mode: file.mode, contents: readFile(path) }, path);
    }
    for (const name of gone) {
        files.delete(`${folder}/${name}`);
    }
    await new Promise((resolve, reject) => {
        transaction.oncomplete = resolve;
        transaction.onerror = () => reject(transaction.error);
        transaction.onabort = () => reject(transaction.error);
    });
    storedTimes = new Map([...now].map(([name, file]) => [name, file.modifiedMs]));
    return true;
}

// Writes go one after another; each looks at the folder when its turn comes,
// which is always between two keys, never inside a save.
function writeBackIfChanged() {
    storage = storage.then(async () => {
        if (database === null) {
            return;
        }
        try {
            if (await storeChangedFiles()) {
                state.storedWrites += 1;
                noteFolderStored();
            }
        } catch (error) {
            say(`Could not keep the designs in this browser: ${error}`, { lasting: true });
        }
    });
    return storage;
}

// Set once this page has stored the folder (index.html looks for it): until
// then there is nothing to wait for, and a fresh profile's IndexedDB is slow
// to open.
function noteFolderStored() {
    try {
        localStorage.setItem(early.storedMarker, '1');
        return localStorage.getItem(early.storedMarker) !== null;
    } catch {
        return false;
    }
}

// The stored designs go into the program's folder in memory with their
// stored times, so that only what changes later is written back.
async function readKeptFiles(keptFiles) {
    try {
        const { database: opened, kept } = await keptFiles;
        database = opened;
        return kept;
    } catch (error) {
        say(`This browser keeps no designs (${error}); they last until the page closes.`, { lasting: true });
        return new Map();
    }
}

function fillFolder(kept) {
    for (const [name, entry] of kept) {
        writeFile(`${folder}/${name}`, entry.contents, entry.timestamp.getTime());
        storedTimes.set(name, entry.timestamp.getTime());
    }
    if (fillWithExamples && designFiles().length === 0) {
        if (!module._lumepath_write_examples()) {
            say('The examples could not be added to the folder.', { lasting: true });
        }
        folderVersion += 1;
    }
}

// A folder this page has never stored starts at once, empty or with the
// examples, and the store is read once the first frame is painted; writes
// wait behind that read. Should it hold designs after all (kept by an
// earlier build of the page), nothing is written over them and the page
// starts again to show them.
async function openFolder() {
    handOver(folder);
    if (!module._lumepath_folder_open()) {  // where the program works, and the examples go
        throw new Error(`the folder ${folder} cannot be made`);
    }
    if (early.wasStored) {
        fillFolder(await readKeptFiles(early.readStore()));
    } else {
        fillFolder(new Map());
        storage = storage.then(async () => {
            await firstFramePainting;
            const kept = await readKeptFiles(early.readStore());
            if (kept.size > 0 && noteFolderStored()) {
                database = null;  // no write until the page has started again
                location.reload();
            }
        });
    }
    // The examples go to storage while the program starts: it reads them
    // from memory, and every later write waits behind this one.
    writeBackIfChanged();
}

// What a drop brings, taken while the drop event lasts (its items are gone
// afterwards): each item's entry in the dropped tree where the browser gives
// one, since a folder comes only that way, else the file itself.
function droppedItems(transfer) {
    const items = [...(transfer?.items ?? [])].filter((item) => item.kind === 'file');
    if (items.length === 0) {
        return pickedItems(transfer?.files ?? []);
    }
    return items.map((item) => {
        const entry = item.webkitGetAsEntry?.();
        if (entry) {
            return { path: entry.name, entry };
        }
        const file = item.getAsFile();
        return { path: file?.name ?? '', file };
    });
}

function pickedItems(fileList) {
    return [...fileList].map((file) => ({ path: file.name, file }));
}

// A folder reader gives at most a hundred entries a call; an empty batch ends it.
function folderEntries(folderEntry) {
    const reader = folderEntry.createReader();
    const entries = [];
    return new Promise((resolve, reject) => {
        const readMore = () => reader.readEntries((batch) => {
            if (batch.length === 0) {
                resolve(entries);
                return;
            }
            entries.push(...batch);
            readMore();
        }, reject);
        readMore();
    });
}

function entryFile(entry) {
    return new Promise((resolve, reject) => entry.file(resolve, reject));
}

function reasonOf(error) {
    switch (error?.name) {
    case 'NotFoundError':
        return 'it is no longer there';
    case 'NotReadableError':
    case 'SecurityError':
        return 'it could not be read';
    default:
        return error?.message || String(error);
    }
}

// Every file of the items, folders walked to the bottom, each with the path
// that names it in messages. A folder that cannot be read is a failure of its
// own and does not stop the others.
async function filesOfItems(items, failures) {
    const files = [];
    const visit = async (item) => {
        if (!item.entry?.isDirectory) {
            files.push(item);
            return;
        }
        let children;
        try {
            children = await folderEntries(item.entry);
        } catch (error) {
            failures.push(`${item.path}/ (${reasonOf(error)})`);
            return;
        }
        for (const child of children) {
            await visit({ path: `${item.path}/${child.name}`, entry: child });
        }
    };
    for (const item of items) {
        await visit(item);
    }
    return files;
}

// The folder is flat: a design from a dropped folder keeps its own name, and
// the first of two alike names in one batch wins rather than being
// overwritten unseen.
async function addDesigns(items) {
    const added = [];
    const failures = [];
    for (const item of await filesOfItems(items, failures)) {
        const name = item.path.split('/').pop();
        try {
            if (!name || name === '.' || name === '..') {
                throw new Error('not a name a design can have');
            }
            if (added.includes(name)) {
                throw new Error(`another ${name} came first`);
            }
            const file = item.file ?? await entryFile(item.entry);
            if (file.size > largestUploadBytes) {
                throw new Error('too large for a design file');
            }
            writeFile(`${folder}/${name}`, new Uint8Array(await file.arrayBuffer()));
            folderVersion += 1;
            added.push(name);
        } catch (error) {
            failures.push(`${item.path} (${reasonOf(error)})`);
        }
    }
    if (added.length > 0) {
        await writeBackIfChanged();
    }
    const told = [];
    if (added.length > 0) {
        told.push(`Added ${added.join(', ')}. Type the name at the file prompt.`);
    }
    if (failures.length > 0) {
        told.push(`Not added: ${failures.join('; ')}.`);
    }
    say(told.join(' ') || 'There were no files to add.');
}

function offerDownload(name, bytes, type) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type }));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

function downloadCurrent() {
    const name = module.UTF8ToString(module._lumepath_current_file_name());
    if (!name) {
        say('No design is loaded yet.');
        return;
    }
    try {
        offerDownload(name.split('/').pop(), readFile(name), 'text/plain');
    } catch {
        say(`${name} is not saved in the folder yet.`);
    }
}

async function downloadAll() {
    const { zipArchive } = await ownModule('zip.mjs');
    const files = designFiles().map(({ name, modifiedMs }) => ({
        name,
        bytes: readFile(`${folder}/${name}`),
        modified: new Date(modifiedMs),
    }));
    offerDownload('lumepath-designs.zip', zipArchive(files), 'application/zip');
}

// ---- the end ----------------------------------------------------------------

function programEnded() {
    state.ended = true;
    writeBackIfChanged();
    document.body.classList.add('ended');
    document.getElementById('ended').hidden = false;
    document.getElementById('restart').focus();
}

// ---- links ------------------------------------------------------------------

const linkScratch = '/tmp/link.DAT';  // as in main.cpp

async function makeLink() {
    const name = module.UTF8ToString(module._lumepath_current_file_name());
    if (!module._lumepath_write_link_design()) {
        say('There is no design on the screen to link to yet.');
        return;
    }
    const bytes = readFile(linkScratch);
    removeFile(linkScratch);
    const { designFragment } = await ownModule('design_link.mjs');
    const url = `${location.origin}${location.pathname}${location.search}${await designFragment(name, bytes)}`;
    const field = document.getElementById('link-url');
    field.value = url;
    field.hidden = false;
    state.link = url;
    try {
        await navigator.clipboard.writeText(url);
        say(`A link to ${name} is on the clipboard.`);
    } catch {
        say(`A link to ${name} is below: copy it from there.`);
    }
}

// A design that came in the link is put in the folder under a name of its
// own (never over a file there), read by the program's own reader first,
// and typed at the file-name prompt, for Enter to load it.
async function openLinkedDesign() {
    if (location.hash === '') {
        return;
    }
    const { designOfFragment, freeDesignName } = await ownModule('design_link.mjs');
    let linked = null;
    try {
        linked = await designOfFragment(location.hash);
        if (linked) {
            writeFile(linkScratch, linked.bytes);
            const fault = module.UTF8ToString(module._lumepath_link_design_fault());
            removeFile(linkScratch);
            if (fault) {
                throw new Error(fault);
            }
        }
    } catch (error) {
        say(`This link holds no design LUMEPATH can read (${reasonOf(error)}); nothing was added.`,
            { lasting: true });
        linked = null;
    }
    history.replaceState(null, '', `${location.pathname}${location.search}`);
    if (!linked) {
        return;
    }
    const name = freeDesignName(linked.name, new Set(designFiles().map((file) => file.name)));
    writeFile(`${folder}/${name}`, linked.bytes);
    folderVersion += 1;
    // Not waited for: in a folder never stored, writes wait for the first frame.
    writeBackIfChanged();
    const encoder = new TextEncoder();
    for (const character of name) {
        keys.push(encoder.encode(character));
    }
    say(`The linked design is ${name}: press Enter to load it.`, { lasting: true });
}

async function restart() {
    await storage;
    location.reload();
}

// ---- start ------------------------------------------------------------------

function connectPage() {
    window.addEventListener('keydown', onKeyDown);
    window.addEventListener('keyup', (event) => {
        if (event.code === 'AltRight') {
            rightAltHeld = false;
        }
    });
    window.addEventListener('blur', () => {
        rightAltHeld = false;
    });
    window.addEventListener('resize', fitCanvas);
    document.addEventListener('fullscreenchange', fitCanvas);
    fitCanvas();

    const upload = document.getElementById('upload');
    upload.addEventListener('change', async () => {
        await addDesigns(pickedItems(upload.files));
        upload.value = '';
        stage.focus();
    });
    document.addEventListener('dragover', (event) => {
        event.preventDefault();
        document.body.classList.add('dropping');
    });
    document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
    document.addEventListener('drop', (event) => {
        event.preventDefault();
        document.body.classList.remove('dropping');
        addDesigns(droppedItems(event.dataTransfer));
    });
    const showText = document.getElementById('show-text');
    showText.addEventListener('click', () => {
        const shown = screenView.classList.toggle('shown');
        showText.setAttribute('aria-expanded', String(shown));
        showText.textContent = shown ? 'Hide the screen as text' : 'Show the screen as text';
    });
    for (const [id, action] of [
        ['download', downloadCurrent],
        ['download-all', downloadAll],
        ['link', makeLink],
        ['restart', restart],
    ]) {
        document.getElementById(id).addEventListener('click', () => {
            Promise.resolve(action()).catch((error) => say(errorText(error)));
            if (id !== 'restart') {
                stage.focus();
            }
        });
    }
    stage.focus();
}

// Whether the document and the program are of this script's build. If not,
// the page is loaded again, once, before the program starts: by then the
// new build has taken over, and serves all of it. A second time the page
// says why it cannot start.
function ofThisBuild(compiled) {
    const documentBuild = document.querySelector('meta[name="lumepath-build"]')?.content ?? 'none';
    const [section] = WebAssembly.Module.customSections(compiled, 'lumepath-build');
    const programBuild = section ? new TextDecoder().decode(section) : 'none';
    if (documentBuild === pageBuild && programBuild === pageBuild) {
        return true;
    }
    let loadedAgain = true;  // without session storage, no second try
    try {
        loadedAgain = sessionStorage.getItem(mixedBuildReload) !== null;
        sessionStorage.setItem(mixedBuildReload, '1');
    } catch {
        // The browser keeps no session storage here.
    }
    if (!loadedAgain) {
        location.reload();
        return false;
    }
    throw new Error(`its files are of different builds (the document ${documentBuild}, its script ${pageBuild},`
        + ` the program ${programBuild}): the server holds a build half copied`);
}

// One of the modules the page loads after its start, refused when it is of
// another build than this script.
async function ownModule(name) {
    const loaded = await import(`./${name}`);
    if (loaded.moduleBuild !== pageBuild) {
        throw new Error(`${name} comes from another build of LUMEPATH than this page: reload the page to use that build`);
    }
    return loaded;
}

// What went wrong, in words for the message line: an error's message
// without its type's name.
function errorText(error) {
    return error?.message ?? String(error);
}

// Without a first frame the page around the screen, which says why, is
// shown all the same.
function couldNotStart(error) {
    say(`LUMEPATH could not start: ${errorText(error)}`, { lasting: true });
    firstFramePainted();
}

async function startProgram(created) {
    module = created;
    performance.mark('program created');
    await openFolder();
    performance.mark('folder open');
    await openLinkedDesign();
    module._lumepath_start();
    // The panel's code comes after the first frame; a page built without
    // the report has none, and no panel.
    if (module._report_json) {
        state.panelReady = Promise.all([ownModule('report_panel.mjs'), ownModule('report_picture.mjs')])
            .then(([{ connectReportPanel }]) => {
                updatePanel = connectReportPanel(module, state, afterFrame, offerDownload).update;
            });
    } else {
        document.getElementById('report').hidden = true;
        state.panelReady = Promise.resolve();
    }
    afterFrame();
    started = true;
    state.waiting = true;  // between two keys the program always waits
    feedKeys();
}

module = {
    page: { present, takeKey, bell, programEnded, folderWritten: noteFolderWritten },
    // The compiled program is instantiated as soon as it and this module are here.
    instantiateWasm: (imports, receiveInstance) => {
        early.program
            .then((compiled) => (ofThisBuild(compiled) ? WebAssembly.instantiate(compiled, imports)
                : new Promise(() => {})))  // loaded again
            .then((instance) => {
                performance.mark('program instantiated');
                receiveInstance(instance);
            })
            .catch(couldNotStart);
        return {};
    },
};
state.screenText = () => module.UTF8ToString(module._lumepath_screen_text());
state.folder = folder;
state.folderFiles = () => Object.fromEntries(designFiles().map(({ name }) =>
    [name, Array.from(readFile(`${folder}/${name}`))]));
state.storageIdle = () => storage;
state.afterFrameIdle = () => new Promise((done) => {
    const look = () => (afterFramePending ? setTimeout(look, 10) : done());
    look();
});
// The modules the page uses only on demand, loaded before a new build may
// take over: one imported after that would be the new build's, served by
// its worker (or, on a page no worker serves, whatever the server holds by
// then), beside this build's program.
const onDemandModules = () => Promise.all([ownModule('design_link.mjs'), ownModule('zip.mjs')]);
createLumepath(module)
    .then((created) => startProgram(created))
    // The report panel's script is one of the page's files (not asked for
    // again should it have failed): the page has them all once it and the
    // on-demand modules have come. Without those, no new build is let in
    // while this page runs.
    .then(() => state.panelReady.catch((error) => say(`The report could not start: ${error}`)))
    .then(() => onDemandModules().then(() => true, (error) => {
        say(errorText(error), { lasting: true });
        return false;
    }))
    .then((hasAllItsFiles) => hasAllItsFiles && ownModule('offline.mjs').then(({ keepPageOffline }) =>
        keepPageOffline(early.startedUnder, () => say('A new build of LUMEPATH is ready: reload the page to use it.',
            { lasting: true })))
        // The program runs: only the offline copy is missing.
        .catch((error) => say(errorText(error), { lasting: true })))
    .catch(couldNotStart);
// While the program is instantiated: keys that come before it has started wait for it.
connectPage();
firstFramePainting.then(showPageAround);
// A page that started is free to be loaded again for mixed files later.
firstFramePainting.then(() => {
    try {
        sessionStorage.removeItem(mixedBuildReload);
    } catch {
        // The browser keeps no session storage here.
    }
});
