// The page by keyboard alone and with a screen reader: focus never trapped
// on the screen, every button working from the keyboard without the key
// reaching the program, the live region telling in words what a key
// changed, the high-contrast colours, and axe-core's rules in each state.
//   node access_test.mjs PAGE-DIR CASE     (CASE: one of the names below)
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { allowDownloads, openPage, pressKey, runPageCase, type, waitForFile } from './browser.mjs';

const [pageDir, caseName] = process.argv.slice(2);

const tab = { key: 'Tab', code: 'Tab', keyCode: 9 };
const shiftTab = { ...tab, modifiers: 8 };
const enter = { key: 'Enter', code: 'Enter', text: '\r', keyCode: 13 };
const space = { key: ' ', code: 'Space', text: ' ', keyCode: 32 };
const escape = { key: 'Escape', code: 'Escape', keyCode: 27 };

async function freshPage(browser, url) {
    return openPage(await browser.createBrowserContext(), url);
}

const focusedId = (page) => page.evaluate(() => document.activeElement?.id ?? '');

// What the program has been given: the bursts of keys it took, and its screen.
const programSeen = (page) =>
    page.evaluate(() => ({
        bursts: window.lumepath.keyMs.length,
        text: window.lumepath.screenText(),
    }));

const spoken = async (page) => {
    await page.evaluate(() => window.lumepath.afterFrameIdle());
    return page.evaluate(() => document.getElementById('screen-line').textContent);
};

// Tabs forwards until the control of that id has the focus.
async function tabTo(page, cdp, id) {
    for (let presses = 0; presses < 60; presses += 1) {
        if ((await focusedId(page)) === id) {
            return;
        }
        await pressKey(cdp, tab);
    }
    assert.fail(`Tab never reached #${id}`);
}

async function openDesign(page, cdp, name) {
    await type(page, cdp, `${name}\n<Enter>\n`);
    await page.evaluate(() => window.lumepath.panelReady);
    await spoken(page);
}

// WCAG's contrast ratio of two colours given as [r, g, b] bytes, worked out
// here from its definition.
function contrastRatio(one, other) {
    const luminance = ([r, g, b]) => {
        const linear = (byte) => {
            const c = byte / 255;
            return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
        };
        return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
    };
    const [light, dark] = [luminance(one), luminance(other)].sort((a, b) => b - a);
    return (light + 0.05) / (dark + 0.05);
}

// The canvas's pixels as one colour key ("r,g,b") each.
const canvasColours = (page) =>
    page.evaluate(() => {
        const canvas = document.getElementById('screen');
        const bytes = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        const colours = [];
        for (let at = 0; at < bytes.length; at += 4) {
            colours.push(`${bytes[at]},${bytes[at + 1]},${bytes[at + 2]}`);
        }
        return colours;
    });

const axeSource = readFileSync(
    createRequire(import.meta.url).resolve('axe-core/axe.min.js'),
    'utf8',
);

async function axeViolations(page) {
    if (!(await page.evaluate(() => Boolean(window.axe)))) {
        await page.addScriptTag({ content: axeSource });
    }
    const { violations } = await page.evaluate(() => window.axe.run(document));
    return violations.map(
        (violation) =>
            `${violation.id}: ${violation.help} (${violation.nodes.map((node) => node.target.join(' ')).join(', ')})`,
    );
}

