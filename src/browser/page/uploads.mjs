// Designs brought to the page: picked with the upload button or dropped,
// whole folders walked to the bottom, each file read by the program's own
// reader and added to the folder under a name of its own, never over a file
// there, or refused on its own, with the reason.
import { heldName, putFile, unusedName } from './folder_store.mjs';

const largestUploadBytes = 1 << 20;

// What a drop brings, taken while the drop event lasts (its items are gone
// afterwards): each item's entry in the dropped tree where the browser gives
// one, since a folder comes only that way, else the file itself.
export function droppedItems(transfer) {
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

export function pickedItems(fileList) {
    return [...fileList].map((file) => ({ path: file.name, file }));
}

// A folder reader gives at most a hundred entries a call; an empty batch ends it.
function folderEntries(folderEntry) {
    const reader = folderEntry.createReader();
    const entries = [];
    return new Promise((resolve, reject) => {
        const readMore = () =>
            reader.readEntries((batch) => {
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

// Extensions the file prompt will not read a design from (it takes them for
// programs and system files).
const refusedExtensions = new Set(['EXE', 'COM', 'SYS', 'BAT', 'INI', 'BAS', 'TXT']);

// A name the file prompt takes and the listing shows whole, made from the
// name a file came with: 8.3 at most, of letters, digits and _ (the others
// left out), four characters or more, with an extension the prompt reads
// (DAT where it had none or one the prompt refuses). A name with nothing
// left of its stem gets fallbackStem.
export function promptableName(wanted, fallbackStem) {
    const dot = wanted.lastIndexOf('.');
    const plain = (text, length) => text.replace(/[^A-Za-z0-9_]/g, '').slice(0, length);
    const stem = plain(dot > 0 ? wanted.slice(0, dot) : wanted, 8) || fallbackStem;
    let extension = dot > 0 ? plain(wanted.slice(dot + 1), 3) : '';
    if (
        extension === '' ||
        refusedExtensions.has(extension.toUpperCase()) ||
        stem.length + 1 + extension.length < 4
    ) {
        extension = stem === stem.toLowerCase() ? 'dat' : 'DAT';
    }
    return `${stem}.${extension}`;
}

// Why a file could not be read or added, in words for the message line.
export function reasonOf(error) {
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

// The folder is flat: a design from a dropped folder is named after its own
// file. Each file is read by designFault (the program's reader: why bytes
// are no design, or '') before it is added. Returns the names added and
// what the message line is to say.
export async function addDesigns(folder, items, designFault) {
    const added = [];
    const told = [];
    const failures = [];
    for (const item of await filesOfItems(items, failures)) {
        const given = item.path.split('/').pop();
        try {
            const file = item.file ?? (await entryFile(item.entry));
            if (file.size > largestUploadBytes) {
                throw new Error('too large for a design file');
            }
            const bytes = new Uint8Array(await file.arrayBuffer());
            const fault = await designFault(bytes);
            if (fault) {
                throw new Error(`not a design file: ${fault}`);
            }
            const promptable = promptableName(given, 'UPLOAD');
            const clash = heldName(folder, promptable);
            const name = unusedName(folder, promptable);
            putFile(folder, name, bytes);
            added.push(name);
            if (clash !== undefined) {
                told.push(`${item.path} as ${name} (the folder has ${clash})`);
            } else if (name !== given) {
                told.push(`${item.path} as ${name} (a name the file prompt takes)`);
            } else {
                told.push(name);
            }
        } catch (error) {
            failures.push(`${item.path}: ${reasonOf(error)}`);
        }
    }
    const message = [];
    if (added.length > 0) {
        message.push(`Added ${told.join(', ')}. Type the name at the file prompt.`);
    }
    if (failures.length > 0) {
        message.push(`Not added: ${failures.join('; ')}.`);
    }
    return { added, message: message.join(' ') || 'There were no files to add.' };
}
