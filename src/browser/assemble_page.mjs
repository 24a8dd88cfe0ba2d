// Writes the files the first frame waits for into PAGE-DIR: index.html with
// its stylesheet written in, and page.mjs as one module that holds the
// program's JS glue, the key mapping (KEYS, as lumepath-key-table writes it
// from the page's source and the program's table of keys) and the page's own
// modules, each a job of its own (firstFrameModules below), with page.mjs,
// the start-up, last. After the
// document, the first frame then waits for two files (page.mjs and
// lumepath.wasm) instead of five: each file asked for is a request the
// server and the browser handle before the frame, however small it is.
//
// Each of them, and each module the page loads later (MODULE...), is marked
// with the build it belongs to: page.mjs refuses to run with another build's
// document, program or modules, which a server or a worker half way to a new
// build could hand it.
//   node assemble_page.mjs PAGE-DIR PAGE-SOURCES KEYS GLUE WASM MODULE...
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [pageDir, sources, keysPath, gluePath, wasmPath, ...modules] = process.argv.slice(2);

// Text put in place of what must stand in the source exactly once.
function replacedOnce(text, what, by, file) {
    const at = text.indexOf(what);
    if (at < 0 || text.indexOf(what, at + what.length) >= 0) {
        throw new Error(`${file}: expected ${JSON.stringify(what)} exactly once`);
    }
    return text.slice(0, at) + by + text.slice(at + what.length);
}

const source = (name) => readFileSync(join(sources, name), 'utf8');
// In the order they are bundled: each after those it imports.
const firstFrameModules = [
    'program.mjs',
    'screen.mjs',
    'keyboard.mjs',
    'touch_keys.mjs',
    'keyboard_access.mjs',
    'screen_words.mjs',
    'colours.mjs',
    'message_line.mjs',
    'folder_store.mjs',
    'uploads.mjs',
    'build_check.mjs',
    'downloads.mjs',
    'page.mjs',
];
const glue = readFileSync(gluePath, 'utf8');
const wasm = readFileSync(wasmPath);
const keys = readFileSync(keysPath, 'utf8');

// The build's mark: the first 16 hex digits of SHA-256 over everything
// written here, before it is marked.
const hash = createHash('sha256');
for (const [name, bytes] of [
    ['glue', glue],
    ['wasm', wasm],
    ['keys.mjs', keys],
    ...['index.html', 'page.css', ...firstFrameModules, ...modules].map((name) => [
        name,
        source(name),
    ]),
]) {
    hash.update(`${name}\n${bytes.length}\n`);
    hash.update(bytes);
}
const build = hash.digest('hex').slice(0, 16);

let html = replacedOnce(
    source('index.html'),
    '<link rel="stylesheet" href="page.css">',
    `<style>\n${source('page.css')}</style>`,
    'index.html',
);
html = replacedOnce(
    html,
    '<meta name="lumepath-build" content="unassembled">',
    `<meta name="lumepath-build" content="${build}">`,
    'index.html',
);
writeFileSync(join(pageDir, 'index.html'), html);

// The glue comes first: its first line is the compile hint for the whole file.
if (!glue.startsWith('//# allFunctionsCalledOnLoad\n')) {
    throw new Error(`${gluePath}: the compile hint is not its first line`);
}
// One module of them all: their imports of each other (and of the glue)
// are taken out, and what they export stays inside it; their top-level
// names are all different.
const bundled = [keys, ...firstFrameModules.map(source)]
    .map((text) =>
        text
            .replace(/^import [^;]* from '\.\/[a-z_]+\.m?js';\n/gm, '')
            .replace(/^export (?=(async )?(function|const|let) )/gm, ''),
    )
    .join('\n');
if (/^import /m.test(bundled)) {
    throw new Error('a module of the page imports something the bundle does not hold');
}
// Two modules declaring one name would make the bundle a module that does
// not load: told here instead, with the name.
const declared = new Set();
for (const [, name] of bundled.matchAll(
    /^(?:async )?(?:function|const|let|class) ([A-Za-z_$][\w$]*)/gm,
)) {
    if (declared.has(name)) {
        throw new Error(`${name} is declared at the top of two of the page's modules`);
    }
    declared.add(name);
}
const page = replacedOnce(
    bundled,
    "const pageBuild = 'unassembled';",
    `const pageBuild = '${build}';`,
    'build_check.mjs',
);
writeFileSync(join(pageDir, 'page.mjs'), `${glue}\n${page}`);

// The program's mark is a custom section of its own at its end, which the
// browser passes over when it compiles the program.
const uleb = (value) => {
    const bytes = [];
    do {
        bytes.push((value & 0x7f) | (value >= 0x80 ? 0x80 : 0));
        value >>>= 7;
    } while (value > 0);
    return Buffer.from(bytes);
};
const sectionName = Buffer.from('lumepath-build');
const sectionBody = Buffer.concat([uleb(sectionName.length), sectionName, Buffer.from(build)]);
writeFileSync(
    join(pageDir, 'lumepath.wasm'),
    Buffer.concat([wasm, Buffer.from([0]), uleb(sectionBody.length), sectionBody]),
);

for (const name of modules) {
    writeFileSync(
        join(pageDir, name),
        `${source(name)}\n// The build this module belongs to.\nexport const moduleBuild = '${build}';\n`,
    );
}
