// What the page tests beside page.test.mjs share: the built site, a phone
// context, and the game driven through the page's test hook.
import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch } from '../chromium.mjs';
import { serve } from '../serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const SITE = process.env.TAPSUM_SITE || join(here, '..', '..', '..', 'build', 'web', 'site');
export const SCENES = join(here, '..', '..', '..', 'scenes');
// The built site on a local server and one browser, for the tests of the
// file that calls it (frontends/web/test.sh has checked that chromium starts).
export function servedSite() {
  const site = { server: null, browser: null, base: '' };
  before(async () => {
    site.server = await serve(SITE);
    site.base = `http://127.0.0.1:${site.server.address().port}/`;
    site.browser = await launch();
  });
  after(async () => {
    if (site.browser) await site.browser.close();
    if (site.server) site.server.close();
  });
  return site;
}

export const PHONE = { viewport: { width: 360, height: 640 }, hasTouch: true, isMobile: true, deviceScaleFactor: 1 };

// A page of the context at `url` with its first frame drawn; console errors
// and page errors of the whole visit are collected. `prepare(page)` runs
// before the page is opened.
export async function openPage(context, url, prepare = async () => {}) {
  const page = await context.newPage();
  await prepare(page);
  const errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url);
  await gameReady(page);
  return { page, errors };
}

export const gameReady = (page) => page.evaluate(() => window.tapsum.ready);
export const state = (page) => page.evaluate(() => window.tapsum.state());
export const command = (page, line) => page.evaluate((l) => window.tapsum.command(l), line);

export async function waitForScene(page, scene) {
  await page.waitForFunction((s) => window.tapsum.state().scene === s, scene, { timeout: 10000 });
}

export async function skipSplash(page) {
  await command(page, 'wait 5');
  await waitForScene(page, 'Scenes/Menu');
}

// Touches the middle of a control where the page draws it; the page's
// canvas may be scaled and moved, so its logical rectangle is mapped.
export async function touch(page, path) {
  const { controls } = await state(page);
  const r = controls[path];
  assert.ok(r, `${path} is not a tappable control now (have ${Object.keys(controls).join(', ')})`);
  const [x, y, w, h] = await onScreen(page, r);
  await page.touchscreen.tap(x + w / 2, y + h / 2);
}

// A logical canvas rectangle [x, y, w, h] in the page's CSS pixels.
export async function onScreen(page, [x, y, w, h]) {
  const box = await page.locator('canvas#game').boundingBox();
  const k = box.width / 360;
  return [box.x + x * k, box.y + y * k, w * k, h * k];
}

// Waits for this page's worker to be active, its cache filled.
export async function workerActive(page) {
  await page.evaluate(() => navigator.serviceWorker.ready);
}

// The page at `url` drawing the numbers the tests solve: a board whose
// open slots happen to cancel out counts as solved part-way, and 1.5 s
// later it lays its way on over the candidates a slow run has still to
// touch. With this seed the tutorial and the first Easy level, the first
// boards a fresh game draws, are solved only by their fourth pick.
export const SEED = 1;
export const seeded = (url) => `${url}${url.includes('?') ? '&' : '?'}seed=${SEED}`;

export const candidate = (n) => `Canvas/Panel/Button${n}`;
export const TARGET = 'Canvas/Panel/Button17/rast17text';
export const RESULT = 'Canvas/Panel/Button18/rast18text';
// The candidates whose drawn values make each level's target (as the
// level table reads them), tapped in slot order.
export const SOLUTIONS = { 'Scenes/animasyon': [3, 6, 8, 12], 'Scenes/EasyScene': [1, 5, 7, 11] };

// Fills the slots with the drawn solution by touch and waits for the panel.
export async function solve(page) {
  const { scene } = await state(page);
  const picks = SOLUTIONS[scene];
  for (const [i, n] of picks.entries()) {
    await touch(page, candidate(n));
    await command(page, 'frames 1');
    const { texts } = await state(page);
    if (i < picks.length - 1) {
      assert.notEqual(texts[RESULT], texts[TARGET], `${scene} matches at pick ${i + 1}: its way on may cover the next touch (try another SEED)`);
    } else {
      assert.equal(texts[RESULT], texts[TARGET], 'the four picks make the target');
    }
  }
  await page.waitForFunction(() => window.tapsum.command('shown Canvas/ContinuePanel') === 'ok true', null, {
    timeout: 10000,
  });
}

// From the splash through the solved tutorial into the first Easy level.
export async function finishTutorial(page) {
  await skipSplash(page);
  await touch(page, 'Canvas/Easy');
  await waitForScene(page, 'Scenes/animasyon');
  await solve(page);
  await touch(page, 'Canvas/ContinuePanel/Continue');
  await waitForScene(page, 'Scenes/EasyScene');
}
