// The page for a player who cannot see the canvas, or who asked for less
// motion or more contrast: axe finds nothing on the menu, a level, a solved
// level and an advert; a level's accessibility tree holds every candidate,
// slot, target and sum by name; a whole level is played by roles and names
// alone; the live region says each pick and the match; and the display
// settings change the picture where they should and nowhere else.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch } from '../chromium.mjs';
import { serve } from '../serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const SITE = process.env.TAPSUM_SITE || join(here, '..', '..', '..', 'build', 'web', 'site');
const AXE = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const PHONE = { viewport: { width: 360, height: 640 }, hasTouch: true, isMobile: true, deviceScaleFactor: 1 };
const chrome = JSON.parse(readFileSync(join(here, '..', '..', '..', 'scenes', 'Boards', 'LevelChrome.json'), 'utf8'));
const CORRECT = chrome.objects.find((o) => o.path === 'Canvas/Correct').rect;

let server;
let browser;
let base;
before(async () => {
  server = await serve(SITE);
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await launch();
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

async function openPhone(t, media = {}) {
  const context = await browser.newContext(PHONE);
  t.after(() => context.close());
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
  page.on('pageerror', (e) => errors.push(e.message));
  await page.emulateMedia(media);
  await page.goto(base);
  await page.evaluate(() => window.tapsum.ready);
  return { page, errors };
}

const command = (page, line) => page.evaluate((l) => window.tapsum.command(l), line);
const heading = (page) => page.getByRole('heading', { level: 1 });
const said = (page) => page.locator('[aria-live="polite"]');

async function waitForHeading(page, text) {
  await page.waitForFunction((t) => document.querySelector('h1').textContent === t, text, { timeout: 10000 });
}

async function toMenu(page) {
  await command(page, 'wait 5');
  await waitForHeading(page, 'Menu');
}

async function axeViolations(page) {
  if (!(await page.evaluate(() => !!window.axe))) await page.addScriptTag({ path: AXE });
  const found = await page.evaluate(async () => (await window.axe.run(document)).violations);
  return found.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

// The candidates each slot can take, by value, read from the buttons' names.
async function candidates(page) {
  const bySlot = {};
  for (const b of await page.getByRole('button', { name: /, to slot [A-E]$/ }).all()) {
    const [, value, slot] = (await b.textContent()).match(/^(-?\d+), to slot ([A-E])$/);
    (bySlot[slot] ||= []).push(Number(value));
  }
  return bySlot;
}

async function stateLine(page, label) {
  const line = await page.getByText(new RegExp(`^${label}: `)).textContent();
  return line.slice(label.length + 2);
}

// Solves the Easy board (A × B + D − C) from what the accessible text says,
// picking by role and name only.
async function solveByName(page) {
  const target = Number(await stateLine(page, 'Target'));
  const { A, B, C, D } = await candidates(page);
  for (const a of A) for (const b of B) for (const c of C) for (const d of D) {
    if (a * b + d - c !== target) continue;
    for (const [value, slot] of [[a, 'A'], [b, 'B'], [c, 'C'], [d, 'D']]) {
      await page.getByRole('button', { name: `${value}, to slot ${slot}`, exact: true }).first().click();
    }
    return { target, picks: { a, b, c, d } };
  }
  throw new Error(`no picks make ${target}`);
}

async function openTutorial(page) {
  await toMenu(page);
  await page.getByRole('button', { name: 'Easy', exact: true }).click();
  await waitForHeading(page, 'Tutorial');
}

describe('the page for a screen reader', { concurrency: 3 }, () => {
  test('axe finds no violation on the menu, a level, a solved level and an advert', async (t) => {
    const { page, errors } = await openPhone(t);
    await toMenu(page);
    assert.deepEqual(await axeViolations(page), [], 'the menu');
    await openTutorial(page);
    assert.deepEqual(await axeViolations(page), [], 'a level');
    await solveByName(page);
    await page.getByRole('button', { name: 'Continue' }).waitFor();
    assert.deepEqual(await axeViolations(page), [], 'a solved level');
    await page.getByRole('button', { name: 'Continue' }).click();
    await waitForHeading(page, 'Easy, level 1');
    await command(page, 'wait 2');
    await page.getByRole('button', { name: 'Video hint: fill A and B' }).click();
    await page.getByRole('complementary', { name: 'Advert' }).getByText(/^Rewarded video, closes in \d s$/).waitFor();
    assert.deepEqual(await axeViolations(page), [], 'an advert');
    assert.deepEqual(errors, []);
  });

  test("a level's accessibility tree names every candidate, slot, the target and the sum", async (t) => {
    const { page, errors } = await openPhone(t);
    await openTutorial(page);
    const tree = await page.locator('body').ariaSnapshot();
    const names = await page.evaluate(() => window.tapsum.state().texts);
    for (let n = 1; n <= 12; n++) {
      const value = names[`Canvas/Panel/Button${n}/rast${n}text`];
      const slot = 'AAABBBCCCDDD'[n - 1];
      assert.ok(tree.includes(`button "${value}, to slot ${slot}"`), `candidate ${n} in:\n${tree}`);
    }
    for (const line of ['Target: ', 'Slot A: empty', 'Slot B: empty', 'Slot C: empty', 'Slot D: empty', 'Sum: ']) {
      assert.ok(tree.includes(line), `${line} in:\n${tree}`);
    }
    assert.ok(tree.includes('heading "Tutorial" [level=1]'), tree);
    assert.ok(tree.includes('main'), tree);
    assert.deepEqual(errors, []);
  });

  test('a level is solved and continued by roles and names, and the live region says each pick and the match',
    async (t) => {
      const { page, errors } = await openPhone(t);
      await openTutorial(page);
      const target = Number(await stateLine(page, 'Target'));
      const { A } = await candidates(page);
      // As a screen reader uses a button: a click with no pointer behind it.
      await page.getByRole('button', { name: `${A[0]}, to slot A`, exact: true }).first().dispatchEvent('click');
      await page.waitForFunction(() => document.querySelector('[aria-live="polite"]').textContent !== '');
      assert.equal(await said(page).textContent(), `A is ${A[0]}; the sum is 0, the target is ${target}`);
      assert.equal(await stateLine(page, 'Slot A'), String(A[0]));

      await solveByName(page);
      await page.getByRole('button', { name: 'Continue' }).waitFor();
      await page.waitForFunction(() => document.querySelector('[aria-live="polite"]').textContent === 'Solved. Continue.');
      assert.equal(await stateLine(page, 'Sum'), String(target));
      await page.getByRole('button', { name: 'Continue' }).dispatchEvent('click');
      await waitForHeading(page, 'Easy, level 1');
      assert.equal(await heading(page).textContent(), 'Easy, level 1');
      assert.deepEqual(errors, []);
    });

  test('the layer is handed a frame only when the picture or the focus changed', async (t) => {
    const { page, errors } = await openPhone(t);
    await toMenu(page);
    await command(page, 'wait 2');  // the banner has come
    await page.evaluate(() => {
      window.mirrored = 0;
      const mirror = window.tapsumPage.mirror;
      window.tapsumPage.mirror = (json) => { window.mirrored++; mirror(json); };
    });
    await command(page, 'frames 30');
    assert.equal(await page.evaluate(() => window.mirrored), 0, 'a still menu is not described again');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => window.mirrored), 1, 'the focus ring moved');
    assert.deepEqual(errors, []);
  });

  test("the game's focus ring and the page's focus follow each other", async (t) => {
    const { page, errors } = await openPhone(t);
    await toMenu(page);
    await page.keyboard.press('Tab');
    const ring = (await page.evaluate(() => window.tapsum.state())).focused;
    assert.ok(ring);
    assert.equal(await page.evaluate(() => document.activeElement.dataset.path), ring, 'the page follows the ring');
    await page.getByRole('button', { name: 'Quit' }).focus();
    assert.equal((await page.evaluate(() => window.tapsum.state())).focused, 'Canvas/Quit', 'the ring follows the page');
    await page.getByRole('button', { name: 'Medium' }).focus();
    await page.keyboard.press('Enter');
    await waitForHeading(page, 'Medium, level 1');
    assert.deepEqual(errors, []);
  });

  test('an advert is told as it opens and as it may be closed, and its close button closes it', async (t) => {
    const { page, errors } = await openPhone(t);
    await openTutorial(page);
    await solveByName(page);
    await page.getByRole('button', { name: 'Continue' }).click();
    await waitForHeading(page, 'Easy, level 1');
    await command(page, 'wait 2');
    const advert = page.getByRole('complementary', { name: 'Advert' });
    await advert.getByText(/\S/).first().waitFor();  // the banner's line
    await page.getByRole('button', { name: 'Video hint: fill A and B' }).click();
    await page.waitForFunction(() => /Rewarded video, closes in \d s$/.test(
      document.querySelector('[aria-live="polite"]').textContent));
    assert.equal(await page.getByRole('button', { name: /to slot/ }).count(), 0, 'the level under it takes no tap');
    await command(page, 'wait 6');
    // Said after the match when the hint happened to solve the level.
    await page.waitForFunction(() =>
      document.querySelector('[aria-live="polite"]').textContent.endsWith('Rewarded video, can be closed now'));
    await advert.getByRole('button', { name: 'Close advert' }).click();
    await advert.getByRole('button', { name: 'Close advert' }).waitFor({ state: 'detached' });
    assert.equal((await page.evaluate(() => window.tapsum.state())).adverts['advert/screen'], undefined);
    assert.ok(await page.getByRole('button', { name: 'Menu' }).isVisible(), 'the level takes taps again');
    assert.deepEqual(errors, []);
  });
});

// The RGBA bytes of two PNGs compared: the bounding box of the pixels that differ, or null.
async function changedBox(page, a, b) {
  return page.evaluate(async ({ a, b }) => {
    const load = async (png) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + png;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, c.width, c.height);
    };
    const [p, q] = [await load(a), await load(b)];
    let box = null;
    for (let y = 0; y < p.height; y++) {
      for (let x = 0; x < p.width; x++) {
        const i = (y * p.width + x) * 4;
        if (Math.abs(p.data[i] - q.data[i]) + Math.abs(p.data[i + 1] - q.data[i + 1]) +
            Math.abs(p.data[i + 2] - q.data[i + 2]) === 0) continue;
        box = box ? [Math.min(box[0], x), Math.min(box[1], y), Math.max(box[2], x), Math.max(box[3], y)] : [x, y, x, y];
      }
    }
    return box;
  }, { a: a.toString('base64'), b: b.toString('base64') });
}

