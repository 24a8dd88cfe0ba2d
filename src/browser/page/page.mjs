// The LUMEPATH page's start-up: it starts the program, connects the screen,
// the keys, the folder of designs and the buttons beside the screen to it,
// and says what happened on the message line. What the first frame does
// not need (the zip writer, the offline copy, the report panel, the design
// link) is fetched after that frame.
import createLumepath from './lumepath.js';
import { forgetMixedBuildReload, ofThisBuild, ownModule } from './build_check.mjs';
import {
    createUnsavedGuard,
    downloadAll,
    downloadCurrent,
    guardUnsavedChanges,
    makeLink,
    offerDownload,
    takeLinkedDesign,
} from './downloads.mjs';
import {
    createFolder,
    fillFolder,
    markFolderStored,
    openStore,
    writeBack,
} from './folder_store.mjs';
import { connectColours } from './colours.mjs';
import { listenForKeys } from './keyboard.mjs';
import { connectKeyboardAccess } from './keyboard_access.mjs';
import { createMessageLine, errorText, forgetStaleMessage, sayOn } from './message_line.mjs';
import { programCalls } from './program.mjs';
import {
    createScreen,
    fitCanvas,
    followSpaceAround,
    keepCanvasFitted,
    mirrorScreen,
    presentRows,
    ringBell,
    toggleFullscreen,
} from './screen.mjs';
import { offerTouchKeys } from './touch_keys.mjs';
import { createScreenWords, markedScreenText, readWords, tellScreen } from './screen_words.mjs';
import { addDesigns, droppedItems, pickedItems } from './uploads.mjs';

// Where the time before the first frame goes (the figures script reads these).
performance.mark('page module');

// The folder, the program's compilation and the stored designs come from
// index.html, which asked for them before this module came. ?folder=/some/path
// works in another folder, kept apart in storage and not filled with the
// examples (the tests use it to start from a known folder).
const early = window.lumepathEarly;
const fillWithExamples = !new URLSearchParams(location.search).has('folder');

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

// On a slow line the program takes a while to come, and after a moment the
// page says what is coming; on a quick one the first frame comes first, and
// nothing beside the screen is laid out before it.
const slowStart = setTimeout(() => document.body.classList.add('slow-start'), 250);

const screen = createScreen(document);
const words = createScreenWords(document);
let keyboardAccess = null; // connectKeyboardAccess, once the page is connected
const folder = createFolder(early.folder);
let program = null; // programCalls, once the program runs
let programStarted;
const programRunning = new Promise((resolve) => {
    programStarted = resolve;
});
const unsavedGuard = createUnsavedGuard();
const messageLine = createMessageLine(document.getElementById('message'), () =>
    program ? { file: program.currentFileName(), folder: folder.version } : null,
);
const say = (text, options) => sayOn(messageLine, text, options);
// The keys on their way to the program, and the page's work after a frame.
const feeding = {
    keys: [], // key texts not taken yet (those that came before the program started)
    arrivedMs: null, // when the first of them came
    afterFramePending: false,
    updatePanel: null, // the report panel's, once it has come
};

// ---- the frames and the keys ------------------------------------------------

// Resolves once the first frame has been painted: what can wait for it
// (the text beside the screen, a store never written by this page) waits.
let firstFramePainted;
const firstFramePainting = new Promise((resolve) => {
    firstFramePainted = resolve;
});

function present(firstRow, rowCount, rgba) {
    presentRows(screen, firstRow, rowCount, rgba);
    state.frames += 1;
    if (state.firstFrameMs === null) {
        state.firstFrameMs = performance.now();
        requestAnimationFrame(() => setTimeout(firstFramePainted, 0));
    }
    forgetStaleMessage(messageLine);
}

// What is beside the screen is rendered from the first frame's paint on;
// should it take room from the stage (in a narrow window, above the screen),
// the screen is fitted again. The keys of a touch screen are made then too.
function showPageAround() {
    offerTouchKeys(document.getElementById('touch-keys'), pushKey);
    clearTimeout(slowStart);
    document.body.classList.remove('starting', 'slow-start');
    fitCanvas(screen);
    followSpaceAround(screen);
}

