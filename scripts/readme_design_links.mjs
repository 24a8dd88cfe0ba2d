// Writes the README's links that open each example in the page, between its
// two "design links" comments, so that they always carry the examples as
// they are. The fragment is the page's own (src/browser/page/design_link.mjs):
// the file's bytes deflated raw, in base64url, with the file's name.
//   node scripts/readme_design_links.mjs
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { deflateRawSync } from 'node:zlib';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const readmePath = join(root, 'README.md');
const start = '<!-- design links -->';
const end = '<!-- /design links -->';

const lines = readdirSync(join(root, 'examples'))
    .sort()
    .map((name) => {
        const packed = deflateRawSync(readFileSync(join(root, 'examples', name)), { level: 9 });
        const fragment = new URLSearchParams({ name, design: packed.toString('base64url') });
        return `- [${name}](index.html#${fragment})`;
    });

const readme = readFileSync(readmePath, 'utf8');
const from = readme.indexOf(start);
const to = readme.indexOf(end);
if (from < 0 || to < from) {
    console.error(`README.md has no ${start} ... ${end} to write the links between`);
    process.exit(1);
}
writeFileSync(
    readmePath,
    `${readme.slice(0, from + start.length)}\n${lines.join('\n')}\n${readme.slice(to)}`,
);
console.log(lines.join('\n'));
