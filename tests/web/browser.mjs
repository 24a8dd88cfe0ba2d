// Shared by the browser tests and the figures script: serves a folder on
// 127.0.0.1 with Python's http.server, starts Debian's Chromium headless
// through puppeteer-core, and drives the LUMEPATH page.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';
import { keyScriptEvents } from './key_events.mjs';

const chromiumPath = process.env.CHROMIUM ?? '/usr/bin/chromium';

// Resolves to { url, stop } once the server says which port it took; stop
// resolves once the server has ended.
export function serveFolder(folder) {
    return new Promise((resolve, reject) => {
        const server = spawn(
            'python3',
            ['-B', '-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder],
            { stdio: ['ignore', 'pipe', 'pipe'] },
        );
        let output = '';
        server.stdout.on('data', (chunk) => {
            output += chunk;
            const port = /port (\d+)/.exec(output);
            if (port) {
                resolve({
                    url: `http://127.0.0.1:${port[1]}/`,
                    stop: () =>
                        new Promise((ended) => {
                            if (server.exitCode !== null || server.signalCode !== null) {
                                ended();
                                return;
                            }
                            server.once('exit', () => ended());
                            server.kill();
                        }),
                });
            }
        });
        server.stderr.resume();
        server.on('exit', (code) => reject(new Error(`http.server ended (${code}): ${output}`)));
    });
}

export async function launchChromium() {
    const profile = mkdtempSync(join(tmpdir(), 'lumepath-chromium-'));
    const args = [
        '--headless',
        '--disable-gpu',
        '--disable-quic',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        `--user-data-dir=${profile}`,
        '--window-size=1100,700',
    ];
    if (process.getuid?.() === 0) {
        args.push('--no-sandbox');
    }
    const browser = await puppeteer.launch({
        executablePath: chromiumPath,
        headless: true,
        args,
        defaultViewport: { width: 1100, height: 700 },
    });
    return {
        browser,
        close: async () => {
            await browser.close();
            rmSync(profile, { recursive: true, force: true });
        },
    };
}

// A key press as Chromium gets it from the keyboard: CDP's dispatchKeyEvent
// with the physical position (code), the meaning (key), the side (location:
// 1 left, 2 right), isKeypad (the page then sees location 3) and the modifier
// bits (2 = Ctrl, 8 = Shift).
export async function pressKey(
    cdp,
    { key, code = '', location = 0, isKeypad = false, modifiers = 0, text = '', keyCode = 0 },
) {
    const common = {
        key,
        code,
        location,
        isKeypad,
        modifiers,
        windowsVirtualKeyCode: keyCode,
        nativeVirtualKeyCode: keyCode,
    };
    await cdp.send('Input.dispatchKeyEvent', {
        type: text ? 'keyDown' : 'rawKeyDown',
        text,
        unmodifiedText: text,
        ...common,
    });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
}

// Resolves once the program is waiting for a key with none left to take,
// or has ended.
export async function settle(page) {
    await page.waitForFunction(
        () => window.lumepath && (window.lumepath.ended || window.lumepath.waiting),
        { polling: 'raf', timeout: 10000 },
    );
}

// Types a key script (the format of lumepath-replay) line by line, letting
// the program settle after each line.
export async function type(page, cdp, script) {
    for (const step of keyScriptEvents(script)) {
        for (const press of step.presses ?? []) {
            await pressKey(cdp, press);
        }
        await settle(page);
    }
}

// browser: a Browser or a BrowserContext; page: one already made there.
export async function openPage(browser, url, page = null) {
    page ??= await browser.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(String(error)));
    page.on('console', (line) => {
        if (line.type() === 'error' || line.type() === 'warning') {
            problems.push(line.text());
        }
    });
    await page.goto(url);
    await settle(page);
    return { page, problems, cdp: await page.createCDPSession() };
}

// Runs the case of that name from cases with the page of pageDir served and
// a fresh Chromium; usage is the command line to show for an unknown case.
export async function runPageCase(cases, caseName, pageDir, usage) {
    if (!(caseName in cases)) {
        console.error(`usage: ${usage} {${Object.keys(cases).join(',')}}`);
        process.exit(2);
    }
    const server = await serveFolder(resolve(pageDir));
    const { browser, close } = await launchChromium();
    try {
        await cases[caseName]({ browser, url: server.url, server, pageDir: resolve(pageDir) });
        console.log(`${caseName}: passed`);
    } finally {
        await close();
        server.stop();
    }
}

// The downloads Chromium has told us it finished, by the path they were
// written to, and those waited for.
const finishedDownloads = new Set();
const downloadWaiters = new Map();

// Downloads of the browser, or of one of its contexts, go into folder unasked;
// Chromium tells each one's end (waitForFile waits for it).
export async function allowDownloads(browser, folder, context = null) {
    const session = await browser.target().createCDPSession();
    const names = new Map(); // guid -> the path it is written to
    session.on('Browser.downloadWillBegin', ({ guid, suggestedFilename }) => {
        names.set(guid, join(folder, suggestedFilename));
    });
    session.on('Browser.downloadProgress', ({ guid, state }) => {
        if (state === 'completed' && names.has(guid)) {
            const path = names.get(guid);
            finishedDownloads.add(path);
            downloadWaiters.get(path)?.();
        }
    });
    await session.send('Browser.setDownloadBehavior', {
        behavior: 'allow',
        downloadPath: folder,
        eventsEnabled: true,
        ...(context ? { browserContextId: context.id } : {}),
    });
}

// The bytes of a file a download writes, once Chromium has said it is written.
export async function waitForFile(path, timeoutMs = 10000) {
    if (!finishedDownloads.has(path)) {
        let timer;
        await Promise.race([
            new Promise((done) => downloadWaiters.set(path, done)),
            new Promise((done, fail) => {
                timer = setTimeout(() => fail(new Error(`no download ${path}`)), timeoutMs);
            }),
        ]).finally(() => {
            clearTimeout(timer);
            downloadWaiters.delete(path);
        });
    }
    return readFileSync(path);
}
