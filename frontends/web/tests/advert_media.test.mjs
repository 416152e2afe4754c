// An ad server's creatives on the page, from an ad server of the test's own
// on another origin: a video plays over the advert's place on the canvas
// and goes with it, a banner image lies over its slot, and the game's
// fetcher brings answers back (or says why there is none).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, extname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch } from '../chromium.mjs';
import { serve } from '../serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const SITE = process.env.TAPSUM_SITE || join(here, '..', '..', '..', 'build', 'web', 'site');
const PHONE = { viewport: { width: 360, height: 640 }, hasTouch: true, isMobile: true, deviceScaleFactor: 1 };
const VIDEO_AREA = [30, 130, 300, 300];
const BANNER_SLOT = [20, 580, 320, 50];
const TYPES = { '.webm': 'video/webm', '.png': 'image/png', '.txt': 'text/plain' };

let site, adServer, browser, base, ads, creatives;

function ffmpeg(args, file) {
  execFileSync('ffmpeg', ['-nostdin', '-hide_banner', '-loglevel', 'error', '-y', ...args, join(creatives, file)]);
}

before(async () => {
  creatives = mkdtempSync(join(tmpdir(), 'tapsum-creatives-'));
  ffmpeg(['-f', 'lavfi', '-i', 'testsrc=size=320x240:rate=30', '-t', '20', '-c:v', 'libvpx', '-b:v', '300k'],
         'advert.webm');
  ffmpeg(['-f', 'lavfi', '-i', 'testsrc=size=320x50', '-frames:v', '1'], 'banner.png');
  writeFileSync(join(creatives, 'broken.webm'), 'no video here');
  writeFileSync(join(creatives, 'answer.txt'), 'an answer of 28 bytes, here.');
  // An ad server: another origin that lets the page read its answers.
  adServer = createServer(async (req, res) => {
    const name = new URL(req.url, 'http://x').pathname.slice(1);
    try {
      const body = await readFile(join(creatives, name.replace(/[^a-z.]/g, '')));
      res.writeHead(200, { 'Content-Type': TYPES[extname(name)] || 'application/octet-stream',
                           'Access-Control-Allow-Origin': '*' });
      res.end(body);
    } catch {
      res.writeHead(404, { 'Access-Control-Allow-Origin': '*' });
      res.end('not found');
    }
  });
  await new Promise((ok) => adServer.listen(0, '127.0.0.1', ok));
  ads = `http://127.0.0.1:${adServer.address().port}/`;
  site = await serve(SITE);
  base = `http://127.0.0.1:${site.address().port}/`;
  browser = await launch();
});

after(async () => {
  if (browser) await browser.close();
  // A video's keep-alive connections would hold a close open.
  if (site) site.closeAllConnections(), site.close();
  if (adServer) adServer.closeAllConnections(), adServer.close();
  if (creatives) rmSync(creatives, { recursive: true, force: true });
});

async function openPhone(t) {
  const context = await browser.newContext(PHONE);
  t.after(() => context.close());
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(base);
  await page.evaluate(() => window.tapsum.ready);
  return { page, errors };
}

const show = (page, uri, type, rect, muted = true) =>
  page.evaluate(([u, ty, r, m]) => window.tapsum.showMedia(u, ty, r, m), [uri, type, rect, muted]);

// The shown element of `tag` and its place on the page, or null.
const shown = (page, tag) => page.evaluate((tg) => {
  const e = [...document.querySelectorAll(`${tg}.advert-media`)].find((x) => !x.hidden);
  if (!e) return null;
  const r = e.getBoundingClientRect();
  return { rect: [r.left, r.top, r.width, r.height], time: e.currentTime, muted: e.muted, ready: e.naturalWidth };
}, tag);

function assertPlaced(actual, want, what) {
  for (let k = 0; k < 4; k++) assert.ok(Math.abs(actual[k] - want[k]) <= 1, `${what}: at ${actual}, not ${want}`);
}

describe('creatives from an ad server on the page', { concurrency: true }, () => {
  test('a video plays over the advert\'s place, muted when asked, and goes when the advert does', async (t) => {
    const { page, errors } = await openPhone(t);
    await show(page, `${ads}advert.webm`, 'video/webm', VIDEO_AREA);
    await page.waitForFunction(() => {
      const v = document.querySelector('video.advert-media');
      return v && !v.hidden && v.currentTime > 0.3;
    }, null, { timeout: 15000 });
    const video = await shown(page, 'video');
    // At a phone's 360x640 the canvas fills the page: a canvas point is a pixel.
    assertPlaced(video.rect, VIDEO_AREA, 'the video');
    assert.equal(video.muted, true);
    const earlier = video.time;
    await page.waitForFunction((t0) => document.querySelector('video.advert-media').currentTime > t0 + 0.2, earlier,
                               { timeout: 15000 });

    await show(page, '', '', VIDEO_AREA);
    assert.equal(await shown(page, 'video'), null, 'no Media command, no video');
    assert.deepEqual(errors, []);
  });

  test('a banner image lies over its slot', async (t) => {
    const { page, errors } = await openPhone(t);
    await show(page, `${ads}banner.png`, 'image/png', BANNER_SLOT);
    await page.waitForFunction(() => {
      const e = document.querySelector('img.advert-media');
      return e && e.complete && e.naturalWidth > 0;
    }, null, { timeout: 10000 });
    const image = await shown(page, 'img');
    assertPlaced(image.rect, BANNER_SLOT, 'the image');
    assert.equal(await shown(page, 'video'), null, 'an image is no video');
    assert.deepEqual(errors, []);
  });

  test('a creative the browser cannot decode is hidden, leaving the advert beneath', async (t) => {
    const { page, errors } = await openPhone(t);
    await show(page, `${ads}broken.webm`, 'video/webm', VIDEO_AREA);
    await page.waitForFunction(() => {
      const v = document.querySelector('video.advert-media');
      return v && v.hidden && v.error;
    }, null, { timeout: 10000 });
    await page.evaluate(() => window.tapsum.command('frames 2'));
    assert.equal(await shown(page, 'video'), null, 'it stays hidden on the next frames');
    assert.deepEqual(errors, []);
  });

  test('the game\'s fetcher brings an answer, or says why there is none', { timeout: 60000 }, async (t) => {
    const { page } = await openPhone(t);
    const cases = [
      { what: 'an answer', url: `${ads}answer.txt`, max: 1000, status: 200, body: 'an answer of 28 bytes, here.' },
      { what: 'a missing file', url: `${ads}missing.txt`, max: 1000, status: 404, body: 'not found' },
      { what: 'an answer too big', url: `${ads}answer.txt`, max: 10, status: 0, error: 'over 10 bytes' },
      { what: 'a server not there', url: 'http://127.0.0.1:9/', max: 1000, status: 0, error: 'cannot fetch' },
      { what: 'not http', url: 'file:///etc/passwd', max: 1000, status: 0, error: 'not an http or https URL' },
    ];
    for (const c of cases) {
      // A page asleep for want of input still answers (a refusal never reaches the browser's fetch).
      await page.waitForFunction(() => window.tapsum.sleeping(), null, { timeout: 10000 });
      const got = await page.evaluate(([u, m]) => window.tapsum.fetch(u, m), [c.url, c.max]);
      assert.equal(got.status, c.status, `${c.what}: ${JSON.stringify(got)}`);
      if (c.body !== undefined) assert.equal(got.body, c.body, c.what);
      if (c.error) assert.ok(got.error.includes(c.error), `${c.what}: ${got.error}`);
    }
  });
});