const inside = (box, [x, y, w, h], margin) =>
  box[0] >= x - margin && box[1] >= y - margin && box[2] <= x + w + margin && box[3] <= y + h + margin;

describe('the display settings', { concurrency: 2 }, () => {
  // Shots of the page a little apart in game time.
  async function shots(page, count) {
    const out = [];
    for (let i = 0; i < count; i++) {
      await command(page, 'wait 0.2');
      out.push(await page.screenshot());
    }
    return out;
  }

  test('reduced motion holds the solved mark still; without it the mark moves, and only there', async (t) => {
    const { page, errors } = await openPhone(t, { reducedMotion: 'reduce' });
    await openTutorial(page);
    await solveByName(page);
    await page.getByRole('button', { name: 'Continue' }).waitFor();
    const still = await shots(page, 4);
    for (let i = 1; i < still.length; i++) {
      assert.equal(await changedBox(page, still[0], still[i]), null, `shot ${i} moved`);
    }
    // The setting changes while the page runs, as a player may switch it.
    // The last pick's slot, lit steadily till now, fades out first.
    await page.emulateMedia({ reducedMotion: 'no-preference' });
    await page.waitForTimeout(600);
    const moving = await shots(page, 4);
    const boxes = [];
    for (let i = 1; i < moving.length; i++) boxes.push(await changedBox(page, moving[0], moving[i]));
    assert.ok(boxes.some((b) => b), 'the mark pulses');
    for (const b of boxes.filter(Boolean)) assert.ok(inside(b, CORRECT, 12), `only the mark moves (${b})`);
    // The held look also keeps the last pick's slot lit, so the two looks
    // differ there as well as at the mark.
    const looks = await changedBox(page, still[0], moving[0]);
    assert.ok(looks, 'the two looks differ');
    assert.deepEqual(errors, []);
  });

  test('more contrast and forced colours give the black, white and yellow look', async (t) => {
    for (const media of [{ contrast: 'more' }, { forcedColors: 'active' }]) {
      const { page, errors } = await openPhone(t, media);
      await openTutorial(page);
      const { controls } = await page.evaluate(() => window.tapsum.state());
      const [x, y, w, h] = controls['Canvas/Panel/Button1'];
      const png = await page.screenshot({ clip: { x, y, width: w, height: h } });
      const colours = await page.evaluate(async (png) => {
        const img = new Image();
        img.src = 'data:image/png;base64,' + png;
        await img.decode();
        const c = document.createElement('canvas');
        c.width = img.width;
        c.height = img.height;
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0);
        const at = (px, py) => Array.from(g.getImageData(px, py, 1, 1).data.slice(0, 3));
        return { edge: at(Math.floor(img.width / 2), 1), corner: at(6, Math.floor(img.height / 2)) };
      }, png.toString('base64'));
      assert.deepEqual(colours.edge, [255, 221, 0], `${JSON.stringify(media)}: a yellow edge`);
      assert.deepEqual(colours.corner, [0, 0, 0], `${JSON.stringify(media)}: a black face`);
      assert.deepEqual(errors, []);
    }
  });
});

