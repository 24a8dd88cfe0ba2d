// Reads the page's current frame back from its canvas, as a person sees it,
// and writes it as a PNG beside the screen's text.
import { writeFileSync } from 'node:fs';

// Writes PREFIX.png (the canvas) and PREFIX.txt (the screen's text).
export async function saveFrame(page, prefix) {
    const { dataUrl, text } = await page.evaluate(() => ({
        dataUrl: document.getElementById('screen').toDataURL('image/png'),
        text: window.lumepath.screenText(),
    }));
    const base64 = dataUrl.slice(dataUrl.indexOf(',') + 1);
    writeFileSync(`${prefix}.png`, Buffer.from(base64, 'base64'));
    writeFileSync(`${prefix}.txt`, text);
}
