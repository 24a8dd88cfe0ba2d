// The report beside the screen: lumepath-report's figures for the design in
// use, as HTML tables and the report's own SVG page. The program's frame
// always comes first: a burst of keys asks for one report, after the frame.
import { connectReportChoices } from './report_choices.mjs';
import { reportPicture } from './report_picture.mjs';

const prismKindNames = {
    'right-angle': 'right-angle prism',
    'porro-pair': 'Porro pair',
    'amici-roof': 'Amici roof prism',
    mirror: 'diagonal mirror',
};

function number(value, digits) {
    return value === null || value === undefined ? '—' : Number(value).toFixed(digits);
}

// A table as the panel describes it; shown by showTables.
function table(caption, heads, rows) {
    return { caption, heads, rows };
}

function tableElement({ caption, heads, rows }) {
    const element = document.createElement('table');
    element.createCaption().textContent = caption;
    const head = element.createTHead().insertRow();
    for (const text of heads) {
        const cell = document.createElement('th');
        cell.scope = 'col';
        cell.textContent = text;
        head.appendChild(cell);
    }
    const body = element.createTBody();
    for (const row of rows) {
        const line = body.insertRow();
        row.forEach((text, index) => {
            const cell = index === 0 ? document.createElement('th') : line.insertCell();
            if (index === 0) {
                cell.scope = 'row';
                line.appendChild(cell);
            }
            cell.textContent = text;
        });
    }
    return element;
}

// The texts of a table in document order: caption, heads, then the rows.
function tableTexts({ caption, heads, rows }) {
    return [caption, ...heads, ...rows.flat()];
}

function sameShape(shown, tables) {
    return (
        shown !== null &&
        shown.length === tables.length &&
        shown.every(
            (old, i) =>
                old.heads.length === tables[i].heads.length &&
                old.rows.length === tables[i].rows.length &&
                old.rows.every((row, r) => row.length === tables[i].rows[r].length),
        )
    );
}

// The tables into `figures`, which holds the tables `shown` (null when it
// holds something else): a key mostly changes numbers, so where the tables
// shown have the same rows and columns only the cells whose text changed
// are written, which spares building some two hundred elements and laying
// them out anew.
function showTables(figures, shown, tables) {
    if (!sameShape(shown, tables)) {
        figures.replaceChildren(...tables.map(tableElement));
        return;
    }
    figures.querySelectorAll('table').forEach((element, i) => {
        const cells = [element.caption, ...element.querySelectorAll('th, td')];
        const before = tableTexts(shown[i]);
        tableTexts(tables[i]).forEach((text, k) => {
            if (text !== before[k]) {
                cells[k].textContent = text;
            }
        });
    });
}

// A row of the glasses side by side: kept and delivered in BK7, then in
// BaK4; none for a mirror.
function sideBySide(reflection, where, place) {
    return [
        where,
        ...[reflection.bk7, reflection.bak4].flatMap((glass) => [
            number(glass?.[`kept${place}`], 1),
            number(glass?.[`delivered${place}`], 1),
        ]),
    ];
}

