// The report's SVG page in the panel, brought from one design's page to the
// next by putting in only the elements whose text changed. A key that
// changes the design leaves most of the page as it was (its titles, scales,
// labels and most of its figures): parsing those again and laying out their
// texts anew took about as long as making the page.
//
// The page as the report writes it: an XML declaration, the <svg> line,
// then one element a line, a clip's group opened by a line of its own and
// closed by "</g>", and "</svg>".
const svgNamespace = 'http://www.w3.org/2000/svg';

// The page's parts, as the report lays them out on its 1200 x 840 pixel
// page (src/report/output/page.cpp), each shown on its own: the whole page
// in the panel's width would draw its 10 px labels at 4 px. Each part is
// at most 564 page pixels wide, which the panel beside the screen gives
// (page.css), so a label is never drawn below its own size there.
const pictureParts = [
    { name: 'Axial view', box: [34, 44, 564, 424] },
    { name: 'Field-edge view', box: [602, 44, 564, 424] },
    { name: 'Illumination', box: [34, 470, 500, 362] },
    { name: 'Lit objective', box: [574, 510, 262, 282] },
    { name: 'Figures', box: [826, 470, 340, 370] },
];
// A narrow part is enlarged no further than this, to keep its place small.
const mostEnlarged = 1.5;

// { line, children } for the root and each group, { line } for the rest,
// each with its text (a group's with everything inside it), or null for a
// text not written that way.
function pageTree(svgText) {
    const lines = svgText.split('\n');
    const open = lines.findIndex((line) => line.startsWith('<svg'));
    const close = lines.lastIndexOf('</svg>');
    if (open < 0 || close < open) {
        return null;
    }
    const root = { line: lines[open], children: [] };
    const stack = [{ unit: root, from: open }];
    for (let k = open + 1; k < close; ++k) {
        const line = lines[k];
        const parent = stack[stack.length - 1].unit;
        if (line.startsWith('<g ')) {
            const group = { line, children: [] };
            parent.children.push(group);
            stack.push({ unit: group, from: k });
        } else if (line === '</g>') {
            if (stack.length === 1) {
                return null;
            }
            const { unit, from } = stack.pop();
            unit.text = lines.slice(from, k + 1).join('\n');
        } else {
            parent.children.push({ line, text: line });
        }
    }
    return stack.length === 1 ? root : null;
}

// The element of each unit: the children of `element` in order.
function attachNodes(units, element) {
    const nodes = [...element.children];
    if (nodes.length !== units.length) {
        return false;
    }
    return units.every((unit, i) => {
        unit.node = nodes[i];
        return !unit.children || attachNodes(unit.children, nodes[i]);
    });
}

// Pairs [oldIndex, newIndex] of a longest common run of equal lines.
function commonLines(before, after) {
    const columns = after.length + 1;
    const lengths = new Uint16Array((before.length + 1) * columns);
    for (let i = before.length - 1; i >= 0; --i) {
        for (let j = after.length - 1; j >= 0; --j) {
            lengths[i * columns + j] =
                before[i].line === after[j].line
                    ? lengths[(i + 1) * columns + j + 1] + 1
                    : Math.max(lengths[(i + 1) * columns + j], lengths[i * columns + j + 1]);
        }
    }
    const pairs = [];
    for (let i = 0, j = 0; i < before.length && j < after.length;) {
        if (before[i].line === after[j].line) {
            pairs.push([i, j]);
            ++i;
            ++j;
        } else if (lengths[(i + 1) * columns + j] >= lengths[i * columns + j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    return pairs;
}

// Makes parent's children, now those of `before`, those of `after`: the
// elements of equal lines stay where they are, the rest go, and the new
// ones are parsed in one go.
function reconcile(parent, before, after, template) {
    const pairs = commonLines(before, after);
    const kept = new Set(pairs.map(([i]) => i));
    before.forEach((unit, i) => {
        if (!kept.has(i)) {
            unit.node.remove();
        }
    });
    const matchOf = new Map(pairs.map(([i, j]) => [j, before[i]]));
    const fresh = after.filter((_, j) => !matchOf.has(j));
    if (fresh.length > 0) {
        template.innerHTML = `<svg xmlns="${svgNamespace}">${fresh.map((u) => u.text).join('\n')}</svg>`;
        const made = template.content.firstElementChild;
        if (!attachNodes(fresh, made)) {
            return false;
        }
    }
    let previous = null;
    for (let j = 0; j < after.length; ++j) {
        const unit = after[j];
        const old = matchOf.get(j);
        if (old) {
            unit.node = old.node;
            if (unit.children && !reconcile(unit.node, old.children, unit.children, template)) {
                return false;
            }
        } else if (previous) {
            previous.after(unit.node);
        } else {
            parent.prepend(unit.node);
        }
        previous = unit.node;
    }
    return true;
}

// Buttons before container that choose the part shown; onChoice(part) is
// called with each choice.
function partChooser(container, onChoice) {
    const group = document.createElement('div');
    group.className = 'picture-parts';
    group.setAttribute('role', 'group');
    group.setAttribute('aria-label', 'Part of the report page shown');
    const buttons = pictureParts.map((part) => {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = part.name;
        button.addEventListener('click', () => {
            for (const other of buttons) {
                other.setAttribute('aria-pressed', String(other === button));
            }
            onChoice(part);
        });
        return button;
    });
    buttons.forEach((button, i) => button.setAttribute('aria-pressed', String(i === 0)));
    group.append(...buttons);
    group.hidden = true; // until there is a picture to choose from
    container.before(group);
    return group;
}

// container: the element that holds the picture. Returns show(svgText).
export function reportPicture(container) {
    const template = document.createElement('template');
    let shown = null; // the tree of the page in the container, with its elements
    let part = pictureParts[0];

    // The page's own lines are left as they are (the next page is compared
    // with them); only the element is cut to the part.
    function showPart() {
        const svg = container.querySelector('svg');
        chooser.hidden = !svg;
        if (!svg) {
            return;
        }
        const [, , width, height] = part.box;
        svg.setAttribute('viewBox', part.box.join(' '));
        svg.setAttribute('width', String(width));
        svg.setAttribute('height', String(height));
        svg.style.maxWidth = `${width * mostEnlarged}px`;
        svg.setAttribute('aria-label', `The report page: ${part.name}`);
    }
    const chooser = partChooser(container, (chosen) => {
        part = chosen;
        showPart();
    });

    function replaceWhole(svgText, tree) {
        container.innerHTML = svgText;
        const svg = container.querySelector('svg');
        svg?.setAttribute('role', 'img');
        shown = tree && svg && attachNodes(tree.children, svg) ? tree : null;
        showPart();
    }

    return {
        show(svgText) {
            const tree = pageTree(svgText);
            if (
                shown === null ||
                tree === null ||
                tree.line !== shown.line ||
                !reconcile(container.querySelector('svg'), shown.children, tree.children, template)
            ) {
                replaceWhole(svgText, tree);
                return;
            }
            shown = tree;
        },
        clear() {
            shown = null;
            container.replaceChildren();
            chooser.hidden = true;
        },
    };
}
