// The page's adverts from an ad server that speaks VAST, through the same
// client the desktop has: tools/adserver serves an InLine with a short WebM
// made here, the page takes its ad tags from ?adTags=, a hint's video plays
// in a <video> over the level with its beacons in order and once each, and
// the hint's numbers are placed; a failing tag is a no fill; a
// run's ad tags that are not http(s) stop the page with one line.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { launch } from '../chromium.mjs';
import { serve } from '../serve.mjs';
import { PHONE, SITE, command, finishTutorial, openPage, state, touch } from './game_page.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const ADSERVER = join(here, '..', '..', '..', 'tools', 'adserver');
const HINT = 'Canvas/Hint1Panel/Hint1';
// The level's four slots, which a hint fills two of.
const slots = async (page) => {
  const { texts } = await state(page);
  return [13, 14, 15, 16].map((n) => texts[`Canvas/Panel/Button${n}/rast${n}text`]);
};
const EVENTS = ['creativeView', 'start', 'firstQuartile', 'midpoint', 'thirdQuartile', 'complete'];

let folder, server, ads, site, base, browser;

const tracking = EVENTS.map((e) => `<Tracking event="${e}">{{base}}/beacon/${e}</Tracking>`).join('\n');
const INLINE = `<?xml version="1.0" encoding="UTF-8"?>
<VAST version="4.2">
  <Ad id="page-1">
    <InLine>
      <AdSystem>tapsum test server</AdSystem>
      <AdTitle>Counting game</AdTitle>
      <Impression><![CDATA[{{base}}/beacon/impression?cb=[CACHEBUSTING]]]></Impression>
      <Error>{{base}}/beacon/error?code=[ERRORCODE]</Error>
      <Creatives>
        <Creative>
          <Linear>
            <Duration>00:00:02.000</Duration>
            <TrackingEvents>${tracking}</TrackingEvents>
            <MediaFiles>
              <MediaFile delivery="progressive" type="video/webm" width="320" height="240">{{base}}/advert.webm</MediaFile>
            </MediaFiles>
          </Linear>
        </Creative>
      </Creatives>
    </InLine>
  </Ad>
</VAST>
`;

before(async () => {
  folder = mkdtempSync(join(tmpdir(), 'tapsum-vast-page-'));
  execFileSync('ffmpeg', ['-nostdin', '-hide_banner', '-loglevel', 'error', '-y', '-f', 'lavfi', '-i',
                          'testsrc=size=320x240:rate=30', '-t', '3', '-c:v', 'libvpx', '-b:v', '200k',
                          join(folder, 'advert.webm')]);
  writeFileSync(join(folder, 'inline.xml'), INLINE);
  server = spawn('python3', [ADSERVER, folder, '--log', join(folder, 'log.txt'), '--fail', '/broken.xml'],
                 { stdio: ['ignore', 'pipe', 'inherit'] });
  const [first] = await createInterface({ input: server.stdout })[Symbol.asyncIterator]().next()
    .then((line) => [line.value]);
  ads = first;
  writeFileSync(join(folder, 'tags.json'), JSON.stringify({ video: `${ads}/inline.xml`, timeoutSeconds: 2 }));
  writeFileSync(join(folder, 'broken.json'), JSON.stringify({ video: `${ads}/broken.xml`, timeoutSeconds: 2 }));
  site = await serve(SITE);
  base = `http://127.0.0.1:${site.address().port}/`;
  browser = await launch();
});

after(async () => {
  if (browser) await browser.close();
  if (site) site.close();
  if (server) server.kill();
  if (folder) rmSync(folder, { recursive: true, force: true });
});

async function openWithTags(t, tags) {
  const context = await browser.newContext(PHONE);
  t.after(() => context.close());
  return openPage(context, `${base}?adTags=${encodeURIComponent(tags)}`);
}

// The adserver's log of beacons, as paths without their queries.
const beacons = () => readFileSync(join(folder, 'log.txt'), 'utf8').split('\n')
  .filter((line) => line.startsWith('GET /beacon/')).map((line) => line.slice(12).split('?')[0]);

// The first Easy level, with its hint's video answered (or not) by the ad server.
async function toLevel(page, video) {
  await finishTutorial(page);
  await page.waitForFunction((v) => window.tapsum.command('ads').includes(`video=${v}`), video, { timeout: 10000 });
}

describe('adverts from a VAST ad server on the page', () => {
  test('a hint\'s video plays over the level, sends its beacons in order once each, and places the hint',
       async (t) => {
    const { page, errors } = await openWithTags(t, `${ads}/tags.json`);
    await toLevel(page, 'loaded');
    const before = await slots(page);
    await touch(page, HINT);
    assert.notDeepEqual(await slots(page), before, 'the hint placed its numbers');
    await page.waitForFunction(() => {
      const v = document.querySelector('video.advert-media');
      return v && !v.hidden && v.currentTime > 0.2;
    }, null, { timeout: 10000 });
    const t0 = await page.evaluate(() => document.querySelector('video.advert-media').currentTime);
    await page.waitForFunction((t) => document.querySelector('video.advert-media').currentTime > t + 0.2, t0,
                               { timeout: 10000 });
    assert.ok((await state(page)).adverts['advert/screen'], 'the video covers the level');

    await page.waitForFunction(() => window.tapsum.state().adverts['advert/close'], null, { timeout: 10000 });
    // Beacons go out as the game's clock passes each mark; their answers nobody awaits.
    for (let tries = 0; tries < 50 && !beacons().includes('complete'); tries++) {
      await new Promise((ok) => setTimeout(ok, 100));
    }
    assert.deepEqual(beacons(), ['impression', ...EVENTS]);
    const [x, y, w, h] = (await state(page)).adverts['advert/close'];
    await page.touchscreen.tap(x + w / 2, y + h / 2);
    await command(page, 'frames 1');
    assert.equal((await state(page)).adverts['advert/screen'], undefined, 'the video is closed');
    assert.equal(await command(page, 'shown Canvas/Hint1Panel'), 'ok false');
    assert.deepEqual(errors, []);
  });

  test('a failing ad tag is a no fill: the hint only hides its panel', async (t) => {
    const { page, errors } = await openWithTags(t, `${ads}/broken.json`);
    await toLevel(page, 'failed');
    const before = await slots(page);
    await touch(page, HINT);
    await command(page, 'frames 1');
    assert.equal((await state(page)).adverts['advert/screen'], undefined, 'no video shows');
    assert.equal(await command(page, 'shown Canvas/Hint1Panel'), 'ok false');
    assert.deepEqual(await slots(page), before, 'no number is placed');
    // The browser reports the 500 itself; the game adds nothing.
    assert.deepEqual(errors.filter((e) => !e.startsWith('Failed to load resource')), []);
  });

  test('ad tags that are not at an http(s) URL stop the page with one line', async (t) => {
    const context = await browser.newContext(PHONE);
    t.after(() => context.close());
    const page = await context.newPage();
    await page.goto(`${base}?adTags=${encodeURIComponent('file:///etc/tags.json')}`);
    await page.waitForFunction(() => !document.getElementById('message').hidden, null, { timeout: 10000 });
    assert.equal(await page.textContent('#message'), 'adTags "file:///etc/tags.json" is not an http or https URL');
  });
});