function figureTables(report) {
    const lit = report.illumination;
    const reflection = report.reflection;
    const tables = [
        ...(report.apertures.length === 0
            ? []
            : [
                  table(
                      'Apertures in the beam',
                      [
                          'Aperture',
                          'Diameter (mm)',
                          'Behind the objective (mm)',
                          'From the stop, air-equivalent (mm)',
                      ],
                      report.apertures.map((a, i) => [
                          `aperture ${i + 1}`,
                          number(a.diameter, 2),
                          number(a.fromObjective, 2),
                          number(a.airEquivalentFromStop, 2),
                      ]),
                  ),
              ]),
        table(
            'Lit field',
            ['Share of light', 'Diameter (mm)', 'Field (°)'],
            [
                ['100 %', number(lit.fullDiameterMm, 2), number(lit.fullDiameterDeg, 3)],
                ['75 %', number(lit.diameter75Mm, 2), number(lit.diameter75Deg, 3)],
                ['50 %', number(lit.diameter50Mm, 2), number(lit.diameter50Deg, 3)],
                [
                    'Field stop',
                    number(report.design.fieldStopDiameter, 2),
                    number(report.derived.fieldOfView, 3),
                ],
            ],
        ),
        table(
            'Illumination across the field',
            [
                'Height (mm)',
                'Field (°)',
                'Lit (%)',
                'Limited by',
                'Kept by reflections (%)',
                'Through surfaces and glass (%)',
                'Delivered (%)',
            ],
            lit.curve.map((p) => [
                number(p.heightMm, 2),
                number(p.fieldDeg, 3),
                number(p.percent, 1),
                p.limitedBy,
                number(p.reflectedPercent, 1),
                number(p.transmittedPercent, 1),
                number(p.deliveredPercent, 1),
            ]),
        ),
        table(
            'Glass and reflections',
            ['Figure', 'Value'],
            [
                ['Glass', `${report.glass.name} (n = ${number(report.glass.index, 4)})`],
                ['Focus shift (mm)', number(report.glass.focusShift, 2)],
                ['Objective distance (mm)', number(report.glass.objectiveDistance, 2)],
                ['Prism kind', reflection.kind],
                ['Reflections', String(reflection.reflections ?? '—')],
                ['Critical angle (°)', number(reflection.criticalAngleDeg, 2)],
                ['Margin to total reflection (°)', number(reflection.marginDeg, 2)],
                ['Total reflection', reflection.total ? 'yes' : 'no'],
                ['Coating', report.transmission.coating],
                [
                    `Air-glass surfaces (${report.transmission.surfaces})`,
                    `${number(report.transmission.surfacesPercent, 1)} % passes`,
                ],
                [
                    `Glass path (${number(report.transmission.glassPathMm, 0)} mm)`,
                    report.transmission.internalTransmittancePer10mm === null
                        ? 'absorption not counted'
                        : `${number(report.transmission.absorptionPercent, 1)} % passes`,
                ],
                ['Mirror reflectance (%)', number(report.transmission.mirrorReflectancePercent, 1)],
                [
                    'Through surfaces and glass (%)',
                    number(report.transmission.transmittedPercent, 1),
                ],
            ],
        ),
        // The two glasses a builder chooses between, whatever the glass control
        // says: what the prism's reflections keep of the light arriving, and
        // what they deliver of the objective's light.
        table(
            `Reflections in BK7 and BaK4: ${prismKindNames[reflection.kind] ?? reflection.kind}`,
            ['Where', 'BK7 kept (%)', 'BK7 delivered (%)', 'BaK4 kept (%)', 'BaK4 delivered (%)'],
            [
                sideBySide(reflection, 'On axis', 'OnAxisPercent'),
                sideBySide(reflection, 'At the edge of the stop', 'AtEdgePercent'),
            ],
        ),
        table(
            'Exit pupil',
            ['Where', 'Diameter (mm)'],
            [
                ['On axis', number(report.exitPupil.onAxisMm, 2)],
                ['At the edge', number(report.exitPupil.edgeMm, 2)],
                ['At the edge, across', number(report.exitPupil.edgeAcrossMm, 2)],
            ],
        ),
        table(
            'Eyepieces',
            [
                'Focal length (mm)',
                'Magnification',
                'Exit pupil (mm)',
                'True field (°)',
                'Field stop needed (mm)',
            ],
            report.eyepieces.map((e) => [
                number(e.focalLength, 1),
                number(e.magnification, 1),
                number(e.exitPupil, 2),
                number(e.trueField, 3),
                number(e.neededFieldStop, 2),
            ]),
        ),
    ];
    return tables;
}

// The fit's outcome in words, shown beside the edge target.
function fitText(fit) {
    if (!fit) {
        return '';
    }
    if (fit.aperture !== null) {
        const row = fit.catalogueRow === null ? 'none' : `row ${fit.catalogueRow}`;
        return `Smallest face ${number(fit.aperture, 2)} mm, glass path ${number(fit.thickness, 2)} mm, prism ${number(fit.objectiveDistance, 2)} mm behind the objective; smallest catalogue row that fits: ${row}.`;
    }
    return fit.noFaceReason === null
        ? 'No face size gives it.'
        : `No face fits within the limits: ${fit.noFaceReason}`;
}

