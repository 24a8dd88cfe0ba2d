// Writes the files the first frame waits for into PAGE-DIR: index.html with
// its stylesheet written in, and page.mjs as one module that holds the
// program's JS glue, the key mapping and the page's own script. After the
// document, the first frame then waits for two files (page.mjs and
// lumepath.wasm) instead of five: each file asked for is a request the
// server and the browser handle before the frame, however small it is.
//   node assemble_page.mjs PAGE-DIR PAGE-SOURCES GLUE
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [pageDir, sources, gluePath] = process.argv.slice(2);

// Text put in place of what must stand in the source exactly once.
function replacedOnce(text, what, by, file) {
    const at = text.indexOf(what);
    if (at < 0 || text.indexOf(what, at + what.length) >= 0) {
        throw new Error(`${file}: expected ${JSON.stringify(what)} exactly once`);
    }
    return text.slice(0, at) + by + text.slice(at + what.length);
}

const stylesheet = readFileSync(join(sources, 'page.css'), 'utf8');
const html = replacedOnce(readFileSync(join(sources, 'index.html'), 'utf8'),
    '<link rel="stylesheet" href="page.css">', `<style>\n${stylesheet}</style>`, 'index.html');
writeFileSync(join(pageDir, 'index.html'), html);

// The glue comes first: its first line is the compile hint for the whole file.
const glue = readFileSync(gluePath, 'utf8');
if (!glue.startsWith('//# allFunctionsCalledOnLoad\n')) {
    throw new Error(`${gluePath}: the compile hint is not its first line`);
}
let page = readFileSync(join(sources, 'page.mjs'), 'utf8');
page = replacedOnce(page, "import createLumepath from './lumepath.js';\n", '', 'page.mjs');
page = replacedOnce(page, "import { keyTextOf } from './keys.mjs';\n", '', 'page.mjs');
const keys = readFileSync(join(sources, 'keys.mjs'), 'utf8');
writeFileSync(join(pageDir, 'page.mjs'), `${glue}\n${keys}\n${page}`);
