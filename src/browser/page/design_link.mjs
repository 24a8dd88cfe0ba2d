// A link that carries a design: its file's bytes, deflated and in base64url,
// in the fragment (which the browser never sends to the server), with the
// name it had.
const fragmentKey = 'design';
const nameKey = 'name';
const largestLinkBytes = 1 << 16;

function base64url(bytes) {
    let text = '';
    for (const byte of bytes) {
        text += String.fromCharCode(byte);
    }
    return btoa(text).replaceAll('+', '-').replaceAll('/', '_').replace(/=+$/, '');
}

function fromBase64url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text)) {
        throw new Error('not base64url');
    }
    const binary = atob(text.replaceAll('-', '+').replaceAll('_', '/'));
    return Uint8Array.from(binary, (character) => character.charCodeAt(0));
}

async function throughStream(bytes, stream) {
    const out = new Response(new Blob([bytes]).stream().pipeThrough(stream));
    return new Uint8Array(await out.arrayBuffer());
}

// The fragment for the design file `name` holding bytes.
export async function designFragment(name, bytes) {
    const packed = await throughStream(bytes, new CompressionStream('deflate-raw'));
    return `#${new URLSearchParams({ [nameKey]: name, [fragmentKey]: base64url(packed) })}`;
}

// The design a fragment carries as { name, bytes }, null when it carries
// none; raises when it does not decode.
export async function designOfFragment(hash) {
    const fields = new URLSearchParams(hash.replace(/^#/, ''));
    if (!fields.has(fragmentKey)) {
        return null;
    }
    const packed = fromBase64url(fields.get(fragmentKey));
    let bytes;
    try {
        bytes = await throughStream(packed, new DecompressionStream('deflate-raw'));
    } catch {
        throw new Error('not a deflated design');
    }
    if (bytes.length === 0 || bytes.length > largestLinkBytes) {
        throw new Error('no design of a sensible size');
    }
    return { name: fields.get(nameKey) ?? '', bytes };
}

// A name for the linked design that the program takes at its prompt (four
// characters or more, 8.3 at most, no folder) and that no file of the
// folder has: X.DAT, then X-2.DAT, X-3.DAT and on, cutting the stem short
// where the number needs the room.
export function freeDesignName(wanted, taken) {
    const plain = /^[A-Za-z0-9_]{1,8}\.[A-Za-z0-9]{1,3}$/.test(wanted) && wanted.length >= 4;
    const name = plain ? wanted : 'LINK.DAT';
    const [stem, extension] = name.split('.');
    if (!taken.has(name)) {
        return name;
    }
    for (let number = 2; ; ++number) {
        const suffix = `-${number}`;
        const candidate = `${stem.slice(0, 8 - suffix.length)}${suffix}.${extension}`;
        if (!taken.has(candidate)) {
            return candidate;
        }
    }
}
