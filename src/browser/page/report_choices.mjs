// What the report panel is asked for: the glass, the edge target, the
// coatings, and the eyepieces and apertures kept in this browser. Each field
// is checked as it is given; one out of its range is marked invalid with the
// reason beside it and is not sent, so that the program keeps the last good
// choices and the panel their report.
const glassKinds = { program: 0, bk7: 1, bak4: 2, index: 3 };
// As the report counts its mirror coatings; "percent" is a reflectance given.
const mirrorKinds = { aluminium: 0, enhanced: 1, dielectric: 2, percent: 3 };

// The number typed in a number field, or null when it holds none; NaN when
// the browser holds text that is no number.
function typedNumber(input) {
    if (input.validity.badInput) {
        return NaN;
    }
    return input.value.trim() === '' ? null : Number(input.value);
}

// The program keeps a float: a range is checked on the value as stored.
function stored(value) {
    return Math.fround(value);
}

// Marks a field invalid with message beside it (its note, linked by
// aria-describedby), or valid again with message null. The note stays in
// the document, empty, once the field has had one.
export function markField(input, message) {
    let note = document.getElementById(`${input.id}-note`);
    if (message === null) {
        input.removeAttribute('aria-invalid');
        note?.replaceChildren();
        return;
    }
    if (note === null) {
        note = document.createElement('span');
        note.id = `${input.id}-note`;
        note.className = 'field-note';
        // After the field's label when it is inside one, so that the
        // field's name stays the label's words alone.
        (input.closest('label') ?? input).insertAdjacentElement('afterend', note);
        input.setAttribute('aria-describedby', note.id);
    }
    note.textContent = message;
    input.setAttribute('aria-invalid', 'true');
}

// Each checker gives [value, null] for what the program may be sent, or
// [null, reason] for what it may not.
function indexOf(input) {
    const value = typedNumber(input);
    return Number.isFinite(value) && value >= 1.3 && value <= 2.2
        ? [value, null]
        : [null, 'Give a refractive index from 1.3 to 2.2.'];
}

function fitOf(input) {
    const value = typedNumber(input);
    if (value === null) {
        return [0, null]; // no fit
    }
    return Number.isFinite(value) && stored(value) > 0 && value <= 100
        ? [value, null]
        : [null, 'Give a share of light above 0 and up to 100 %, or nothing for no fit.'];
}

function coatingOf(input) {
    const value = typedNumber(input);
    return Number.isFinite(value) && value >= 0 && value < 100
        ? [value, null]
        : [null, 'Give a reflectance per surface from 0 to below 100 %.'];
}

function mirrorPercentOf(input) {
    const value = typedNumber(input);
    return Number.isFinite(value) && stored(value) > 0 && value <= 100
        ? [value, null]
        : [null, 'Give a reflectance above 0 and up to 100 %.'];
}

function lengthOf(input) {
    const value = typedNumber(input);
    if (value === null) {
        return [null, null]; // a row not filled in yet: left out, not marked
    }
    return Number.isFinite(value) && stored(value) > 0
        ? [value, null]
        : [null, 'Give a length in mm above 0.'];
}

function storedRows(key, defaults, valid) {
    try {
        const rows = JSON.parse(localStorage.getItem(key));
        if (Array.isArray(rows) && rows.every(valid)) {
            return rows;
        }
    } catch {
        // Storage may be refused (a private window) or hold something else.
    }
    return defaults.map((row) => ({ ...row }));
}

// A table of rows the user edits, kept in localStorage under key: columns
// [key, label, checker], rows named `${rowName} N`. changed() follows every
// edit. Its fields' ids are `${prefix}-N-KEY`.
function editableTable({ rowsId, addId, key, defaults, added, columns, rowName, changed }) {
    const body = document.getElementById(rowsId);
    const prefix = rowsId;
    const rows = storedRows(key, defaults, (row) =>
        columns.every(([column]) => row[column] === null || Number.isFinite(row[column])),
    );

    function keep() {
        try {
            localStorage.setItem(key, JSON.stringify(rows));
        } catch {
            // Not kept, but still used for this visit.
        }
        changed();
    }

    function render() {
        body.replaceChildren();
        rows.forEach((row, r) => {
            const line = body.insertRow();
            for (const [column, label, check] of columns) {
                const input = document.createElement('input');
                input.type = 'number';
                input.step = 'any';
                input.id = `${prefix}-${r + 1}-${column}`;
                input.value = row[column] ?? '';
                input.setAttribute('aria-label', `${rowName} ${r + 1}: ${label}`);
                input.addEventListener('change', () => {
                    const [value, reason] = check(input);
                    markField(input, reason);
                    if (reason === null) {
                        row[column] = value;
                        keep();
                    }
                });
                line.insertCell().appendChild(input);
            }
            const remove = document.createElement('button');
            remove.type = 'button';
            remove.textContent = 'Remove';
            remove.setAttribute('aria-label', `Remove ${rowName.toLowerCase()} ${r + 1}`);
            remove.addEventListener('click', () => {
                rows.splice(r, 1);
                render();
                keep();
            });
            line.insertCell().appendChild(remove);
        });
    }

    document.getElementById(addId).addEventListener('click', () => {
        rows.push({ ...added });
        render();
        keep();
    });
    render();
    return {
        rows,
        // The first field of row r (from 0), where a refusal of the whole
        // row is told.
        field: (r) => document.getElementById(`${prefix}-${r + 1}-${columns[0][0]}`),
    };
}

