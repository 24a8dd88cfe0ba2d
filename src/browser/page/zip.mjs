// A ZIP archive of small files, stored without compression: design files are
// a few hundred bytes, so packing them costs nothing and needs no library.

const crcTable = (() => {
    const table = new Uint32Array(256);
    for (let n = 0; n < 256; ++n) {
        let value = n;
        for (let bit = 0; bit < 8; ++bit) {
            value = value & 1 ? 0xedb88320 ^ (value >>> 1) : value >>> 1;
        }
        table[n] = value >>> 0;
    }
    return table;
})();

function crc32(bytes) {
    let crc = 0xffffffff;
    for (const byte of bytes) {
        crc = crcTable[(crc ^ byte) & 0xff] ^ (crc >>> 8);
    }
    return (crc ^ 0xffffffff) >>> 0;
}

// MS-DOS date and time fields of a Date (local time, two-second steps).
function dosDateTime(date) {
    const time = (date.getHours() << 11) | (date.getMinutes() << 5) | (date.getSeconds() >> 1);
    const day = ((date.getFullYear() - 1980) << 9) | ((date.getMonth() + 1) << 5) | date.getDate();
    return { time, day };
}

const utf8NameFlag = 0x0800;

// The fields that the local header and the central directory share, in the
// same order: flags, method (0 = stored), time, date, CRC, both sizes, name length.
function writeEntryFields(view, offset, entry) {
    view.setUint16(offset, utf8NameFlag, true);
    view.setUint16(offset + 2, 0, true);
    view.setUint16(offset + 4, entry.time, true);
    view.setUint16(offset + 6, entry.day, true);
    view.setUint32(offset + 8, entry.crc, true);
    view.setUint32(offset + 12, entry.size, true);
    view.setUint32(offset + 16, entry.size, true);
    view.setUint16(offset + 20, entry.nameLength, true);
}

// files: [{ name, bytes: Uint8Array, modified: Date }]. Returns the archive's bytes.
export function zipArchive(files) {
    const encoder = new TextEncoder();
    const localParts = [];
    const centralParts = [];
    let offset = 0;
    for (const file of files) {
        const name = encoder.encode(file.name);
        const crc = crc32(file.bytes);
        const entry = {
            crc,
            size: file.bytes.length,
            nameLength: name.length,
            ...dosDateTime(file.modified ?? new Date()),
        };
        const local = new DataView(new ArrayBuffer(30));
        local.setUint32(0, 0x04034b50, true);
        local.setUint16(4, 10, true); // version needed: 1.0, stored
        writeEntryFields(local, 6, entry);
        local.setUint16(28, 0, true);
        localParts.push(new Uint8Array(local.buffer), name, file.bytes);

        const central = new DataView(new ArrayBuffer(46));
        central.setUint32(0, 0x02014b50, true);
        central.setUint16(4, 10, true);
        central.setUint16(6, 10, true);
        writeEntryFields(central, 8, entry);
        central.setUint32(42, offset, true); // extra, comment, disk, attributes stay 0
        centralParts.push(new Uint8Array(central.buffer), name);
        offset += 30 + name.length + file.bytes.length;
    }
    const centralSize = centralParts.reduce((sum, part) => sum + part.length, 0);
    const end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054b50, true);
    end.setUint16(8, files.length, true);
    end.setUint16(10, files.length, true);
    end.setUint32(12, centralSize, true);
    end.setUint32(16, offset, true);
    const parts = [...localParts, ...centralParts, new Uint8Array(end.buffer)];
    const archive = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
    let position = 0;
    for (const part of parts) {
        archive.set(part, position);
        position += part.length;
    }
    return archive;
}