// program: the running program, whose module holds the report too;
// schedule asks the page for an update after the next frame; offerDownload
// (name, bytes, type) is the page's own. Returns the update.
export function connectReportPanel(program, state, schedule, offerDownload) {
    const figures = document.getElementById('report-figures');
    const picture = document.getElementById('report-picture');
    const shownPicture = reportPicture(picture);
    const openPicture = document.getElementById('report-picture-open');
    const savePicture = document.getElementById('report-picture-save');
    let openedPictureUrl = null;
    let pictureJson = null; // the report the shown picture was made from
    const fitResult = document.getElementById('report-fit-result');
    let answer = null; // the program's last report, shown or refused
    let shownJson = null;
    let shownTables = null; // the tables as figureTables described them, while they are shown
    let shownSvg = null; // the page's SVG text as the picture was made from it
    let pictureWanted = false;
    state.panelMs = [];
    state.reportMs = []; // the program's share of panelMs
    state.panelChanged = []; // whether that update had a new report to show
    state.pictureMs = [];
    state.panelUpdates = 0;
    state.framesAtPanelUpdate = null;

    function update() {
        const startMs = performance.now();
        // The frames the screen had drawn when the panel last followed it.
        state.framesAtPanelUpdate = state.frames;
        const json = program.UTF8ToString(program._report_json());
        const shownBefore = shownJson;
        state.reportMs.push(performance.now() - startMs);
        if (json !== answer) {
            answer = json;
            const report = json === '' ? null : JSON.parse(json);
            // A report a choice of the panel made fail is told beside that
            // choice, and the last good report stays.
            if (!choices.showRefusal(report)) {
                show(json, report);
            }
        }
        state.panelMs.push(performance.now() - startMs);
        state.panelChanged.push(json !== shownBefore);
    }

    function show(json, report) {
        shownJson = json;
        if (report === null || report.error) {
            shownTables = null;
            clearPicture();
            fitResult.textContent = '';
            figures.textContent =
                report === null
                    ? 'The report follows the design on the screen once one is shown.'
                    : `No report for this design: ${report.error}`;
        } else {
            const tables = figureTables(report);
            showTables(figures, shownTables, tables);
            shownTables = tables;
            fitResult.textContent = fitText(report.fit);
            // The old picture stays until the new one replaces it, two
            // tasks later: taking the page's hundreds of elements out
            // costs about as much as all the figures, and belongs with
            // the picture.
            picture.setAttribute('aria-busy', 'true');
            pictureWanted = true;
            setTimeout(() => drawPicture(json), 0);
        }
        state.panelUpdates += 1;
    }

    function clearPicture() {
        shownSvg = null;
        shownPicture.clear();
        picture.removeAttribute('aria-busy');
        openPicture.disabled = savePicture.disabled = true;
    }

    // Beside the screen the page is drawn too small to read: it opens at its
    // own size in a tab of its own, or is saved as lumepath-report --svg
    // writes it. The last tab's address lives until the next is opened, so
    // that the tab can still be reloaded.
    openPicture.addEventListener('click', () => {
        if (openedPictureUrl !== null) {
            URL.revokeObjectURL(openedPictureUrl);
        }
        openedPictureUrl = URL.createObjectURL(new Blob([shownSvg], { type: 'image/svg+xml' }));
        window.open(openedPictureUrl, '_blank');
    });
    savePicture.addEventListener('click', () =>
        offerDownload(
            `${JSON.parse(pictureJson).file.split('/').pop()}.svg`,
            shownSvg,
            'image/svg+xml',
        ),
    );

    // The page picture comes a task after the figures: drawing it costs
    // more than all of them, and a key in between makes it one for a newer
    // design, drawn when that one's figures are in. Its text is made in one
    // task and put into the document in the next, so that a key waits for
    // at most one of the two halves, and a picture a key has made old by
    // then is never put in.
    function drawPicture(forJson) {
        if (forJson !== shownJson) {
            return;
        }
        const startMs = performance.now();
        const svgText = program.UTF8ToString(program._report_svg());
        setTimeout(() => showPicture(forJson, svgText, startMs), 0);
    }

    function showPicture(forJson, svgText, startMs) {
        if (forJson !== shownJson) {
            return;
        }
        shownSvg = svgText;
        pictureJson = forJson;
        shownPicture.show(svgText);
        picture.removeAttribute('aria-busy');
        openPicture.disabled = savePicture.disabled = false;
        // The page's elements are styled and laid out before the browser can
        // show them, here rather than in the next frame, so that pictureMs
        // holds that cost too; only the painting comes after it.
        picture.getBoundingClientRect();
        pictureWanted = false;
        state.pictureMs.push(performance.now() - startMs);
    }

    const choices = connectReportChoices(program, schedule);
    schedule();
    state.reportJson = () => shownJson;
    state.pictureShown = () => !pictureWanted;
    state.pictureSvg = () => shownSvg;
    return { update };
}