// Connects the panel's controls to the program's report calls; changed()
// asks for a new report. Returns what the panel needs to tell a refusal
// beside its field.
export function connectReportChoices(program, changed) {
    const glass = document.getElementById('report-glass');
    const index = document.getElementById('report-index');
    const fit = document.getElementById('report-fit');
    const coating = document.getElementById('report-coating');
    const coatingPercent = document.getElementById('report-coating-percent');
    const mirror = document.getElementById('report-mirror-coating');
    const mirrorPercent = document.getElementById('report-mirror-percent');
    let refused = null; // the field marked with the model's refusal

    function sendEyepieces() {
        program._report_clear_eyepieces();
        for (const e of eyepieces.rows) {
            if (e.focal > 0) {
                program._report_add_eyepiece(e.focal, e.apparent ?? 0);
            }
        }
    }

    function sendApertures() {
        program._report_clear_apertures();
        for (const a of apertures.rows) {
            if (a.diameter > 0 && a.distance > 0) {
                program._report_add_aperture(a.diameter, a.distance);
            }
        }
    }

    // A field with a number beside a select shows only for the select's
    // value that needs it, and is checked only then.
    function sendGlass() {
        index.hidden = glass.value !== 'index';
        const [value, reason] = index.hidden ? [0, null] : indexOf(index);
        markField(index, reason);
        if (reason === null) {
            program._report_set_glass(glassKinds[glass.value] ?? 0, value);
        }
    }

    function sendFit() {
        const [value, reason] = fitOf(fit);
        markField(fit, reason);
        if (reason === null) {
            program._report_set_fit(value);
        }
    }

    function sendCoating() {
        coatingPercent.hidden = coating.value !== 'percent';
        const [value, reason] = coatingPercent.hidden ? [-1, null] : coatingOf(coatingPercent);
        markField(coatingPercent, reason);
        if (reason === null) {
            program._report_set_coating(value);
        }
    }

    function sendMirror() {
        mirrorPercent.hidden = mirror.value !== 'percent';
        const [value, reason] = mirrorPercent.hidden ? [0, null] : mirrorPercentOf(mirrorPercent);
        markField(mirrorPercent, reason);
        if (reason === null) {
            program._report_set_mirror_coating(mirrorKinds[mirror.value] ?? 0, value);
        }
    }

    const ask = (send) => () => {
        send();
        changed();
    };
    const eyepieces = editableTable({
        rowsId: 'report-eyepieces',
        addId: 'report-add-eyepiece',
        key: 'lumepath.eyepieces',
        defaults: [
            { focal: 25, apparent: 52 },
            { focal: 10, apparent: null },
        ],
        added: { focal: 20, apparent: null },
        columns: [
            ['focal', 'Focal length (mm)', lengthOf],
            ['apparent', 'Apparent field (°)', lengthOf],
        ],
        rowName: 'Eyepiece',
        changed: ask(sendEyepieces),
    });
    const apertures = editableTable({
        rowsId: 'report-apertures',
        addId: 'report-add-aperture',
        key: 'lumepath.apertures',
        defaults: [],
        added: { diameter: null, distance: null },
        columns: [
            ['diameter', 'Diameter (mm)', lengthOf],
            ['distance', 'Distance behind the objective (mm)', lengthOf],
        ],
        rowName: 'Aperture',
        changed: ask(sendApertures),
    });
    glass.addEventListener('change', ask(sendGlass));
    index.addEventListener('change', ask(sendGlass));
    fit.addEventListener('change', ask(sendFit));
    coating.addEventListener('change', ask(sendCoating));
    coatingPercent.addEventListener('change', ask(sendCoating));
    mirror.addEventListener('change', ask(sendMirror));
    mirrorPercent.addEventListener('change', ask(sendMirror));
    for (const send of [
        sendGlass,
        sendFit,
        sendCoating,
        sendMirror,
        sendEyepieces,
        sendApertures,
    ]) {
        send();
    }

    // The report's error, when a choice of the panel is its cause, told
    // beside that choice's field; true then, false when the design is the
    // cause (or there is no error) and every such mark is taken away.
    function showRefusal(report) {
        if (refused !== null) {
            markField(refused, null);
            refused = null;
        }
        if (report?.field === 'aperture') {
            // The program is sent only the rows filled in: its count is of those.
            const filled = apertures.rows
                .map((a, r) => (a.diameter > 0 && a.distance > 0 ? r : -1))
                .filter((r) => r >= 0);
            refused = apertures.field(filled[report.aperture] ?? 0);
            markField(refused, `Refused: ${report.refusal}`);
        } else if (report?.field === 'glass') {
            refused = index.hidden ? glass : index;
            markField(refused, `No report for this design in this glass: ${report.error}`);
        }
        return refused !== null;
    }

    return { showRefusal };
}
