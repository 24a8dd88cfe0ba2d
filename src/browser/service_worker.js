// The page's service worker (the build puts buildVersion and buildFiles
// above). Each build has a cache of its own, named after a hash of its files,
// so that a page is served wholly by one build: a new worker fills its cache
// beside the old one, checks that what it fetched is the build it was made
// for, and deletes the old cache only once it takes over.
const cacheName = `lumepath-${buildVersion}`;

// The hash the build named itself after: SHA-256 over every file in name
// order, each as its name, a line feed, its length, a line feed and its bytes.
async function versionOf(named) {
    const encoder = new TextEncoder();
    const parts = [];
    for (const [name, bytes] of [...named].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0))) {
        parts.push(encoder.encode(`${name}\n${bytes.byteLength}\n`), new Uint8Array(bytes));
    }
    const whole = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
    let at = 0;
    for (const part of parts) {
        whole.set(part, at);
        at += part.length;
    }
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', whole));
    return [...digest]
        .map((byte) => byte.toString(16).padStart(2, '0'))
        .join('')
        .slice(0, 16);
}

// Fetched past the HTTP cache, which may still hold the last build's files;
// a server already holding a newer build than this worker fails the install,
// and the cached build stays in use.
async function fillCache() {
    const responses = await Promise.all(
        buildFiles.map(async (name) => {
            const response = await fetch(new Request(name, { cache: 'reload' }));
            if (!response.ok) {
                throw new Error(`${name}: ${response.status}`);
            }
            return [name, response];
        }),
    );
    const named = await Promise.all(
        responses.map(async ([name, response]) => [name, await response.clone().arrayBuffer()]),
    );
    if ((await versionOf(named)) !== buildVersion) {
        throw new Error('the server holds another build than this worker');
    }
    const cache = await caches.open(cacheName);
    await Promise.all(responses.map(([name, response]) => cache.put(name, response)));
}

self.addEventListener('install', (event) => event.waitUntil(fillCache()));

// A page asks once it has all its files. With the page open in other tabs
// too, one of them may still be loading the old build, whose cache goes when
// this worker takes over; then the new build waits until those tabs close.
async function takeOverIfAlone() {
    const pages = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
    if (pages.length <= 1) {
        await self.skipWaiting();
    }
}

self.addEventListener('message', (event) => {
    if (event.data === 'take-over') {
        event.waitUntil(takeOverIfAlone());
    }
});

self.addEventListener('activate', (event) =>
    event.waitUntil(
        (async () => {
            for (const name of await caches.keys()) {
                if (name.startsWith('lumepath-') && name !== cacheName) {
                    await caches.delete(name);
                }
            }
        })(),
    ),
);

// The page at any address of the folder (?folder=... included) is index.html.
self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) {
        return;
    }
    event.respondWith(
        (async () => {
            const cache = await caches.open(cacheName);
            const wanted = request.mode === 'navigate' ? 'index.html' : request;
            return (await cache.match(wanted, { ignoreSearch: true })) ?? fetch(request);
        })(),
    );
});
