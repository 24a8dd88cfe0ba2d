// Draws the page's icon as a PNG at build time: a lens, the light from it
// folded down by a prism into an eyepiece, on the screen's dark blue.
//   node draw_icon.mjs SIZE OUT.png
import { writeFileSync } from 'node:fs';
import { deflateSync } from 'node:zlib';

const background = [0x00, 0x00, 0xaa];
const lens = [0x55, 0xff, 0xff];
const light = [0xff, 0xff, 0x55];
const prism = [0xff, 0xff, 0xff];
const eyepiece = [0xaa, 0xaa, 0xaa];
const samplesPerSide = 4; // 16 samples a pixel smooth the edges

// The picture in unit coordinates (0..1 across, 0..1 down); the last shape
// that holds a point gives its colour.
const shapes = [
    [light, (x, y) => y > 0.3 && y < 0.36 && x > 0.2 && x < 0.69],
    [light, (x, y) => x > 0.63 && x < 0.69 && y > 0.3 && y < 0.78],
    [lens, (x, y) => ((x - 0.2) / 0.07) ** 2 + ((y - 0.33) / 0.22) ** 2 < 1],
    // A right-angle prism with its hypotenuse across the light at 45 degrees.
    [prism, (x, y) => x > 0.54 && y < 0.45 && y > 0.21 && x - 0.54 < y - 0.21],
    [eyepiece, (x, y) => x > 0.58 && x < 0.74 && y > 0.7 && y < 0.86],
];

function colourAt(x, y) {
    let colour = background;
    for (const [shapeColour, holds] of shapes) {
        if (holds(x, y)) {
            colour = shapeColour;
        }
    }
    return colour;
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) {
        c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    }
    return c >>> 0;
});

function crc32(bytes) {
    let c = 0xffffffff;
    for (const byte of bytes) {
        c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
    }
    return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
    const typed = Buffer.concat([Buffer.from(type, 'ascii'), data]);
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(typed));
    return Buffer.concat([length, typed, crc]);
}

function iconPng(size) {
    const rowBytes = 1 + size * 3; // a filter byte (none), then RGB
    const pixels = Buffer.alloc(rowBytes * size);
    for (let row = 0; row < size; ++row) {
        for (let column = 0; column < size; ++column) {
            const sum = [0, 0, 0];
            for (let sy = 0; sy < samplesPerSide; ++sy) {
                for (let sx = 0; sx < samplesPerSide; ++sx) {
                    const colour = colourAt(
                        (column + (sx + 0.5) / samplesPerSide) / size,
                        (row + (sy + 0.5) / samplesPerSide) / size,
                    );
                    colour.forEach((level, channel) => {
                        sum[channel] += level;
                    });
                }
            }
            const at = row * rowBytes + 1 + column * 3;
            sum.forEach((total, channel) => {
                pixels[at + channel] = Math.round(total / samplesPerSide ** 2);
            });
        }
    }
    const header = Buffer.alloc(13);
    header.writeUInt32BE(size, 0);
    header.writeUInt32BE(size, 4);
    header.set([8, 2, 0, 0, 0], 8); // 8 bits a channel, RGB, deflate, no filter choice, no interlace
    return Buffer.concat([
        Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
        chunk('IHDR', header),
        chunk('IDAT', deflateSync(pixels)),
        chunk('IEND', Buffer.alloc(0)),
    ]);
}

const [size, output] = process.argv.slice(2);
writeFileSync(output, iconPng(Number(size)));
