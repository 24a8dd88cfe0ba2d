// The page's folder of designs: a map of names to bytes, which the program
// reads and replaces files in (src/browser/page_folder.cpp) and the page adds
// uploads and linked designs to, kept in IndexedDB in the layout emscripten's
// IDBFS gave it in earlier builds (a database named after the folder, its
// files in the store FILE_DATA keyed by path, each with its time, mode and
// bytes), so that the designs they kept are still found.

const storeName = 'FILE_DATA';
const regularFileMode = 0o100644;

// path: the folder's path, the store's name.
export function createFolder(path) {
    return {
        path,
        files: new Map(), // name -> { bytes, modifiedMs }, in the order they came
        version: 0, // bumped whenever the folder changes
        programWrote: false, // the program has saved since the page last looked
        database: null, // IndexedDB once open; null where the browser keeps nothing
        storedTimes: new Map(), // name -> modification time of the file as stored
        storage: Promise.resolve(), // the writes to IndexedDB, one after another
        names() {
            return [...this.files.keys()];
        },
        read(name) {
            return this.files.get(name)?.bytes ?? null;
        },
        // The program's save; it goes to storage once its key has been handled.
        replace(name, bytes) {
            putFile(this, name, bytes);
            this.programWrote = true;
            return true;
        },
    };
}

// modifiedMs: the time the file is to have, or now.
export function putFile(folder, name, bytes, modifiedMs = Date.now()) {
    folder.files.set(name, { bytes, modifiedMs });
    folder.version += 1;
}

// The name of the folder's file called name, told apart without case as a
// person reads names (PORRO.DAT for porro.dat), or undefined.
export function heldName(folder, name) {
    return folder.names().find((held) => held.toLowerCase() === name.toLowerCase());
}

// A name no file of the folder has, without case: name itself, else the
// name of the file it clashes with, numbered (NAME-2.EXT, NAME-3.EXT and
// on, the stem cut short where the number needs the room within eight
// characters).
export function unusedName(folder, name) {
    const clash = heldName(folder, name);
    if (clash === undefined) {
        return name;
    }
    const taken = new Set(folder.names().map((held) => held.toLowerCase()));
    const dot = clash.lastIndexOf('.');
    const [stem, extension] = dot > 0 ? [clash.slice(0, dot), clash.slice(dot)] : [clash, ''];
    for (let number = 2; ; ++number) {
        const suffix = `-${number}`;
        const candidate = `${stem.slice(0, Math.max(1, 8 - suffix.length))}${suffix}${extension}`;
        if (!taken.has(candidate.toLowerCase())) {
            return candidate;
        }
    }
}

// The stored designs go into the folder with their stored times, so that
// only what changes later is written back.
export function fillFolder(folder, kept) {
    for (const [name, entry] of kept) {
        folder.files.set(name, { bytes: entry.contents, modifiedMs: entry.timestamp.getTime() });
        folder.storedTimes.set(name, entry.timestamp.getTime());
    }
    folder.version += 1;
}

// keptFiles: the promise of index.html's read of the store.
export async function openStore(folder, keptFiles) {
    const { database, kept } = await keptFiles;
    folder.database = database;
    return kept;
}

// The files whose time differs from the stored one are put, those no longer
// in the folder deleted, all in one transaction, so that storage never holds
// half of a change.
async function storeChangedFiles(folder) {
    const changed = [...folder.files].filter(
        ([name, file]) => folder.storedTimes.get(name) !== file.modifiedMs,
    );
    const gone = [...folder.storedTimes.keys()].filter((name) => !folder.files.has(name));
    if (changed.length === 0 && gone.length === 0) {
        return false;
    }
    const transaction = folder.database.transaction(storeName, 'readwrite');
    const files = transaction.objectStore(storeName);
    for (const [name, file] of changed) {
        files.put(
            { timestamp: new Date(file.modifiedMs), mode: regularFileMode, contents: file.bytes },
            `${folder.path}/${name}`,
        );
    }
    for (const name of gone) {
        files.delete(`${folder.path}/${name}`);
    }
    await new Promise((resolve, reject) => {
        transaction.oncomplete = resolve;
        transaction.onerror = () => reject(transaction.error);
        transaction.onabort = () => reject(transaction.error);
    });
    folder.storedTimes = new Map([...folder.files].map(([name, file]) => [name, file.modifiedMs]));
    return true;
}

// Writes go one after another; each looks at the folder when its turn comes,
// which is always between two keys, never inside a save. onStored is told of
// each write, onFailure of a write that failed.
export function writeBack(folder, { onStored, onFailure }) {
    folder.storage = folder.storage.then(async () => {
        if (folder.database === null) {
            return;
        }
        try {
            if (await storeChangedFiles(folder)) {
                onStored();
            }
        } catch (error) {
            onFailure(error);
        }
    });
    return folder.storage;
}

// Set once this page has stored the folder (index.html looks for it): until
// then there is nothing to wait for, and a fresh profile's IndexedDB is slow
// to open.
export function markFolderStored(storedMarker) {
    try {
        localStorage.setItem(storedMarker, '1');
        return localStorage.getItem(storedMarker) !== null;
    } catch {
        return false;
    }
}
