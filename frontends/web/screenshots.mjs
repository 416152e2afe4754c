// The page's own pictures for the README, those only a browser shows: the
// note a phone held sideways gets. Builds nothing: run ./frontends/web/build.sh first.
//   node frontends/web/screenshots.mjs [SITE] [OUT]   (build/web/site, docs/screenshots)
import { mkdir } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch } from './chromium.mjs';
import { serve } from './serve.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const [site = join(root, 'build', 'web', 'site'), out = join(root, 'docs', 'screenshots')] = process.argv.slice(2);
await mkdir(out, { recursive: true });
const server = await serve(site);
const browser = await launch();
try {
  const context = await browser.newContext({
    viewport: { width: 640, height: 360 }, hasTouch: true, isMobile: true, deviceScaleFactor: 1,
  });
  const page = await context.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.evaluate(() => window.tapsum.ready);
  await page.evaluate(() => window.tapsum.command('wait 5'));
  await page.locator('#turn-note').waitFor({ state: 'visible' });
  await page.screenshot({ path: join(out, 'turn-note.png') });
  console.log(`screenshots: wrote ${join(out, 'turn-note.png')}`);
} finally {
  await browser.close();
  server.close();
}
