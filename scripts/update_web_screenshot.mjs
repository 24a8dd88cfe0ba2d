// Takes the README's picture of the page: LUMEPATH in headless Chromium with
// the prism example loaded, written to docs/web-page.png. Look at it before
// committing.
//   node scripts/update_web_screenshot.mjs [PAGE-DIR]     (default build-web/page)
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const { launchChromium, openPage, pressKey, serveFolder, settle } =
    await import(join(root, 'tests/web/browser.mjs'));
const { keyScriptEvents } = await import(join(root, 'tests/web/key_events.mjs'));

const server = await serveFolder(resolve(process.argv[2] ?? join(root, 'build-web/page')));
const { browser, close } = await launchChromium();
try {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 920, height: 520 });
    const { cdp } = await openPage(context, server.url, page);
    for (const step of keyScriptEvents('PRISM.DAT\n<Enter>\n')) {
        for (const press of step.presses) {
            await pressKey(cdp, press);
        }
        await settle(page);
    }
    await page.screenshot({ path: join(root, 'docs/web-page.png') });
    console.log('wrote docs/web-page.png');
} finally {
    await close();
    server.stop();
}
