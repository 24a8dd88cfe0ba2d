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
    let binary;
    try {
        binary = atob(text.replaceAll('-', '+').replaceAll('_', '/'));
    } catch {
        throw new Error('the link is cut short');
    }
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
