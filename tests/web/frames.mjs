// Reads the page's current frame back from its canvas, as a person sees it,
// and writes it as an 8-bit RGB PNG beside the screen's text.
import { writeFileSync } from 'node:fs';
import { deflateSync } from 'node:zlib';
import { crc32 } from '../../web/zip.mjs';

function chunk(type, body) {
    const typeAndBody = Buffer.concat([Buffer.from(type, 'latin1'), body]);
    const length = Buffer.alloc(4);
    length.writeUInt32BE(body.length);
    const check = Buffer.alloc(4);
    check.writeUInt32BE(crc32(typeAndBody));
    return Buffer.concat([length, typeAndBody, check]);
}

export function rgbPng(widthPx, heightPx, rgba) {
    const rows = Buffer.alloc(heightPx * (1 + 3 * widthPx));
    for (let y = 0; y < heightPx; ++y) {
        const rowStart = y * (1 + 3 * widthPx);  // filter byte 0: none
        for (let x = 0; x < widthPx; ++x) {
            const from = 4 * (y * widthPx + x);
            rows.set(rgba.subarray(from, from + 3), rowStart + 1 + 3 * x);
        }
    }
    const header = Buffer.alloc(13);
    header.writeUInt32BE(widthPx, 0);
    header.writeUInt32BE(heightPx, 4);
    header.set([8, 2, 0, 0, 0], 8);  // 8 bits, RGB, deflate, no filter choice, no interlace
    return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
        chunk('IHDR', header), chunk('IDAT', deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
}

// Writes PREFIX.png (the canvas) and PREFIX.txt (the screen's text).
export async function saveFrame(page, prefix) {
    const { pixels, text } = await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        return { pixels: Array.from(data), text: window.lumepath.screenText() };
    });
    writeFileSync(`${prefix}.png`, rgbPng(640, 480, Uint8Array.from(pixels)));
    writeFileSync(`${prefix}.txt`, text);
}
