// The report beside the screen, the link that carries a design, and the
// screen as text for a screen reader, with the page driven as a user would.
//   node report_panel_test.mjs PAGE-DIR LUMEPATH-REPORT CASE
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { deflateRawSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { allowDownloads, openPage, runPageCase, type, waitForFile } from './browser.mjs';

const sourceRoot = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
const [pageDir, reportTool, caseName] = process.argv.slice(2);

// The page's eyepieces when nothing is stored: 25 mm with 52°, and 10 mm.
const pageEyepieces = ['--eyepiece', '25:52', '--eyepiece', '10'];

// What lumepath-report says of the file `name` holding bytes.
function reportOf(name, bytes, extra = []) {
    const folder = mkdtempSync(join(tmpdir(), 'lumepath-report-'));
    writeFileSync(join(folder, name), bytes);
    const run = spawnSync(reportTool, ['--json', ...pageEyepieces, ...extra, name], {
        cwd: folder,
        encoding: 'utf8',
    });
    assert.equal(run.status, 0, run.stderr);
    return JSON.parse(run.stdout);
}

// The page lumepath-report draws for the file `name` holding bytes, as
// the SVG text it writes to standard output.
function reportSvgOf(name, bytes, extra = []) {
    const folder = mkdtempSync(join(tmpdir(), 'lumepath-report-'));
    writeFileSync(join(folder, name), bytes);
    const run = spawnSync(reportTool, ['--svg', '-', ...pageEyepieces, ...extra, name], {
        cwd: folder,
        encoding: 'utf8',
    });
    assert.equal(run.status, 0, run.stderr);
    return run.stdout;
}

// The panel once its module has come and the last keys' update is in.
async function panelIdle(page) {
    await page.evaluate(() => window.lumepath.panelReady);
    await page.evaluate(() => window.lumepath.afterFrameIdle());
}

async function panelReport(page) {
    await panelIdle(page);
    return JSON.parse(await page.evaluate(() => window.lumepath.reportJson()));
}

// Gives a field of the panel a value as a user would, and lets it go.
function setField(page, selector, value) {
    return page.$eval(
        selector,
        (input, text) => {
            input.value = text;
            input.dispatchEvent(new Event('change'));
        },
        value,
    );
}

// Whether the field is marked invalid, and what the note it points to says.
function fieldMark(page, selector) {
    return page.$eval(selector, (input) => ({
        invalid: input.getAttribute('aria-invalid') === 'true',
        note: document.getElementById(input.getAttribute('aria-describedby'))?.textContent ?? '',
    }));
}

// The aperture table filled with these [diameter, distance] rows.
async function setApertures(page, rows) {
    while ((await page.$$('#report-apertures tr')).length > 0) {
        await page.click('#report-apertures tr button');
    }
    for (const [r, [diameter, distance]] of rows.entries()) {
        await page.click('#report-add-aperture');
        await setField(page, `#report-apertures-${r + 1}-diameter`, String(diameter));
        await setField(page, `#report-apertures-${r + 1}-distance`, String(distance));
    }
}

async function folderFile(page, name) {
    const files = await page.evaluate(() => window.lumepath.folderFiles());
    assert.ok(files[name], `${name} is not in the folder: ${Object.keys(files)}`);
    return Buffer.from(files[name]);
}

async function freshPage(browser, url) {
    return openPage(await browser.createBrowserContext(), url);
}

// The cells of the panel's table with this caption, row by row.
function tableCells(page, caption) {
    return page.evaluate((wanted) => {
        const table = [...document.querySelectorAll('#report-figures table')].find(
            (t) => t.caption.textContent === wanted,
        );
        return table
            ? [...table.tBodies[0].rows].map((r) => [...r.cells].map((c) => c.textContent))
            : null;
    }, caption);
}

// The panel's picture once it is shown: the SVG text it was made from,
// the elements in the document, whether they are, in order, those of that
// text parsed afresh (the panel puts in only what changed since the last
// picture), and what the picture says of itself.
async function shownPicture(page) {
    await panelIdle(page);
    await page.waitForFunction(() => window.lumepath.pictureShown());
    return page.evaluate(() => {
        const pictures = document.querySelectorAll('#report-picture svg');
        const svg = pictures[0];
        const elementsOf = (root) =>
            [...root.querySelectorAll('*')].map((element) =>
                [
                    element.tagName,
                    ...[...element.attributes].map((a) => `${a.name}=${a.value}`),
                    element.children.length === 0 ? element.textContent : '',
                ].join(' '),
            );
        const parsed = document.createElement('div');
        parsed.innerHTML = window.lumepath.pictureSvg();
        const sameAsParsed =
            JSON.stringify(elementsOf(svg)) ===
            JSON.stringify(elementsOf(parsed.querySelector('svg')));
        return {
            text: window.lumepath.pictureSvg(),
            pictures: pictures.length,
            elements: svg.querySelectorAll('*').length,
            sameAsParsed,
            role: svg.getAttribute('role'),
            label: svg.getAttribute('aria-label'),
            box: svg.viewBox.baseVal.width,
        };
    });
}

// What a picture of that SVG text holds: the elements inside its root,
// counted by their opening tags, and the root's own attributes.
function expectedPicture(svgText) {
    return {
        text: svgText,
        pictures: 1,
        elements: svgText.match(/<[a-zA-Z]/g).length - 1,
        sameAsParsed: true,
        role: 'img',
        // One part at a time, the first at first.
        label: 'The report page: Axial view',
        box: 564,
    };
}

const cases = {
    // The panel's figures are lumepath-report's, to the last digit, for the
    // examples and for a design changed on the screen; and its tables show
    // figures worked out here by hand.
    'follows-design': async ({ browser, url }) => {
        for (const name of ['MIRROR.DAT', 'PORRO.DAT', 'PRISM.DAT']) {
            const { page, cdp, problems } = await freshPage(browser, url);
            await type(page, cdp, `${name}\n<Enter>\n`);
            assert.deepEqual(
                await panelReport(page),
                reportOf(name, await folderFile(page, name)),
                name,
            );
            assert.deepEqual(problems, []);
        }
        const { page, cdp, problems } = await freshPage(browser, url);
        await type(page, cdp, 'PRISM.DAT\n<Enter>\n');
        // PRISM.DAT: a 60 mm f/350 mm objective; with the 25 mm eyepiece
        // 350 / 25 = 14 times, an exit pupil of 60 / 14 = 4.29 mm, and with
        // the 10 mm one 35 times and 60 / 35 = 1.71 mm.
        await panelIdle(page);
        const eyepieces = await tableCells(page, 'Eyepieces');
        assert.deepEqual(
            eyepieces.map((row) => row.slice(0, 3)),
            [
                ['25.0', '14.0', '4.29'],
                ['10.0', '35.0', '1.71'],
            ],
        );
        const before = await panelReport(page);
        // The tables, rewritten where their numbers change, show the design
        // as it is after each key.
        const shownFigures = async (report) => {
            const glass = await tableCells(page, 'Glass and reflections');
            assert.deepEqual(glass[2], [
                'Objective distance (mm)',
                report.glass.objectiveDistance.toFixed(2),
            ]);
            const lit = await tableCells(page, 'Illumination across the field');
            assert.deepEqual(
                lit,
                report.illumination.curve.map((p) => [
                    p.heightMm.toFixed(2),
                    p.fieldDeg.toFixed(3),
                    p.percent.toFixed(1),
                    p.limitedBy,
                    p.reflectedPercent.toFixed(1),
                    p.transmittedPercent.toFixed(1),
                    p.deliveredPercent.toFixed(1),
                ]),
            );
        };
        await shownFigures(before);
        await type(page, cdp, '6\n');
        const changed = await panelReport(page);
        assert.notEqual(changed.design.prismType, before.design.prismType);
        assert.notEqual(changed.glass.objectiveDistance, before.glass.objectiveDistance);
        await shownFigures(changed);
        await type(page, cdp, 's\nn\n<Enter>\nKEPT.DAT\n<Enter>\n');
        await page.evaluate(() => window.lumepath.storageIdle());
        assert.deepEqual(
            await panelReport(page),
            reportOf('KEPT.DAT', await folderFile(page, 'KEPT.DAT')),
        );
        assert.deepEqual(problems, []);
    },

    // The glass and the edge target change the report alone: the screen
    // stays as it was, and the figures are lumepath-report's with the same
    // choices.
    'glass-and-fit': async ({ browser, url }) => {
        const { page, cdp, problems } = await freshPage(browser, url);
        await type(page, cdp, 'PORRO.DAT\n<Enter>\n');
        const screen = await page.evaluate(() => window.lumepath.screenText());
        const frames = await page.evaluate(() => window.lumepath.frames);
        await page.select('#report-glass', 'bak4');
        await page.$eval('#report-fit', (input) => {
            input.value = '80';
            input.dispatchEvent(new Event('change'));
        });
        const report = await panelReport(page);
        assert.deepEqual(
            report,
            reportOf('PORRO.DAT', await folderFile(page, 'PORRO.DAT'), [
                '--glass',
                'bak4',
                '--fit',
                '80',
            ]),
        );
        // BaK4's index as the glass makers give it, and (n - 1) / n worked here.
        assert.equal(report.glass.index, 1.5688);
        assert.ok(Math.abs(report.glass.pathFraction - 0.5688 / 1.5688) < 1e-6);
        assert.equal(await page.evaluate(() => window.lumepath.screenText()), screen);
        assert.equal(await page.evaluate(() => window.lumepath.frames), frames);
        assert.deepEqual(problems, []);
    },

    // The reflections in BK7 and BaK4 side by side, whatever the glass
    // control says: the same figures with the program's rule and with BaK4
    // chosen, and each the one lumepath-report gives for that glass as the
    // glass in use (its kept and delivered light on axis and at the stop's
    // edge). PORRO.DAT is f/3.75, fast enough for BK7's steep rays to leak.
    'reflections-side-by-side': async ({ browser, url }) => {
        const { page, cdp, problems } = await freshPage(browser, url);
        await type(page, cdp, 'PORRO.DAT\n<Enter>\n');
        const caption = 'Reflections in BK7 and BaK4: Porro pair';
        await panelIdle(page);
        const programRule = await tableCells(page, caption);
        await page.select('#report-glass', 'bak4');
        await panelReport(page);
        assert.deepEqual(await tableCells(page, caption), programRule);
        const bytes = await folderFile(page, 'PORRO.DAT');
        // Per glass two columns, kept and delivered, each on axis and at the edge.
        const columns = ['bk7', 'bak4'].flatMap((glass) => {
            const curve = reportOf('PORRO.DAT', bytes, ['--glass', glass]).illumination.curve;
            return ['reflectedPercent', 'deliveredPercent'].map((key) => [
                curve[0][key].toFixed(1),
                curve.at(-1)[key].toFixed(1),
            ]);
        });
        assert.deepEqual(programRule, [
            ['On axis', ...columns.map((column) => column[0])],
            ['At the edge of the stop', ...columns.map((column) => column[1])],
        ]);
        // BK7 leaks at the edge where BaK4 (critical angle asin(1 / 1.5688) =
        // 39.6°, below BK7's 41.2°) keeps more.
        assert.ok(Number(programRule[1][1]) < Number(programRule[1][3]), String(programRule[1]));
        assert.deepEqual(problems, []);
    },

    // A burst of keys sent in one go (four prism changes) draws a frame for
    // each and brings the panel up to date once, after the last frame, with
    // the report of the last design.
    'key-burst': async ({ browser, url }) => {
        const { page, cdp, problems } = await freshPage(browser, url);
        await type(page, cdp, 'PRISM.DAT\n<Enter>\n');
        await panelIdle(page);
        const before = await page.evaluate(() => ({
            frames: window.lumepath.frames,
            updates: window.lumepath.panelMs.length,
            shown: window.lumepath.panelUpdates,
        }));
        await page.evaluate(() => {
            for (let press = 0; press < 4; press += 1) {
                for (const type of ['keydown', 'keyup']) {
                    window.dispatchEvent(new KeyboardEvent(type, { key: '6', code: 'Digit6' }));
                }
            }
        });
        const report = await panelReport(page);
        const after = await page.evaluate(() => ({
            frames: window.lumepath.frames,
            updates: window.lumepath.panelMs.length,
            shown: window.lumepath.panelUpdates,
            framesAtPanelUpdate: window.lumepath.framesAtPanelUpdate,
        }));
        assert.equal(after.frames - before.frames, 4);
        assert.equal(after.updates - before.updates, 1);
        assert.equal(after.shown - before.shown, 1);
        assert.equal(after.framesAtPanelUpdate, after.frames);
        // PRISM.DAT is row 3; four steps on give row 7, the first Amici.
        assert.equal(report.design.prismType, 7);
        await type(page, cdp, 's\nn\n<Enter>\nBURST.DAT\n<Enter>\n');
        await page.evaluate(() => window.lumepath.storageIdle());
        assert.deepEqual(report, reportOf('PRISM.DAT', await folderFile(page, 'BURST.DAT')));
        assert.deepEqual(problems, []);
    },

    // The picture is lumepath-report's own page, to the byte, for an
    // example, in another glass, and after two keys, the second sent as
    // soon as the panel has taken the first (its picture then still to
    // come): one picture, an image to a screen reader, with every element
    // of the page.
    picture: async ({ browser, url }) => {
        const { page, cdp, problems } = await freshPage(browser, url);
        await type(page, cdp, 'PORRO.DAT\n<Enter>\n');
        const porro = await folderFile(page, 'PORRO.DAT');
        assert.deepEqual(
            await shownPicture(page),
            expectedPicture(reportSvgOf('PORRO.DAT', porro)),
        );
        await page.select('#report-glass', 'bak4');
        assert.deepEqual(
            await shownPicture(page),
            expectedPicture(reportSvgOf('PORRO.DAT', porro, ['--glass', 'bak4'])),
        );
        await page.select('#report-glass', 'program');
        await panelIdle(page);
        await page.evaluate(
            () =>
                new Promise((done) => {
                    const press = () => {
                        for (const type of ['keydown', 'keyup']) {
                            window.dispatchEvent(
                                new KeyboardEvent(type, { key: '6', code: 'Digit6' }),
                            );
                        }
                    };
                    const updates = window.lumepath.panelUpdates;
                    const look = () => {
                        if (window.lumepath.panelUpdates === updates) {
                            setTimeout(look, 0);
                        } else {
                            press();
                            done();
                        }
                    };
                    press();
                    look();
                }),
        );
        const afterKeys = await shownPicture(page);
        await type(page, cdp, 's\nn\n<Enter>\nNEXT.DAT\n<Enter>\n');
        await page.evaluate(() => window.lumepath.storageIdle());
        assert.deepEqual(
            afterKeys,
            expectedPicture(reportSvgOf('PORRO.DAT', await folderFile(page, 'NEXT.DAT'))),
        );
        assert.deepEqual(problems, []);
    },

    // Too small to read beside the screen, the picture opens at its own size
    // in a tab of its own, and is saved as lumepath-report --svg writes it.
    'picture-full-size': async ({ browser, url }) => {
        const downloads = mkdtempSync(join(tmpdir(), 'lumepath-downloads-'));
        try {
            await allowDownloads(browser, downloads);
            const { page, cdp, problems } = await openPage(browser, url);
            const disabled = () =>
                page.$$eval('#report-picture-open, #report-picture-save', (buttons) =>
                    buttons.map((b) => b.disabled),
                );
            assert.deepEqual(await disabled(), [true, true], 'no picture yet');
            await type(page, cdp, 'PRISM.DAT\n<Enter>\n');
            const expected = reportSvgOf('PRISM.DAT', await folderFile(page, 'PRISM.DAT'));
            assert.equal((await shownPicture(page)).text, expected);
            assert.deepEqual(await disabled(), [false, false]);

            const opened = new Promise((done) => browser.once('targetcreated', done));
            await page.click('#report-picture-open');
            // The tab is read through its own session: a page of an SVG
            // document alone is not one puppeteer waits on.
            const tab = await (await opened).createCDPSession();
            const read = `new Promise((done) => {
                const look = async () => {
                    if (document.readyState !== 'complete') {
                        setTimeout(look, 20);
                        return;
                    }
                    done({ root: document.documentElement.localName,
                        text: await (await fetch(location.href)).text(),
                        width: document.documentElement.getBoundingClientRect().width });
                };
                look();
            })`;
            const { result } = await tab.send('Runtime.evaluate', {
                expression: read,
                awaitPromise: true,
                returnByValue: true,
            });
            assert.deepEqual(result.value, { root: 'svg', text: expected, width: 1200 });

            await page.bringToFront(); // the tab had the page's place
            await page.click('#report-picture-save');
            assert.equal(
                (await waitForFile(join(downloads, 'PRISM.DAT.svg'))).toString(),
                expected,
            );
            assert.deepEqual(problems, []);
        } finally {
            rmSync(downloads, { recursive: true, force: true });
        }
    },

    // The eyepiece table is kept in the browser: an eyepiece added is still
    // there, and in the report, after a reload.
    'eyepieces-kept': async ({ browser, url }) => {
        const { page, cdp, problems } = await freshPage(browser, url);
        await page.click('#report-add-eyepiece');
        await page.$$eval('#report-eyepieces tr:last-child input', ([focal, apparent]) => {
            focal.value = '7';
            focal.dispatchEvent(new Event('change'));
            apparent.value = '70';
            apparent.dispatchEvent(new Event('change'));
        });
        await page.reload();
        await type(page, cdp, 'PRISM.DAT\n<Enter>\n');
        const report = await panelReport(page);
        // 350 / 7 = 50 times; the apparent 70° gives 70 / 50 = 1.4° of true field.
        const kept = report.eyepieces[2];
        assert.equal(kept.magnification, 50);
        assert.ok(Math.abs(kept.trueFieldFromApparent - 1.4) < 1e-6);
        assert.deepEqual(problems, []);
    },

    // The apertures (kept in the browser), the coating and the mirror
    // coating give lumepath-report's JSON for the same options; the figures
    // they bring are worked out here from the design's own numbers.
    'apertures-and-coatings': async ({ browser, url }) => {
        const { page, cdp, problems } = await freshPage(browser, url);
        await type(page, cdp, 'PORRO.DAT\n<Enter>\n');
        const porro = await folderFile(page, 'PORRO.DAT');
        // PORRO.DAT under the program's rule: the prism from 211.30 to
        // 299.30 mm behind the objective, the stop 30 mm further on. One
        // aperture in the air before the prism, one between it and the stop.
        await setApertures(page, [
            [50, 200],
            [60, 310],
        ]);
        await page.select('#report-coating', 'percent');
        await setField(page, '#report-coating-percent', '1');
        const report = await panelReport(page);
        assert.deepEqual(
            report,
            reportOf('PORRO.DAT', porro, [
                '--aperture',
                '50@200',
                '--aperture',
                '60@310',
                '--coating',
                '1',
            ]),
        );
        // Behind the prism the real distance left to the stop; before it
        // the prism's glass path counts (n - 1) / n less.
        const { objectiveDistance, pathFraction } = report.glass;
        const { prismThickness, stopDistance } = report.design;
        const fromStop = [
            stopDistance + prismThickness * (1 - pathFraction) + objectiveDistance - 200,
            objectiveDistance + prismThickness + stopDistance - 310,
        ];
        report.apertures.forEach((a, i) =>
            assert.ok(Math.abs(a.airEquivalentFromStop - fromStop[i]) < 1e-3, JSON.stringify(a)),
        );
        // A Porro pair's four air-glass surfaces each keep 99 %.
        assert.ok(Math.abs(report.transmission.surfacesPercent - 100 * 0.99 ** 4) < 1e-3);
        assert.deepEqual(
            (await tableCells(page, 'Apertures in the beam')).map((row) => row.slice(0, 3)),
            [
                ['aperture 1', '50.00', '200.00'],
                ['aperture 2', '60.00', '310.00'],
            ],
        );

        // The mirror's coatings by name and by figure; the apertures stay
        // after a reload, and are lumepath-report's again for MIRROR.DAT.
        await page.reload();
        await type(page, cdp, 'MIRROR.DAT\n<Enter>\n');
        const mirror = await folderFile(page, 'MIRROR.DAT');
        for (const [choice, percent, option, reflectance] of [
            ['enhanced', null, 'enhanced', 95],
            ['percent', '91.5', '91.5', 91.5],
        ]) {
            await page.select('#report-mirror-coating', choice);
            if (percent !== null) {
                await setField(page, '#report-mirror-percent', percent);
            }
            const shown = await panelReport(page);
            assert.deepEqual(
                shown,
                reportOf('MIRROR.DAT', mirror, [
                    '--aperture',
                    '50@200',
                    '--aperture',
                    '60@310',
                    '--mirror-coating',
                    option,
                ]),
            );
            // No glass surface: a mirror passes what its coating reflects,
            // and the light delivered is the three shares multiplied.
            assert.equal(shown.transmission.mirrorReflectancePercent, reflectance);
            for (const p of shown.illumination.curve) {
                const product = (p.percent * p.reflectedPercent * p.transmittedPercent) / 1e4;
                assert.ok(Math.abs(p.deliveredPercent - product) < 0.01, JSON.stringify(p));
            }
        }
        assert.deepEqual(problems, []);
    },

    // An aperture the model will not place (inside the prism's glass, at or
    // beyond the field stop) is refused beside its row in the model's
    // words, and the panel keeps the last good report until it is mended.
    'aperture-refused': async ({ browser, url }) => {
        const { page, cdp, problems } = await freshPage(browser, url);
        await type(page, cdp, 'PORRO.DAT\n<Enter>\n');
        const good = await panelReport(page);
        for (const [distance, words] of [
            [250, /^Refused: inside the prism's glass, from 211\.30 mm to 299\.30 mm/],
            [400, /^Refused: at or beyond the field stop, 329\.30 mm/],
        ]) {
            await setApertures(page, [[50, distance]]);
            await panelIdle(page);
            assert.deepEqual(await panelReport(page), good, String(distance));
            const mark = await fieldMark(page, '#report-apertures-1-diameter');
            assert.equal(mark.invalid, true);
            assert.match(mark.note, words);
        }
        await setApertures(page, [[50, 310]]);
        assert.deepEqual(
            await panelReport(page),
            reportOf('PORRO.DAT', await folderFile(page, 'PORRO.DAT'), ['--aperture', '50@310']),
        );
        assert.deepEqual(await fieldMark(page, '#report-apertures-1-diameter'), {
            invalid: false,
            note: '',
        });
        assert.deepEqual(problems, []);
    },

    // The panel takes a glass index from 1.3 to 2.2 and an edge target above
    // 0 and up to 100 %: anything else marks its field invalid with the
    // reason beside it, and the report stays that of the last good input.
    'fields-checked': async ({ browser, url }) => {
        const { page, cdp, problems } = await freshPage(browser, url);
        await type(page, cdp, 'PORRO.DAT\n<Enter>\n');
        const porro = await folderFile(page, 'PORRO.DAT');
        await page.select('#report-glass', 'index');
        await setField(page, '#report-index', '1.62');
        await setField(page, '#report-fit', '80');
        const good = await panelReport(page);
        assert.deepEqual(good, reportOf('PORRO.DAT', porro, ['--glass', '1.62', '--fit', '80']));
        // The fit's outcome stands beside its target.
        const result = await page.$eval('#report-fit-result', (output) => output.textContent);
        assert.match(result, new RegExp(`^Smallest face ${good.fit.aperture.toFixed(2)} mm`));
        for (const [selector, value] of [
            ['#report-index', '5'],
            ['#report-index', '-1'],
            ['#report-index', '0.5'],
            ['#report-fit', '150'],
            ['#report-fit', '0'],
        ]) {
            await setField(page, selector, value);
            const mark = await fieldMark(page, selector);
            assert.equal(mark.invalid, true, `${selector} ${value}`);
            assert.match(mark.note, /^Give /);
            assert.deepEqual(await panelReport(page), good, `${selector} ${value}`);
            // Mended, the field is valid again and the report the same.
            await setField(page, selector, selector === '#report-index' ? '1.62' : '80');
            assert.deepEqual(await fieldMark(page, selector), { invalid: false, note: '' });
        }
        // A key still moves the report on with the last good choices.
        await setField(page, '#report-index', '5');
        await type(page, cdp, '6\n');
        await type(page, cdp, 's\nn\n<Enter>\nNEXT.DAT\n<Enter>\n');
        await page.evaluate(() => window.lumepath.storageIdle());
        assert.deepEqual(
            await panelReport(page),
            reportOf('NEXT.DAT', await folderFile(page, 'NEXT.DAT'), [
                '--glass',
                '1.62',
                '--fit',
                '80',
            ]),
        );
        assert.deepEqual(problems, []);
    },

    // A design changed on the screen goes through a link into a fresh
    // profile byte for byte, under its own name, and again under a
    // numbered name when that is taken.
    link: async ({ browser, url }) => {
        const { page, cdp, problems } = await freshPage(browser, url);
        await type(page, cdp, 'PRISM.DAT\n<Enter>\n6\n');
        await page.click('#link');
        const link = await page
            .waitForFunction(() => window.lumepath.link)
            .then((h) => h.jsonValue());
        assert.ok(link.startsWith(url) && link.includes('#'), link);
        await type(page, cdp, 's\nn\n<Enter>\nKEPT.DAT\n<Enter>\n');
        const saved = await folderFile(page, 'KEPT.DAT');

        const other = await freshPage(browser, link);
        assert.equal(await other.page.evaluate(() => location.hash), '');
        assert.deepEqual(await folderFile(other.page, 'PRISM-2.DAT'), saved);
        assert.deepEqual(
            await folderFile(other.page, 'PRISM.DAT'),
            readFileSync(join(sourceRoot, 'examples/PRISM.DAT')),
        );
        await other.page.evaluate(() => window.lumepath.afterFrameIdle());
        const prompt = (await other.page.evaluate(() => window.lumepath.screenText()))
            .split('\n')
            .map((row) => row.trimEnd())
            .filter((row) => row !== '')
            .pop();
        assert.match(prompt, /Enter file name\.\.\? PRISM-2\.DAT$/);
        await type(other.page, other.cdp, '<Enter>\n');
        assert.match(
            (await other.page.evaluate(() => window.lumepath.screenText())).split('\n')[0],
            /CURRENT FILE: {2}PRISM-2\.DAT/,
        );
        assert.deepEqual((await panelReport(other.page)).design, (await panelReport(page)).design);
        assert.deepEqual([...problems, ...other.problems], []);
    },

    // The README's links carry the examples as they are now: each opens as
    // a second copy of its example, byte for byte.
    'readme-links': async ({ browser, url }) => {
        const readme = readFileSync(join(sourceRoot, 'README.md'), 'utf8');
        const links = [...readme.matchAll(/^- \[([A-Z]+)\.DAT\]\(index\.html(#[^)]+)\)$/gm)];
        assert.deepEqual(
            links.map((link) => link[1]),
            ['MIRROR', 'PORRO', 'PRISM'],
        );
        for (const [, stem, fragment] of links) {
            const { page, problems } = await freshPage(browser, `${url}index.html${fragment}`);
            assert.deepEqual(
                await folderFile(page, `${stem}-2.DAT`),
                readFileSync(join(sourceRoot, `examples/${stem}.DAT`)),
                stem,
            );
            assert.deepEqual(problems, []);
        }
    },

    // Fragments that are not a design are refused with a message, and
    // nothing reaches the folder: bytes that are no deflate stream, and a
    // stream that inflates to text the program's reader refuses.
    'bad-link': async ({ browser, url }) => {
        const notADesign = Buffer.from(deflateRawSync(Buffer.from('12\r\n'))).toString('base64url');
        for (const [fragment, reason] of [
            ['#name=BAD.DAT&design=AAAA', 'not a deflated design'],
            ['#name=BAD.DAT&design=%25%25', 'not base64url'],
            [`#name=BAD.DAT&design=${notADesign}`, 'fewer than sixteen items'],
        ]) {
            const { page, problems } = await freshPage(browser, `${url}${fragment}`);
            assert.equal(
                await page.$eval('#message', (m) => m.textContent),
                `This link holds no design LUMEPATH can read (${reason}); nothing was added.`,
            );
            const files = Object.keys(
                await page.evaluate(() => window.lumepath.folderFiles()),
            ).sort();
            assert.deepEqual(files, ['MIRROR.DAT', 'PORRO.DAT', 'PRISM.DAT'], fragment);
            assert.deepEqual(problems, []);
        }
    },

    // Chromium's accessibility tree holds the prompt, the name typed so far
    // and the panel's figures.
    accessibility: async ({ browser, url }) => {
        const { page, cdp, problems } = await freshPage(browser, url);
        await type(page, cdp, 'PRISM.DAT\n<Enter>\n');
        await panelIdle(page);
        const names = async () => {
            const { nodes } = await cdp.send('Accessibility.getFullAXTree');
            return nodes.map((node) => node.name?.value ?? '').join('\n');
        };
        const panelNames = await names();
        assert.match(panelNames, /CURRENT FILE: {2}PRISM\.DAT/);
        assert.match(panelNames, /4\.29/); // the exit pupil, 60 / 14 mm
        assert.match(panelNames, /Report of the design on the screen/);
        await type(page, cdp, 's\nn\n<Enter>\nNEWNA\n');
        await page.evaluate(() => window.lumepath.afterFrameIdle());
        const screen = (await page.evaluate(() => window.lumepath.screenText())).split('\n');
        const prompt = screen
            .map((row) => row.trimEnd())
            .filter((row) => row !== '')
            .pop();
        assert.match(prompt, /Save as\.\. or \(E\)sc\.\? NEWNA/);
        const promptNames = await names();
        assert.ok(promptNames.includes(prompt), `the prompt "${prompt}" is not in the tree`);
        assert.deepEqual(problems, []);
    },

    // Beside the screen at 1600 x 1000 each part of the picture is drawn
    // with no label below 10 CSS px; the screen's text, shown, stands clear
    // of the screen; after Q and Y the panel says the program has ended.
    'beside-the-screen': async ({ browser, url }) => {
        const { page, cdp, problems } = await freshPage(browser, url);
        await page.setViewport({ width: 1600, height: 1000 });
        await type(page, cdp, 'PORRO.DAT\n<Enter>\n');
        await shownPicture(page);
        const parts = await page.$$('.picture-parts button');
        assert.equal(parts.length, 5);
        for (const part of parts) {
            await part.click();
            const sizes = await page.evaluate(() => {
                const svg = document.querySelector('#report-picture svg');
                const box = svg.getBoundingClientRect();
                // A label's drawn size: its font size in page pixels times
                // the page pixels' size on the screen; only those of the
                // labels the part shows.
                const scale = svg.getScreenCTM().a;
                return [...svg.querySelectorAll('text')]
                    .filter((text) => {
                        const at = text.getBoundingClientRect();
                        return (
                            at.right > box.left &&
                            at.left < box.right &&
                            at.bottom > box.top &&
                            at.top < box.bottom
                        );
                    })
                    .map((text) => [
                        text.textContent,
                        Number(text.getAttribute('font-size')) * scale,
                    ]);
            });
            assert.ok(sizes.length > 0, 'the part shows labels');
            const small = sizes.filter(([, size]) => size < 10);
            assert.deepEqual(
                small,
                [],
                `labels below 10 px in ${await part.evaluate((b) => b.textContent)}`,
            );
        }
        const clear = async () =>
            page.evaluate(() => {
                const a = document.getElementById('screen').getBoundingClientRect();
                const b = document.getElementById('screen-text').getBoundingClientRect();
                return (
                    b.height > 100 &&
                    (b.top >= a.bottom ||
                        b.left >= a.right ||
                        b.bottom <= a.top ||
                        b.right <= a.left)
                );
            });
        await page.click('#show-text');
        await page.waitForFunction(
            () => document.getElementById('stage').style.paddingBottom !== '',
        );
        assert.ok(await clear(), 'the text stands clear of the screen at 1600 x 1000');
        for (const [width, height] of [
            [1920, 1080],
            [800, 600],
            [390, 844],
        ]) {
            await page.setViewport({ width, height });
            // The layout follows the window a frame or two later.
            const deadline = Date.now() + 10000;
            while (!(await clear()) && Date.now() < deadline) {
                await page.evaluate(() => new Promise((done) => requestAnimationFrame(done)));
            }
            assert.ok(await clear(), `the text stands clear of the screen at ${width} x ${height}`);
        }
        assert.equal(await page.$eval('#report-ended', (p) => p.hidden), true);
        // Keys reach the program from the screen, not from the button last used.
        await page.focus('#stage');
        await type(page, cdp, 'q\ny\n<Enter>\n');
        assert.match(
            await page.$eval('#report-ended', (p) => (p.hidden ? '' : p.textContent)),
            /LUMEPATH has ended/,
        );
        assert.deepEqual(problems, []);
    },
};

await runPageCase(cases, caseName, pageDir, 'node report_panel_test.mjs PAGE-DIR LUMEPATH-REPORT');