// Once per burst of keys, after the frame they drew has been painted, so
// that neither the screen's text nor the report ever holds the screen back.
function afterFrame() {
    if (feeding.afterFramePending) {
        return;
    }
    feeding.afterFramePending = true;
    requestAnimationFrame(() =>
        setTimeout(() => {
            feeding.afterFramePending = false;
            const now = tellScreen(words, program);
            mirrorScreen(screen, markedScreenText(program.screenText(), now));
            guardUnsavedChanges(program, unsavedGuard);
            keyboardAccess?.update();
            feeding.updatePanel?.();
        }, 0),
    );
}

// The program takes each key as it comes; once no key waits, it hands over
// the rows that changed, before the browser paints. Keys typed before it has
// started wait for it.
function pushKey(keyText) {
    feeding.keys.push(keyText);
    feeding.arrivedMs ??= performance.now();
    feedKeys();
}

function feedKeys() {
    if (program === null) {
        return;
    }
    while (feeding.keys.length > 0 && !state.ended) {
        program.key(feeding.keys.shift());
    }
    feeding.keys.length = 0;
    program.present();
    afterFrame();
    if (feeding.arrivedMs !== null) {
        state.keyMs.push(performance.now() - feeding.arrivedMs);
        feeding.arrivedMs = null;
    }
    // A save has completed by now: the folder can go back to storage.
    if (folder.programWrote) {
        folder.programWrote = false;
        storeFolder();
    }
}

function programEnded() {
    state.ended = true;
    storeFolder();
    document.body.classList.add('ended');
    document.getElementById('ended').hidden = false;
    document.getElementById('report-ended').hidden = false;
    document.getElementById('restart').focus();
}

// ---- the folder -------------------------------------------------------------

function storeFolder() {
    return writeBack(folder, {
        onStored: () => {
            state.storedWrites += 1;
            markFolderStored(early.storedMarker);
        },
        onFailure: (error) =>
            say(`Could not keep the designs in this browser: ${error}`, { lasting: true }),
    });
}

async function keptDesigns() {
    try {
        return await openStore(folder, early.readStore());
    } catch (error) {
        say(`This browser keeps no designs (${error}); they last until the page closes.`, {
            lasting: true,
        });
        return new Map();
    }
}

// A folder this page has never stored starts at once, empty or with the
// examples, and the store is read once the first frame is painted; writes
// wait behind that read. Should it hold designs after all (kept by an
// earlier build of the page), nothing is written over them and the page
// starts again to show them. Returns whether the examples are to be added.
async function openFolder() {
    if (early.wasStored) {
        fillFolder(folder, await keptDesigns());
    } else {
        folder.storage = folder.storage.then(async () => {
            await firstFramePainting;
            const kept = await keptDesigns();
            if (kept.size > 0 && markFolderStored(early.storedMarker)) {
                folder.database = null; // no write until the page has started again
                location.reload();
            }
        });
    }
    return fillWithExamples && folder.files.size === 0;
}

// ---- start ------------------------------------------------------------------

function connectPage() {
    keyboardAccess = connectKeyboardAccess(document, {
        stage: screen.stage,
        atQuestion: () =>
            program !== null && !state.ended && readWords(words, program).at === 'question',
    });
    listenForKeys(window, {
        isEnded: () => state.ended,
        forProgram: keyboardAccess.forProgram,
        onKeyText: pushKey,
        onFullscreen: () => toggleFullscreen(screen, say),
    });
    keepCanvasFitted(screen);

    const added = async (items) => {
        const { added: names, message: told } = await addDesigns(folder, items, async (bytes) =>
            (await programRunning).designFault(bytes),
        );
        if (names.length > 0) {
            program.folderChanged(); // the listing on the screen shows them
            feedKeys();
            await storeFolder();
        }
        say(told);
    };
    const upload = document.getElementById('upload');
    upload.addEventListener('change', async () => {
        await added(pickedItems(upload.files));
        upload.value = '';
        screen.stage.focus();
    });
    document.addEventListener('dragover', (event) => {
        event.preventDefault();
        document.body.classList.add('dropping');
    });
    document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
    document.addEventListener('drop', (event) => {
        event.preventDefault();
        document.body.classList.remove('dropping');
        added(droppedItems(event.dataTransfer));
    });
    const showText = document.getElementById('show-text');
    showText.addEventListener('click', () => {
        const shown = screen.textView.classList.toggle('shown');
        // Shown, the text may scroll, so it takes focus for the keys that
        // scroll it; hidden, it is no stop on the way through the page.
        screen.textView.tabIndex = shown ? 0 : -1;
        showText.setAttribute('aria-expanded', String(shown));
        showText.textContent = shown ? 'Hide the screen as text' : 'Show the screen as text';
    });
    for (const [id, action] of [
        ['download', () => downloadCurrent(program, say)],
        ['download-all', () => downloadAll(folder)],
        ['link', () => makeLink(program, state, say)],
        [
            'restart',
            async () => {
                await folder.storage;
                location.reload();
            },
        ],
    ]) {
        document.getElementById(id).addEventListener('click', () => {
            Promise.resolve(program && action()).catch((error) => say(errorText(error)));
            if (id !== 'restart') {
                screen.stage.focus();
            }
        });
    }
    screen.stage.focus();
}