const cases = {
    // Shift+Tab and Tab leave the screen and come back to it; at a question
    // Tab is the program's and the hint says so; keys on a control are the
    // control's until Esc brings the focus back.
    'no-trap': async ({ browser, url }) => {
        const { page, cdp, problems } = await freshPage(browser, url);
        assert.equal(await focusedId(page), 'stage');
        const hint = () => page.evaluate(() => document.getElementById('focus-hint').textContent);
        assert.match(await hint(), /Tab or Shift\+Tab: to the page’s controls/);
        const describedBy = await page.evaluate(() =>
            document.getElementById('stage').getAttribute('aria-describedby'),
        );
        assert.equal(describedBy, 'focus-hint');
        const atPrompt = await programSeen(page);
        await pressKey(cdp, shiftTab);
        assert.equal(await focusedId(page), 'to-keys');
        await pressKey(cdp, tab);
        assert.equal(await focusedId(page), 'stage');
        // At the prompt (the listing) Tab leaves forwards too.
        await pressKey(cdp, tab);
        assert.notEqual(await focusedId(page), 'stage');
        assert.deepEqual(await programSeen(page), atPrompt);
        await pressKey(cdp, shiftTab);
        assert.equal(await focusedId(page), 'stage');
        await openDesign(page, cdp, 'PORRO.DAT');
        // On the main screen too.
        const onMain = await programSeen(page);
        await pressKey(cdp, tab);
        assert.notEqual(await focusedId(page), 'stage');
        await pressKey(cdp, shiftTab);
        assert.deepEqual(await programSeen(page), onMain);
        // At the save's question Tab types blanks; Shift+Tab still leaves.
        await type(page, cdp, 's\n');
        await spoken(page);
        assert.match(await hint(), /Tab types blanks/);
        await pressKey(cdp, tab);
        assert.equal(await focusedId(page), 'stage');
        assert.equal((await programSeen(page)).bursts, onMain.bursts + 2);
        await pressKey(cdp, shiftTab);
        assert.equal(await focusedId(page), 'to-keys');
        await pressKey(cdp, tab);
        await type(page, cdp, '<Esc>\n<Enter>\n'); // the answer cancelled
        // The glass select keeps its keys; Esc goes back to the screen.
        await tabTo(page, cdp, 'report-glass');
        assert.match(await hint(), /Keys go to this control\. Esc: back to the screen/);
        const beforeSelect = await programSeen(page);
        await pressKey(cdp, { key: '6', code: 'Digit6', text: '6', keyCode: 54 });
        assert.deepEqual(await programSeen(page), beforeSelect);
        await pressKey(cdp, escape);
        assert.equal(await focusedId(page), 'stage');
        await type(page, cdp, '6\n');
        assert.notEqual((await programSeen(page)).text, beforeSelect.text);
        assert.deepEqual(problems, []);
    },

    // Enter on each button does what a click does, and the program gets no key.
    buttons: async ({ browser, url }) => {
        const context = await browser.createBrowserContext();
        const downloads = mkdtempSync(join(tmpdir(), 'lumepath-access-'));
        try {
            await allowDownloads(browser, downloads, context);
            const { page, cdp, problems } = await openPage(context, url);
            await openDesign(page, cdp, 'PORRO.DAT');
            const onMain = await programSeen(page);
            const press = async (id, key = enter) => {
                await tabTo(page, cdp, id);
                await pressKey(cdp, key);
            };
            const chooser = page.waitForFileChooser({ timeout: 5000 });
            await press('add-designs');
            await (await chooser).cancel();
            await press('download');
            assert.ok((await waitForFile(join(downloads, 'PORRO.DAT'))).length > 0);
            await press('download-all');
            assert.ok((await waitForFile(join(downloads, 'lumepath-designs.zip'))).length > 0);
            await press('link');
            await page.waitForFunction(() => !document.getElementById('link-url').hidden);
            await press('show-text');
            assert.equal(
                await page.evaluate(() =>
                    document.getElementById('screen-text').classList.contains('shown'),
                ),
                true,
            );
            await press('show-text', space);
            assert.equal(
                await page.evaluate(() =>
                    document.getElementById('screen-text').classList.contains('shown'),
                ),
                false,
            );
            const eyepieces = () =>
                page.evaluate(() => document.querySelectorAll('#report-eyepieces tr').length);
            const before = await eyepieces();
            await press('report-add-eyepiece');
            assert.equal(await eyepieces(), before + 1);
            await press('report-picture-save');
            assert.ok((await waitForFile(join(downloads, 'PORRO.DAT.svg'))).length > 0);
            await press('to-keys');
            assert.equal(await page.evaluate(() => document.getElementById('keys').open), true);
            assert.deepEqual(await programSeen(page), onMain);
            assert.deepEqual(problems, []);
        } finally {
            rmSync(downloads, { recursive: true, force: true });
        }
    },

    // At 800 x 600 the report below the screen is reached by keyboard: Tab
    // goes into it, and the page scrolls from there to its end.
    scrolls: async ({ browser, url }) => {
        const { page, cdp, problems } = await freshPage(browser, url);
        await page.setViewport({ width: 800, height: 600 });
        await openDesign(page, cdp, 'PORRO.DAT');
        const scrolled = () =>
            page.evaluate(() => ({
                y: Math.round(scrollY),
                end: document.documentElement.scrollHeight - innerHeight,
            }));
        assert.ok((await scrolled()).end > 300, 'the page is not taller than the window');
        await tabTo(page, cdp, 'report-glass');
        assert.ok((await scrolled()).y > 0);
        await pressKey(cdp, escape);
        await tabTo(page, cdp, 'report-glass');
        await pressKey(cdp, shiftTab); // to the report itself, where keys scroll
        assert.equal(await focusedId(page), 'report');
        await pressKey(cdp, { key: 'End', code: 'End', keyCode: 35 });
        await page.waitForFunction(
            () => Math.abs(scrollY - (document.documentElement.scrollHeight - innerHeight)) < 2,
        );
        assert.deepEqual(problems, []);
    },

    // The live region in words, from the program's state.
    words: async ({ browser, url }) => {
        const { page, cdp, problems } = await freshPage(browser, url);
        assert.match(await spoken(page), /Enter file name\.\./);
        await openDesign(page, cdp, 'PORRO.DAT');
        const rows = async () =>
            (await page.evaluate(() => window.lumepath.screenText())).split('\n');
        const prismOnScreen = async () => (await rows())[1].slice(1, 19).trim();
        const arrived = await spoken(page);
        assert.ok(arrived.startsWith(`PORRO.DAT; Prism ${await prismOnScreen()}`), arrived);
        assert.match(arrived, /axial rays$/);
        // 8 stays on the prism row, . does nothing there, 6 takes the next prism, R the other view.
        await type(page, cdp, '8.6R\n');
        const burst = await spoken(page);
        assert.equal(burst, `Prism ${await prismOnScreen()}; rays to the edge of the field`);
        assert.notEqual(burst, arrived);
        // A value row: its value with its unit, and what it sets, as the screen shows them.
        await type(page, cdp, '2\n');
        const diameter = await spoken(page);
        const shown = await rows();
        const value = shown[5].slice(20, 26).trim();
        const effective = shown[5].slice(32, 38).replace('!', '').trim();
        assert.ok(
            diameter.startsWith(`Objective diameter ${value} mm; eff ${effective} mm`),
            diameter,
        );
        await type(page, cdp, ']\n');
        const stepped = await spoken(page);
        assert.ok(
            stepped.startsWith(`Objective diameter ${(Number(value) + 1).toFixed(1)} mm`),
            stepped,
        );
        const mirror = await page.evaluate(
            () => document.getElementById('screen-text').textContent,
        );
        assert.match(mirror.split('\n')[5], /^ Obj\. diam\..*<- selected$/);
        // A question and the answer typed so far, then the save told.
        await type(page, cdp, 's\n');
        assert.equal(await spoken(page), '(O)verwrite (N)ew (E)sc ?');
        await type(page, cdp, 'n\n<Enter>\nWIDE\n');
        assert.equal(await spoken(page), 'Save as.. or (E)sc.? WIDE');
        await type(page, cdp, '.DAT\n<Enter>\n');
        assert.match(await spoken(page), /^Saved as WIDE\.DAT; /);
        // A load of a name the folder does not have.
        await type(page, cdp, 'l\ny\n<Enter>\n');
        await spoken(page);
        await type(page, cdp, 'NOPE.DAT\n<Enter>\n');
        assert.match(await spoken(page), /^NOPE\.DAT not found; Enter file name\.\./);
        const label = await page.evaluate(() =>
            document.getElementById('screen').getAttribute('aria-label'),
        );
        assert.match(label, /keys/);
        assert.deepEqual(problems, []);
    },

    // Off by default; on, the same picture with every colour 4.5 : 1 against
    // the background; kept across a reload; off again, the program's pixels.
    'high-contrast': async ({ browser, url }) => {
        const { page, cdp, problems } = await freshPage(browser, url);
        await openDesign(page, cdp, 'PORRO.DAT');
        assert.equal(
            await page.evaluate(() => document.getElementById('high-contrast').checked),
            false,
        );
        const own = await canvasColours(page);
        await tabTo(page, cdp, 'high-contrast');
        await pressKey(cdp, space);
        const lifted = await canvasColours(page);
        // The same picture: each of the program's colours became one colour, each a different one.
        const became = new Map();
        own.forEach((colour, at) => {
            if (!became.has(colour)) {
                became.set(colour, lifted[at]);
            }
            assert.equal(lifted[at], became.get(colour), `pixel ${at}`);
        });
        assert.equal(new Set(became.values()).size, became.size);
        assert.ok(became.size >= 8, `only ${became.size} colours`);
        const background = [0, 0, 0];
        assert.equal(became.get('0,0,0'), '0,0,0');
        for (const [from, to] of became) {
            if (to !== '0,0,0') {
                const ratio = contrastRatio(to.split(',').map(Number), background);
                assert.ok(ratio >= 4.5, `${from} became ${to}: ${ratio.toFixed(2)} : 1`);
            }
        }
        // The seed's dark blue was well under it.
        assert.ok(
            [...became.keys()].some(
                (colour) => contrastRatio(colour.split(',').map(Number), background) < 4.5,
            ),
        );
        await page.reload();
        await page.waitForFunction(() => window.lumepath?.waiting);
        assert.equal(
            await page.evaluate(() => document.getElementById('high-contrast').checked),
            true,
        );
        await openDesign(page, cdp, 'PORRO.DAT');
        assert.deepEqual(await canvasColours(page), lifted);
        await tabTo(page, cdp, 'high-contrast');
        await pressKey(cdp, space);
        assert.deepEqual(await canvasColours(page), own);
        assert.deepEqual(problems, []);
    },

    // axe-core's rules at the prompt, on the main screen, with the screen's
    // text shown and at a phone's width.
    axe: async ({ browser, url }) => {
        const { page, cdp, problems } = await freshPage(browser, url);
        await page.evaluate(() => window.lumepath.panelReady);
        assert.deepEqual(await axeViolations(page), [], 'at the prompt');
        await openDesign(page, cdp, 'PORRO.DAT');
        assert.deepEqual(await axeViolations(page), [], 'on the main screen');
        await tabTo(page, cdp, 'show-text');
        await pressKey(cdp, enter);
        assert.deepEqual(await axeViolations(page), [], 'with the text shown');
        await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3 });
        await spoken(page);
        assert.deepEqual(await axeViolations(page), [], 'at 390 x 844');
        assert.deepEqual(problems, []);
    },
};

await runPageCase(cases, caseName, pageDir, 'node access_test.mjs PAGE-DIR');
