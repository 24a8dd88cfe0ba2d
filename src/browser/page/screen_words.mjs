// The screen told in words: after each burst of keys the live region beside
// the screen says what changed, made from the program's own description of
// its state (lumepath_screen_words), never from the picture; and the text
// mirror marks the selected row.

export function createScreenWords(document) {
    return {
        region: document.getElementById('screen-line'),
        told: null, // the description last told
        deeds: { saved: '', notSaved: '', notRead: '' }, // what the folder did, not told yet
    };
}

// The program's description as it stands; what the folder did is kept until
// it is told, whoever asked.
export function readWords(words, program) {
    const now = JSON.parse(program.screenWords());
    for (const deed of Object.keys(words.deeds)) {
        if (now[deed]) {
            words.deeds[deed] = now[deed];
        }
    }
    return now;
}

// The sentence for now, told against before (null at the start): on the main
// screen the selected row and its value always, the prism and the rays' view
// when they changed; a question with the answer typed so far; at the prompt
// the line last written.
export function sentenceOf(now, before, deeds) {
    const parts = [];
    if (deeds.saved) {
        parts.push(`Saved as ${deeds.saved}`);
    }
    if (deeds.notSaved) {
        parts.push(`${deeds.notSaved} could not be saved`);
    }
    if (deeds.notRead) {
        parts.push(deeds.notRead);
    }
    if (now.at === 'ended') {
        parts.push('LUMEPATH has ended');
    } else if (now.at === 'question') {
        parts.push(`${now.question} ${now.answer}`.trim());
    } else if (now.at === 'prompt') {
        parts.push(now.line);
    } else {
        const arrived = before === null || (before.at !== 'main' && before.at !== 'question');
        if (arrived) {
            parts.push(now.file);
        }
        parts.push(now.row);
        if ((arrived || before.prism !== now.prism) && !now.row.endsWith(now.prism)) {
            parts.push(`prism ${now.prism}`);
        }
        if (arrived || before.rays !== now.rays) {
            parts.push(now.rays);
        }
    }
    return parts.filter((part) => part !== '').join('; ');
}

// Once per burst of keys, after its frame: the live region (polite) says the
// burst's outcome once.
export function tellScreen(words, program) {
    const now = readWords(words, program);
    const sentence = sentenceOf(now, words.told, words.deeds);
    words.deeds = { saved: '', notSaved: '', notRead: '' };
    words.told = now;
    if (words.region.textContent !== sentence) {
        words.region.textContent = sentence;
    }
    return now;
}

// The screen's text with the selected row marked, for the text mirror.
export function markedScreenText(text, now) {
    if (!now?.screenRow || now.at === 'prompt' || now.at === 'ended') {
        return text;
    }
    const rows = text.split('\n');
    const index = now.screenRow - 1;
    if (index < rows.length) {
        rows[index] = `${rows[index]}   <- selected`;
    }
    return rows.join('\n');
}