// Without a first frame the page around the screen, which says why, is
// shown all the same.
function couldNotStart(error) {
    say(`LUMEPATH could not start: ${errorText(error)}`, { lasting: true });
    firstFramePainted();
}

async function startProgram(created) {
    performance.mark('program created');
    const calls = programCalls(created);
    if ((await openFolder()) && !calls.writeExamples()) {
        say('The examples could not be added to the folder.', { lasting: true });
    }
    performance.mark('folder open');
    const linkedName = await takeLinkedDesign(calls, folder, say);
    // The examples go to storage while the program starts: it reads them
    // from the folder, and every later write waits behind this one.
    folder.programWrote = false;
    storeFolder();
    calls.start();
    program = calls;
    programStarted(calls);
    connectColours(document, calls.setHighContrast);
    calls.present(); // the first frame, before anything else is asked for
    // The linked design's name is typed at the file-name prompt, for Enter
    // to load it, ahead of any key that came meanwhile.
    feeding.keys.unshift(
        ...[...(linkedName ?? '')].map((character) => new TextEncoder().encode(character)),
    );
    // The panel's code comes after the first frame; a page built without
    // the report has none, and no panel.
    if (calls.hasReport) {
        state.panelReady = Promise.all([
            ownModule('report_panel.mjs'),
            ownModule('report_picture.mjs'),
            ownModule('report_choices.mjs'),
        ]).then(([{ connectReportPanel }]) => {
            feeding.updatePanel = connectReportPanel(
                created,
                state,
                afterFrame,
                offerDownload,
            ).update;
        });
    } else {
        document.getElementById('report').hidden = true;
        state.panelReady = Promise.resolve();
    }
    state.waiting = true; // between two keys the program always waits
    feedKeys();
}

const module = {
    page: { present, bell: () => ringBell(screen), programEnded, folder },
    // The compiled program is instantiated as soon as it and this module are here.
    instantiateWasm: (imports, receiveInstance) => {
        early.program
            .then((compiled) =>
                ofThisBuild(compiled)
                    ? WebAssembly.instantiate(compiled, imports)
                    : new Promise(() => {}),
            ) // loaded again
            .then((instance) => {
                performance.mark('program instantiated');
                receiveInstance(instance);
            })
            .catch(couldNotStart);
        return {};
    },
};
state.screenText = () => program.screenText();
state.folder = folder.path;
state.folderFiles = () =>
    Object.fromEntries([...folder.files].map(([name, { bytes }]) => [name, Array.from(bytes)]));
state.storageIdle = () => folder.storage;
state.afterFrameIdle = () =>
    new Promise((done) => {
        const look = () => (feeding.afterFramePending ? setTimeout(look, 10) : done());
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
    .then(() =>
        onDemandModules().then(
            () => true,
            (error) => {
                say(errorText(error), { lasting: true });
                return false;
            },
        ),
    )
    .then(
        (hasAllItsFiles) =>
            hasAllItsFiles &&
            ownModule('offline.mjs')
                .then(({ keepPageOffline }) =>
                    keepPageOffline(early.startedUnder, () =>
                        say('A new build of LUMEPATH is ready: reload the page to use it.', {
                            lasting: true,
                        }),
                    ),
                )
                // The program runs: only the offline copy is missing.
                .catch((error) => say(errorText(error), { lasting: true })),
    )
    .catch(couldNotStart);
// While the program is instantiated: keys that come before it has started wait for it.
connectPage();
firstFramePainting.then(showPageAround);
firstFramePainting.then(forgetMixedBuildReload);
