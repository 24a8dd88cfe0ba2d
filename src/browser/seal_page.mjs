// Writes the page's service worker for the build in PAGE-DIR: the worker's
// source with the build's version and its file list put in front. Every file
// of the folder but the worker itself belongs to the build.
//   node seal_page.mjs PAGE-DIR WORKER-SOURCE
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const workerName = 'service-worker.js';
const [pageDir, workerSource] = process.argv.slice(2);

const names = readdirSync(pageDir)
    .filter(
        (name) =>
            name !== workerName && !name.startsWith('.') && statSync(join(pageDir, name)).isFile(),
    )
    .sort();
// SHA-256 over the files in name order, each as its name, a line feed, its
// length, a line feed and its bytes; the first 16 hex digits name the build.
const hash = createHash('sha256');
for (const name of names) {
    const bytes = readFileSync(join(pageDir, name));
    hash.update(`${name}\n${bytes.length}\n`);
    hash.update(bytes);
}
const header =
    `const buildVersion = '${hash.digest('hex').slice(0, 16)}';\n` +
    `const buildFiles = ${JSON.stringify(names)};\n`;
writeFileSync(join(pageDir, workerName), header + readFileSync(workerSource, 'utf8'));