describe('zoom', { concurrency: 2 }, () => {
  test('the player may zoom, and a double tap on the board is a tap, not a zoom', async (t) => {
    const { page, errors } = await openPhone(t);
    const viewport = await page.locator('meta[name="viewport"]').getAttribute('content');
    assert.doesNotMatch(viewport, /maximum-scale|user-scalable/);
    await openTutorial(page);
    const actions = await page.evaluate(() =>
      [document.getElementById('game'), ...document.querySelectorAll('.overlay button')].map(
        (e) => getComputedStyle(e).touchAction));
    assert.ok(actions.length > 12);
    assert.deepEqual([...new Set(actions)], ['manipulation']);
    assert.deepEqual(errors, []);
  });

  test('at 200% zoom the canvas scales into the smaller view and each button stays over its control', async (t) => {
    // A 360x640 phone zoomed to 200% lays the page out in 180x320.
    const context = await browser.newContext({ ...PHONE, viewport: { width: 180, height: 320 }, deviceScaleFactor: 2 });
    t.after(() => context.close());
    const page = await context.newPage();
    await page.goto(base);
    await page.evaluate(() => window.tapsum.ready);
    await toMenu(page);
    const { controls } = await page.evaluate(() => window.tapsum.state());
    for (const name of ['Easy', 'Quit']) {
      const box = await page.getByRole('button', { name, exact: true }).boundingBox();
      const [x, y, w, h] = controls[`Canvas/${name}`];
      const drawn = [x / 2, y / 2, w / 2, h / 2];
      [box.x, box.y, box.width, box.height].forEach((v, i) => assert.ok(Math.abs(v - drawn[i]) < 1, `${name}: ${v} vs ${drawn[i]}`));
    }
    await page.getByRole('button', { name: 'Easy', exact: true }).click();
    await waitForHeading(page, 'Tutorial');
  });
});
