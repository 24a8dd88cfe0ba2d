// Designs brought to the page: picked with the upload button or dropped,
// whole folders walked to the bottom, each file added to the folder or
// refused on its own, with the reason.
import { putFile } from './folder_store.mjs';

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

// The folder is flat: a design from a dropped folder keeps its own name, and
// the first of two alike names in one batch wins rather than being
// overwritten unseen. Returns what the message line is to say.
export async function addDesigns(folder, items) {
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
            const file = item.file ?? (await entryFile(item.entry));
            if (file.size > largestUploadBytes) {
                throw new Error('too large for a design file');
            }
            putFile(folder, name, new Uint8Array(await file.arrayBuffer()));
            added.push(name);
        } catch (error) {
            failures.push(`${item.path} (${reasonOf(error)})`);
        }
    }
    const told = [];
    if (added.length > 0) {
        told.push(`Added ${added.join(', ')}. Type the name at the file prompt.`);
    }
    if (failures.length > 0) {
        told.push(`Not added: ${failures.join('; ')}.`);
    }
    return { added, message: told.join(' ') || 'There were no files to add.' };
}
