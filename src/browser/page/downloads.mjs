// Designs that leave the page and come into it by address: the design in
// use and the whole folder downloaded, the link that carries a design, the
// design such a link brought, and the question before a design not saved
// leaves with the page.
import { ownModule } from './build_check.mjs';
import { putFile, unusedName } from './folder_store.mjs';
import { promptableName, reasonOf } from './uploads.mjs';

export function offerDownload(name, bytes, type) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type }));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

// The design on the screen as a save would write it, under its file's
// name, changes and all: what the user sees is what they keep.
export function downloadCurrent(program, say) {
    const name = program.currentFileName();
    if (!name) {
        say('No design is loaded yet.');
        return;
    }
    const bytes = program.designText();
    if (!bytes) {
        say(`${name} cannot be written as a design file.`);
        return;
    }
    offerDownload(name, bytes, 'text/plain');
    say(`Downloaded ${name}${program.designUnsaved() ? ' (with unsaved changes)' : ''}.`);
}

// Leaving the page (a reload, the tab closed) asks first while the design
// on the screen holds changes not saved; the handler is there only then,
// since a page with one is kept out of the browser's back-forward cache.
export function guardUnsavedChanges(program, guard) {
    const unsaved = program.designUnsaved();
    if (unsaved === guard.set) {
        return;
    }
    guard.set = unsaved;
    if (unsaved) {
        window.addEventListener('beforeunload', guard.ask);
    } else {
        window.removeEventListener('beforeunload', guard.ask);
    }
}

export function createUnsavedGuard() {
    return {
        set: false,
        ask: (event) => {
            event.preventDefault();
            event.returnValue = ''; // older browsers ask only when this is set
        },
    };
}

export async function downloadAll(folder) {
    const { zipArchive } = await ownModule('zip.mjs');
    const files = [...folder.files].map(([name, { bytes, modifiedMs }]) => ({
        name,
        bytes,
        modified: new Date(modifiedMs),
    }));
    offerDownload('lumepath-designs.zip', zipArchive(files), 'application/zip');
}

// The link of the design on the screen, as a save would write it; shown
// below the button, put on the clipboard and into state.link.
export async function makeLink(program, state, say) {
    const name = program.currentFileName();
    const bytes = program.designText();
    if (!bytes) {
        say('There is no design on the screen to link to yet.');
        return;
    }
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
// own (never over a file there), read by the program's own reader first.
// Returns the name it was given, to be typed at the file-name prompt, or
// null when the address held none. A link refused stays in the address bar,
// to be looked at or copied again.
export async function takeLinkedDesign(program, folder, say) {
    if (location.hash === '') {
        return null;
    }
    const { designOfFragment } = await ownModule('design_link.mjs');
    let linked = null;
    try {
        linked = await designOfFragment(location.hash);
        const fault = linked ? program.designFault(linked.bytes) : '';
        if (fault) {
            throw new Error(fault);
        }
    } catch (error) {
        say(
            `This link holds no design LUMEPATH can read (${reasonOf(error)}); nothing was added.`,
            { lasting: true },
        );
        linked = null;
    }
    if (!linked) {
        return null;
    }
    history.replaceState(null, '', `${location.pathname}${location.search}`);
    const name = unusedName(folder, promptableName(linked.name, 'LINK'));
    putFile(folder, name, linked.bytes);
    say(`The linked design is ${name}: press Enter to load it.`, { lasting: true });
    return name;
}
