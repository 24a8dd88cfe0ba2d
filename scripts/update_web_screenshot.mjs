// Takes the README's picture of the page: LUMEPATH in headless Chromium with
// the prism example loaded and its report beside the screen, written to docs/web-page.png. Look at it before
// committing.
//   node scripts/update_web_screenshot.mjs [PAGE-DIR]     (default build-web/page)
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, openPage, serveFolder, type } from '../tests/web/browser.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');

const server = await serveFolder(resolve(process.argv[2] ?? join(root, 'build-web/page')));
const { browser, close } = await launchChromium();
try {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1400, height: 720 });
    const { cdp } = await openPage(context, server.url, page);
    await type(page, cdp, 'PRISM.DAT\n<Enter>\n');
    await page.evaluate(() => window.lumepath.panelReady);
    await page.evaluate(() => window.lumepath.afterFrameIdle());
    await page.waitForFunction(() => window.lumepath.pictureShown());
    await page.screenshot({ path: join(root, 'docs/web-page.png') });
    console.log('wrote docs/web-page.png');
} finally {
    await close();
    server.stop();
}
