// The build's checks: the document, this script, the program and each
// module loaded later carry the build they belong to (assemble_page.mjs
// writes it in). A reload while a new build takes over, or a server holding
// a build half copied, can hand the page another build's files, which it
// would misread.

export const pageBuild = 'unassembled';
const mixedBuildReload = 'lumepath: loaded again for files of two builds';

// Whether the document and the program are of this script's build. If not,
// the page is loaded again, once, before the program starts: by then the
// new build has taken over, and serves all of it. A second time the page
// says why it cannot start.
export function ofThisBuild(compiled) {
    const documentBuild = document.querySelector('meta[name="lumepath-build"]')?.content ?? 'none';
    const [section] = WebAssembly.Module.customSections(compiled, 'lumepath-build');
    const programBuild = section ? new TextDecoder().decode(section) : 'none';
    if (documentBuild === pageBuild && programBuild === pageBuild) {
        return true;
    }
    let loadedAgain = true; // without session storage, no second try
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
    throw new Error(
        `its files are of different builds (the document ${documentBuild}, its script ${pageBuild},` +
            ` the program ${programBuild}): the server holds a build half copied`,
    );
}

// A page that started is free to be loaded again for mixed files later.
export function forgetMixedBuildReload() {
    try {
        sessionStorage.removeItem(mixedBuildReload);
    } catch {
        // The browser keeps no session storage here.
    }
}

// One of the modules the page loads after its start, refused when it is of
// another build than this script.
export async function ownModule(name) {
    const loaded = await import(`./${name}`);
    if (loaded.moduleBuild !== pageBuild) {
        throw new Error(
            `${name} comes from another build of LUMEPATH than this page: reload the page to use that build`,
        );
    }
    return loaded;
}
