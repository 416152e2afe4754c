// The page's adverts from an ad server that speaks VAST, through the same
// client the desktop has: tools/adserver serves an InLine with a short WebM
// made here, the page takes its ad tags from ?adTags=, a hint's video plays
// in a <video> over the level with its beacons in order and once each, and
// the hint's numbers are placed; a failing tag is a no fill; the browser's
// XML parser refuses what pugixml refuses natively; a creative the page
// cannot play is reported to the ad server; ad tags the page cannot take
// stop it with one line.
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
import { PHONE, SITE, command, finishTutorial, openPage, seeded, state, touch } from './game_page.mjs';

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

// An InLine whose beacons are under /beacon/NAME/, with a 2 s video.
const inline = (name, creative) => `<?xml version="1.0" encoding="UTF-8"?>
<VAST version="4.2">
  <Ad id="${name}">
    <InLine>
      <AdSystem>tapsum test server</AdSystem>
      <AdTitle>Counting game</AdTitle>
      <Impression><![CDATA[{{base}}/beacon/${name}/impression?cb=[CACHEBUSTING]]]></Impression>
      <Error>{{base}}/beacon/${name}/error?code=[ERRORCODE]</Error>
      <Creatives>
        <Creative>
          <Linear>
            <Duration>00:00:02.000</Duration>
            <TrackingEvents>
              ${EVENTS.map((e) => `<Tracking event="${e}">{{base}}/beacon/${name}/${e}</Tracking>`).join('\n')}
            </TrackingEvents>
            <MediaFiles>
              <MediaFile delivery="progressive" type="video/webm" width="320" height="240">{{base}}/${creative}</MediaFile>
            </MediaFiles>
          </Linear>
        </Creative>
      </Creatives>
    </InLine>
  </Ad>
</VAST>
`;

// Responses the page's XML parser must refuse (VAST error 100), each behind
// a wrapper whose Error URL hears the code, and an InLine whose creative no
// browser can show (405, told by the page's <video>).
const deep = '<X>'.repeat(40) + '</X>'.repeat(40);
const REFUSED = {
  malformed: '<VAST version="4.2"><Ad><InLine></Ad></VAST>',
  doctype: '<!DOCTYPE VAST [<!ENTITY big "big">]><VAST version="4.2"><Ad><InLine>&big;</InLine></Ad></VAST>',
  deep: `<VAST version="4.2"><Ad><InLine>${deep}</InLine></Ad></VAST>`,
};
const wrapper = (name) => `<VAST version="4.2"><Ad><Wrapper><AdSystem>tapsum test server</AdSystem>
<VASTAdTagURI>{{base}}/${name}.xml</VASTAdTagURI>
<Error>{{base}}/beacon/wrapper-error?code=[ERRORCODE]&amp;of=${name}</Error></Wrapper></Ad></VAST>`;

before(async () => {
  folder = mkdtempSync(join(tmpdir(), 'tapsum-vast-page-'));
  execFileSync('ffmpeg', ['-nostdin', '-hide_banner', '-loglevel', 'error', '-y', '-f', 'lavfi', '-i',
                          'testsrc=size=320x240:rate=30', '-t', '3', '-c:v', 'libvpx', '-b:v', '200k',
                          join(folder, 'advert.webm')]);
  writeFileSync(join(folder, 'inline.xml'), inline('play', 'advert.webm'));
  writeFileSync(join(folder, 'unplayable.xml'), inline('unplayable', 'broken.webm'));
  writeFileSync(join(folder, 'broken.webm'), 'no video here');
  for (const [name, text] of Object.entries(REFUSED)) {
    writeFileSync(join(folder, `${name}.xml`), text);
    writeFileSync(join(folder, `wrapper-${name}.xml`), wrapper(name));
  }
  server = spawn('python3', [ADSERVER, folder, '--log', join(folder, 'log.txt'), '--fail', '/broken.xml'],
                 { stdio: ['ignore', 'pipe', 'inherit'] });
  const [first] = await createInterface({ input: server.stdout })[Symbol.asyncIterator]().next()
    .then((line) => [line.value]);
  ads = first;
  writeFileSync(join(folder, 'tags.json'), JSON.stringify({ video: `${ads}/inline.xml` }));
  const tags = (name, tag) => writeFileSync(join(folder, `${name}.json`), JSON.stringify({ video: `${ads}/${tag}` }));
  tags('broken', 'broken.xml');
  writeFileSync(join(folder, 'ftp.json'), JSON.stringify({ video: 'ftp://ads.test/tag.xml' }));
  tags('unplayable', 'unplayable.xml');
  for (const name of Object.keys(REFUSED)) tags(name, `wrapper-${name}.xml`);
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
  return openPage(context, seeded(`${base}?adTags=${encodeURIComponent(tags)}`));
}

// The adserver's log of requests, and its beacons as paths without their queries.
const requests = () => readFileSync(join(folder, 'log.txt'), 'utf8').split('\n');
const beacons = (name) => requests().filter((line) => line.startsWith(`GET /beacon/${name}/`))
  .map((line) => line.slice(`GET /beacon/${name}/`.length).split('?')[0]);
const logged = async (line) => {
  for (let tries = 0; tries < 50 && !requests().includes(line); tries++) await new Promise((ok) => setTimeout(ok, 100));
  return requests().includes(line);
};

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
    assert.ok(await logged('GET /beacon/play/complete'), requests().join('\n'));
    assert.deepEqual(beacons('play'), ['impression', ...EVENTS]);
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

  for (const name of Object.keys(REFUSED)) {
    test(`a ${name} response is refused by the page's XML parser with VAST error 100`, async (t) => {
      const { page } = await openWithTags(t, `${ads}/${name}.json`);
      await toLevel(page, 'failed');
      assert.ok(await logged(`GET /beacon/wrapper-error?code=100&of=${name}`), requests().join('\n'));
    });
  }

  test('a creative the page cannot play tells the ad server VAST error 405', async (t) => {
    const { page } = await openWithTags(t, `${ads}/unplayable.json`);
    await toLevel(page, 'loaded');
    await touch(page, HINT);
    assert.ok(await logged('GET /beacon/unplayable/error?code=405'), requests().join('\n'));
  });

  // Each a run's ad tags the page cannot take, and the one line it stops with.
  const unusable = () => [
    ['file:///etc/tags.json', '?adTags "file:///etc/tags.json" is not an http or https URL'],
    [`${ads}/missing.json`, `${ads}/missing.json: cannot fetch the ad tags file (HTTP status 404)`],
    [`${ads}/ftp.json`, `${ads}/ftp.json: setting "video" "ftp://ads.test/tag.xml" is not an http or https URL`],
  ];
  test('a run\'s ad tags it cannot take stop the page with one line naming them', async (t) => {
    for (const [tags, message] of unusable()) {
      const context = await browser.newContext(PHONE);
      t.after(() => context.close());
      const page = await context.newPage();
      await page.goto(`${base}?adTags=${encodeURIComponent(tags)}`);
      await page.waitForFunction(() => !document.getElementById('message').hidden, null, { timeout: 10000 });
      assert.equal(await page.textContent('#message'), message);
    }
  });
});
