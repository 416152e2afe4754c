// The page in Debian's chromium at a phone's 360x640 with touch: it loads
// clean, plays through touch, mouse and keys, keeps its records across a
// reload and between two tabs, and draws what the level holds.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { drawIcons } from '../make_icons.mjs';
import {
  PHONE, SITE, candidate, command, finishTutorial, seeded, servedSite, skipSplash, solve, state, touch, waitForScene,
} from './game_page.mjs';

const candidateText = (n) => `${candidate(n)}/rast${n}text`;

// The built site on a local server, and one browser for this file's tests.
const site = servedSite();

// A fresh phone (empty storage) with the page open and its first frame drawn.
// Console errors and page errors of the whole visit are collected.
async function openPhone(t, { initScript, ...options } = PHONE) {
  const context = await site.browser.newContext(options);
  if (initScript) await context.addInitScript(initScript);
  t.after(() => context.close());
  return { context, ...(await openTab(context)) };
}

// Another tab of the page on the same phone: it shares the storage.
async function openTab(context) {
  const page = await context.newPage();
  const errors = [];
  const warnings = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
    if (m.type() === 'warning') warnings.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(seeded(site.base));
  await page.evaluate(() => window.tapsum.ready);
  return { page, errors, warnings };
}


// Installs decodePng(base64) in the page: a canvas context holding the
// picture, for the tests that look at pixels.
async function withDecoder(page) {
  await page.evaluate(() => {
    window.decodePng = async (png) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + png;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g;
    };
  });
}

// The RGBA bytes of each rectangle [x, y, w, h] of a PNG.
async function pixels(page, png, rects) {
  await withDecoder(page);
  return page.evaluate(
    async ({ png, rects }) => {
      const g = await window.decodePng(png);
      return rects.map((r) => Array.from(g.getImageData(...r.map(Math.round)).data));
    },
    { png: png.toString('base64'), rects },
  );
}

// The colour of the page's screenshot at each point.
async function colours(page, points) {
  const parts = await pixels(page, await page.screenshot(), points.map(([x, y]) => [x, y, 1, 1]));
  return parts.map((d) => d.slice(0, 3));
}

const near = (rgb, want) => rgb.every((v, i) => Math.abs(v - want[i]) <= 8);

// Every visit has its own browser context (own storage), so they run side by side.
describe('the page on a phone', { concurrency: true }, () => {
  test('loads with no console error and paints the menu first, its scores already in', async (t) => {
    // The texts of the first picture the game hands the page to paint.
    const initScript = () => {
      let hooks;
      Object.defineProperty(window, 'tapsumPage', {
        get: () => hooks,
        set: (made) => {
          const paint = made.paint;
          made.paint = (ops, text) => {
            if (window.firstPainted === undefined) window.firstPainted = new TextDecoder().decode(text);
            paint(ops, text);
          };
          hooks = made;
        },
      });
    };
    const { page, errors } = await openPhone(t, { ...PHONE, initScript });
    await waitForScene(page, 'Scenes/Menu');
    const { texts } = await state(page);
    assert.equal(texts['Canvas/Easy'], 'Easy');
    const first = await page.evaluate(() => window.firstPainted);
    assert.ok(first.includes('Easy') && first.includes('\u2605 0'), `the first picture's texts: ${first}`);
    const box = await page.locator('canvas#game').boundingBox();
    assert.deepEqual(box, { x: 0, y: 0, width: 360, height: 640 }, 'the canvas fills the phone screen');
    assert.deepEqual(errors, []);
  });

  test('a tap on Easy opens the tutorial, and a solved level shows the continue panel', async (t) => {
    const { page, errors } = await openPhone(t);
    await skipSplash(page);
    await touch(page, 'Canvas/Easy');
    await waitForScene(page, 'Scenes/animasyon');
    assert.equal(await command(page, 'shown Canvas/ContinuePanel'), 'ok false');
    await solve(page);
    await touch(page, 'Canvas/ContinuePanel/Continue');
    await waitForScene(page, 'Scenes/EasyScene');
    assert.deepEqual(errors, []);
  });

  test("a command that opens a scene answers as the console does, whatever texts the page asks for on the way",
    async (t) => {
      const { page, errors } = await openPhone(t);
      await skipSplash(page);
      assert.equal(await command(page, 'tap Canvas/Easy'), 'ok');
      assert.equal(await command(page, 'scene'), 'ok Scenes/animasyon');
      assert.deepEqual(errors, []);
    });

  test('?seed=N draws the same numbers on every visit, and a seed or an ad latency that is no number stops the page naming it',
    async (t) => {
      const { page, errors } = await openPhone(t);
      const drawn = async () => {
        await skipSplash(page);
        await command(page, 'tap Canvas/Easy');
        await command(page, 'frames 1');
        const { texts } = await state(page);
        return Array.from({ length: 12 }, (_, i) => texts[candidateText(i + 1)]);
      };
      const first = await drawn();
      await page.reload();
      await page.evaluate(() => window.tapsum.ready);
      assert.deepEqual(await drawn(), first);
      assert.deepEqual(errors, []);

      for (const [query, message] of [
        ['?seed=soon', '?seed "soon" is not a whole number from 0 to 18446744073709551615'],
        ['?adLatency=-1', '?adLatency "-1" is not a number of seconds from 0 to 3600'],
        ['?seed=1&adLatency=1s', '?adLatency "1s" is not a number of seconds from 0 to 3600'],
      ]) {
        await page.goto(`${site.base}${query}`);
        await page.waitForFunction(() => !document.getElementById('message').hidden, null, { timeout: 10000 });
        assert.equal(await page.textContent('#message'), message);
      }
    });

  test('a reload keeps the score', async (t) => {
    const { page, errors } = await openPhone(t);
    await finishTutorial(page);
    await solve(page);
    await touch(page, 'Canvas/ContinuePanel/Continue');
    await waitForScene(page, 'Scenes/EasyScene1');
    assert.equal(await command(page, 'pref skor'), 'ok 1');

    await page.reload();
    await page.evaluate(() => window.tapsum.ready);
    assert.equal(await command(page, 'pref skor'), 'ok 1');
    await skipSplash(page);
    assert.equal((await state(page)).texts['Canvas/Easy/Score'], '★ 1', 'the menu shows the kept score by its tier');
    await touch(page, 'Canvas/Easy');
    await waitForScene(page, 'Scenes/EasyScene');
    await command(page, 'frames 1');
    assert.equal((await state(page)).texts['Canvas/Score'], '1', 'the level shows the kept score');
    assert.deepEqual(errors, []);
  });

  test('a hint touched while its video loads waits: nothing filled, nothing hidden, and it plays once loaded', async (t) => {
    const { page, errors } = await openPhone(t);
    // The video answers 10 s of game time after the level asks, so a slow
    // run's touches still find it loading.
    await page.goto(`${seeded(site.base)}&adLatency=10`);
    await page.evaluate(() => window.tapsum.ready);
    await finishTutorial(page);
    assert.equal(await command(page, 'ads'), 'ok banner=loading video=loading interstitials=1');
    const before = (await state(page)).texts;
    await touch(page, 'Canvas/Hint1Panel/Hint1');
    await command(page, 'frames 1');
    assert.deepEqual((await state(page)).texts, before, 'the waiting hint fills nothing');
    assert.equal(await command(page, 'shown Canvas/Hint1Panel'), 'ok true', 'and hides nothing');
    assert.equal((await state(page)).adverts['advert/screen'], undefined, 'no video yet');

    await command(page, 'wait 10.2');
    await touch(page, 'Canvas/Hint1Panel/Hint1');
    await command(page, 'frames 1');
    assert.ok((await state(page)).adverts['advert/screen'], 'loaded, the same touch plays the video');
    assert.deepEqual(errors, []);
  });

  test('the page speaks Turkish when the browser does, and the menu switch and a reload keep the choice', async (t) => {
    const { page, errors } = await openPhone(t, { ...PHONE, locale: 'tr-TR' });
    await skipSplash(page);
    let { texts } = await state(page);
    assert.equal(texts['Canvas/Easy'], 'Kolay');
    assert.equal(texts['Canvas/Tagline'], 'Sayıları hedefte buluştur');
    // The screen reader's layer names the controls in Turkish too.
    await page.locator('button[data-path="Canvas/Easy"]').waitFor({ state: 'attached' });
    assert.equal(await page.locator('button[data-path="Canvas/Easy"]').textContent(), 'Kolay');
    await touch(page, 'Canvas/Easy');
    await waitForScene(page, 'Scenes/animasyon');
    assert.equal((await state(page)).texts['Canvas/Title'], 'Eğitim');
    // Held sideways, the page's own note speaks Turkish too.
    await page.setViewportSize({ width: 640, height: 300 });
    await page.locator('#turn-note').waitFor({ state: 'visible' });
    assert.equal(await page.locator('#turn-note').textContent(), 'Oynamak için telefonunu dik tut');
    await page.setViewportSize({ width: 360, height: 640 });
    // Turned back, the phone's view stays zoomed out until the page loads
    // again, and a touch would land off the control it aims at.
    await page.reload();
    await page.evaluate(() => window.tapsum.ready);
    await skipSplash(page);

    await touch(page, 'Canvas/English');
    ({ texts } = await state(page));
    assert.equal(texts['Canvas/Easy'], 'Easy', 'the switch changes the menu at once');
    assert.equal(await command(page, 'pref tapsum.language'), 'ok en');
    await page.reload();
    await page.evaluate(() => window.tapsum.ready);
    await skipSplash(page);
    assert.equal((await state(page)).texts['Canvas/Easy'], 'Easy', 'the choice wins over the browser after a reload');

    await touch(page, 'Canvas/Turkish');
    await touch(page, 'Canvas/Quit');
    await page.locator('#message').waitFor({ state: 'visible' });
    assert.equal(await page.locator('#message').textContent(), 'Oynadığın için teşekkürler. Yeniden oynamak için dokun.');
    assert.deepEqual(errors, []);
  });

  test('the house ads show in the page: a banner, and a rewarded video over the level until closed', async (t) => {
    const { page, errors } = await openPhone(t);
    await finishTutorial(page);
    await command(page, 'wait 2');
    const banner = (await state(page)).adverts['advert/banner'];
    assert.ok(banner, 'a banner is drawn once the network answers');
    const PAPER = [255, 251, 235];
    const [face] = await colours(page, [[banner[0] + banner[2] / 2, banner[1] + 5]]);
    assert.ok(near(face, PAPER), `the banner's face is painted (${face})`);

    // A hint costs a rewarded video: it covers the level and keeps taps off it.
    await touch(page, 'Canvas/Hint1Panel/Hint1');
    await command(page, 'frames 1');
    assert.ok((await state(page)).adverts['advert/screen'], 'the video covers the level');
    const before = (await state(page)).texts;
    const r = (await state(page)).controls[candidate(2)];
    if (r) await page.touchscreen.tap(r[0] + r[2] / 2, r[1] + r[3] / 2);
    assert.deepEqual((await state(page)).texts, before, 'a touch on the video reaches nothing');
    assert.equal((await state(page)).adverts['advert/close'], undefined, 'no close control during the countdown');

    await command(page, 'wait 6');
    const close = (await state(page)).adverts['advert/close'];
    assert.ok(close, 'the close control shows after the countdown');
    await page.touchscreen.tap(close[0] + close[2] / 2, close[1] + close[3] / 2);
    await command(page, 'frames 1');
    assert.equal((await state(page)).adverts['advert/screen'], undefined, 'the video is closed');
    assert.equal((await state(page)).scene, 'Scenes/EasyScene');
    assert.deepEqual(errors, []);
  });

  test('an idle page sleeps, and input and the game clock wake it: the banner comes on time unasked', async (t) => {
    const { page, errors } = await openPhone(t);
    // The banner answers 4 s of game time after the level asks: a slow run
    // still looks before it comes.
    await page.goto(`${seeded(site.base)}&adLatency=4`);
    await page.evaluate(() => window.tapsum.ready);
    const asleep = () => page.waitForFunction(() => window.tapsum.sleeping(), null, { timeout: 10000 });
    await skipSplash(page);
    await asleep();
    await touch(page, 'Canvas/Easy');
    await waitForScene(page, 'Scenes/animasyon');
    await solve(page);
    await touch(page, 'Canvas/ContinuePanel/Continue');
    await waitForScene(page, 'Scenes/EasyScene');
    assert.equal((await state(page)).adverts['advert/banner'], undefined, 'the network has not answered yet');
    // No command steps the game here: the page's own frames and timer do.
    await page.waitForFunction(() => window.tapsum.state().adverts['advert/banner'], null, { timeout: 10000 });
    await asleep();
    assert.deepEqual(errors, []);
  });

  test('a screenshot of a level has the candidate numbers drawn', async (t) => {
    const { page, errors } = await openPhone(t);
    await skipSplash(page);
    await touch(page, 'Canvas/Easy');
    await waitForScene(page, 'Scenes/animasyon');
    await command(page, 'frames 1');
    const { texts, controls } = await state(page);
    const shot = await page.screenshot();

    // Counts, inside each candidate, the pixels far from the button's own
    // colour: the drawn digits. An empty stretch of background has none.
    const boxes = [];
    for (let n = 1; n <= 12; n++) {
      assert.match(texts[candidateText(n)], /^-?\d+$/, `candidate ${n} holds a number`);
      const [x, y, w, h] = controls[candidate(n)];
      boxes.push([x + w * 0.2, y + h * 0.2, w * 0.6, h * 0.6]);
    }
    // The blank stretch is top right: the banner may arrive at the bottom before the shot.
    const parts = await pixels(page, shot, [...boxes, [300, 4, 50, 40]]);
    const ink = parts.map((d) => {
      const [r0, g0, b0] = d;  // the corner: the button's fill
      let count = 0;
      for (let i = 0; i < d.length; i += 4) {
        if (Math.abs(d[i] - r0) + Math.abs(d[i + 1] - g0) + Math.abs(d[i + 2] - b0) > 120) count++;
      }
      return count;
    });
    const blank = ink.pop();
    assert.equal(blank, 0, 'the empty corner has no ink');
    ink.forEach((count, i) => assert.ok(count > 20, `candidate ${i + 1} (${texts[candidateText(i + 1)]}) is drawn`));
    assert.deepEqual(errors, []);
  });

  test('keys play as on the desktop: Tab moves the focus, Enter uses it, Escape goes to the menu', async (t) => {
    const { page, errors } = await openPhone(t);
    await skipSplash(page);
    await page.keyboard.press('Tab');
    const first = (await state(page)).focused;
    assert.ok(first, 'Tab focuses a control');
    await page.keyboard.press('ArrowDown');
    assert.notEqual((await state(page)).focused, first, 'an arrow moves the focus');
    // Focus Easy by walking the ring, then use it with Enter.
    for (let i = 0; i < 10 && (await state(page)).focused !== 'Canvas/Easy'; i++) await page.keyboard.press('Tab');
    assert.equal((await state(page)).focused, 'Canvas/Easy');
    await page.keyboard.press('Enter');
    await waitForScene(page, 'Scenes/animasyon');
    await page.keyboard.press('Escape');
    await waitForScene(page, 'Scenes/Menu');
    assert.deepEqual(errors, []);
  });

  test('H jumps to the hint, and Enter on a number fills its slot and moves on to the next column', async (t) => {
    const { page, errors } = await openPhone(t);
    await finishTutorial(page);
    await page.keyboard.press('h');
    assert.equal((await state(page)).focused, 'Canvas/Hint1Panel/Hint1');
    // The candidates are dealt among their column's places: the top one of
    // column A (candidates 1-3), then of column B (4-6).
    const { controls } = await state(page);
    const topOf = (first) =>
      [first, first + 1, first + 2].reduce((a, b) => (controls[candidate(b)][1] < controls[candidate(a)][1] ? b : a));
    const top = topOf(1);
    await page.keyboard.press('Tab');
    for (let i = 0; i < 40 && (await state(page)).focused !== candidate(top); i++) await page.keyboard.press('Tab');
    assert.equal((await state(page)).focused, candidate(top));
    await page.keyboard.press('Enter');
    assert.equal((await state(page)).focused, candidate(topOf(4)), 'the next column, same row');
    assert.equal(await command(page, 'text Canvas/Panel/Button13/rast13text'), `ok ${(await state(page)).texts[candidateText(top)]}`);
    assert.deepEqual(errors, []);
  });

  test('a tap clicks in Web Audio, and mute silences it, also after a reload', async (t) => {
    const { page, errors } = await openPhone(t);
    const sounded = () => page.evaluate(() => window.tapsum.sounded());
    await skipSplash(page);
    assert.equal(await page.evaluate(() => window.tapsum.audioPaused()), false);
    await touch(page, 'Canvas/Easy');
    await waitForScene(page, 'Scenes/animasyon');
    assert.equal(await sounded(), 1, 'the first tap on Easy is heard');
    await page.keyboard.press('Escape');
    await waitForScene(page, 'Scenes/Menu');

    await touch(page, 'Canvas/Mute');
    await page.waitForFunction(() => window.tapsum.audioPaused());
    const heard = await sounded();
    await touch(page, 'Canvas/Easy');
    await waitForScene(page, 'Scenes/animasyon');
    assert.equal(await sounded(), heard, 'muted: the tap on Easy is silent');

    await page.reload();
    await page.evaluate(() => window.tapsum.ready);
    await skipSplash(page);
    assert.equal(await page.evaluate(() => window.tapsum.audioPaused()), true, 'still silent after a reload');
    await touch(page, 'Canvas/Easy');
    await waitForScene(page, 'Scenes/animasyon');
    assert.equal(await sounded(), 0, 'the reloaded page stays silent');
    assert.deepEqual(errors, []);
  });

  test('each pick and the match sound in Web Audio', async (t) => {
    const { page, errors } = await openPhone(t);
    await skipSplash(page);
    await touch(page, 'Canvas/Easy');
    await waitForScene(page, 'Scenes/animasyon');
    await solve(page);
    const heard = await page.evaluate(() => window.tapsum.soundedByName());
    assert.equal(heard.click, 1, 'the tap on Easy');
    assert.equal(heard.pick, 4, 'one sound a pick');
    // Once: the seeded board's open slots never cancel out before the last pick.
    assert.equal(heard.match, 1, 'the match sounds once');
    assert.deepEqual(errors, []);
  });

  test('Quit stops the game and offers to start again', async (t) => {
    const { page, errors } = await openPhone(t);
    await skipSplash(page);
    await touch(page, 'Canvas/Quit');
    await page.locator('#message').waitFor({ state: 'visible' });
    assert.equal(await page.locator('#message').textContent(), 'Thanks for playing. Tap to play again.');
    // The tap reloads the page: wait for the new one before asking it.
    await Promise.all([page.waitForEvent('load'), page.locator('#message').tap()]);
    await page.evaluate(() => window.tapsum.ready);
    await skipSplash(page);
    assert.equal(await page.locator('#message').isHidden(), true, 'the new game shows no message');
    assert.deepEqual(errors, []);
  });

  test('two tabs share the records: a mute in one and a score in the other both survive a reload of each',
    async (t) => {
      const { context, page: muting, errors } = await openPhone(t);
      const { page: playing, errors: playingErrors } = await openTab(context);
      await skipSplash(muting);
      await touch(muting, 'Canvas/Mute');
      await muting.waitForFunction(() => window.tapsum.audioPaused());
      // The other tab hears of the save and takes the record it has not changed.
      await playing.waitForFunction(() => window.tapsum.command('pref MUTED') === 'ok 1', null, { timeout: 10000 });

      await finishTutorial(playing);
      await solve(playing);
      await touch(playing, 'Canvas/ContinuePanel/Continue');
      await waitForScene(playing, 'Scenes/EasyScene1');
      assert.equal(await command(playing, 'pref skor'), 'ok 1');
      // The muting tab saves again after the score: it must not drop it.
      await touch(muting, 'Canvas/Unmute');
      await muting.waitForFunction(() => !window.tapsum.audioPaused());
      await touch(muting, 'Canvas/Mute');
      await muting.waitForFunction(() => window.tapsum.audioPaused());

      for (const tab of [muting, playing]) {
        await tab.reload();
        await tab.evaluate(() => window.tapsum.ready);
        assert.equal(await command(tab, 'pref MUTED'), 'ok 1');
        assert.equal(await command(tab, 'pref skor'), 'ok 1');
      }
      assert.deepEqual([...errors, ...playingErrors], []);
    });

  test('corrupt stored records are kept aside and the game starts from defaults', async (t) => {
    const { page, errors, warnings } = await openPhone(t);
    await page.evaluate(() => localStorage.setItem('tapsum.prefs', '{"skor": 4, "hangi'));
    await page.reload();
    await page.evaluate(() => window.tapsum.ready);
    const kept = await page.evaluate(() =>
      Object.keys(localStorage).filter((k) => k.startsWith('tapsum.prefs.bad-')).map((k) => localStorage.getItem(k)));
    assert.deepEqual(kept, ['{"skor": 4, "hangi']);
    assert.equal(await command(page, 'pref skor'), 'ok absent');
    assert.ok(warnings.some((w) => w.includes('not valid JSON')), warnings.join('\n'));
    assert.deepEqual(errors, []);
  });
  test('full or switched-off storage: the game plays on, with one warning and the records in memory', async (t) => {
    const { page, errors, warnings } = await openPhone(t, {
      ...PHONE,
      // As a phone's private mode or a full quota answers every write.
      initScript: () => {
        Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); };
      },
    });
    await finishTutorial(page);
    await solve(page);
    await touch(page, 'Canvas/ContinuePanel/Continue');
    await waitForScene(page, 'Scenes/EasyScene1');
    assert.equal(await command(page, 'pref skor'), 'ok 1', 'the score is kept in memory');
    const said = warnings.filter((w) => w.includes('could not save preferences'));
    assert.equal(said.length, 1, warnings.join('\n'));
    assert.match(said[0], /QuotaExceededError/);
    assert.deepEqual(errors, []);
  });
});

describe('the page on a desktop', () => {
  test('letterboxes the portrait canvas and takes mouse clicks', async (t) => {
    const { page, errors } = await openPhone(t, { viewport: { width: 1280, height: 800 } });
    const box = await page.locator('canvas#game').boundingBox();
    assert.deepEqual(box, { x: 415, y: 0, width: 450, height: 800 });
    await skipSplash(page);
    const r = (await state(page)).controls['Canvas/Easy'];
    const k = 800 / 640;
    await page.mouse.click(415 + (r[0] + r[2] / 2) * k, (r[1] + r[3] / 2) * k);
    await waitForScene(page, 'Scenes/animasyon');
    assert.deepEqual(errors, []);
  });
});

describe('installing', () => {
  test('the manifest starts full screen and its icons are the ones the game draws now', async (t) => {
    const manifest = await (await fetch(site.base + 'manifest.webmanifest')).json();
    assert.equal(manifest.display, 'fullscreen');
    assert.equal(manifest.orientation, 'portrait');
    const drawn = await drawIcons(SITE);
    const page = await site.browser.newPage();
    t.after(() => page.close());
    await page.goto(site.base + 'icon.html?size=1');
    await withDecoder(page);
    for (const icon of manifest.icons) {
      const now = drawn.find((d) => d.file === icon.src);
      assert.ok(now, `${icon.src} is drawn by the icon maker`);
      const shipped = Buffer.from(await (await fetch(site.base + icon.src)).arrayBuffer());
      // Decoded and compared pixel by pixel, so a different PNG encoder
      // with the same picture still passes.
      const diff = await page.evaluate(
        async ({ a, b }) => {
          const [p, q] = [await window.decodePng(a), await window.decodePng(b)];
          const [w, h] = [p.canvas.width, p.canvas.height];
          if (w !== q.canvas.width || h !== q.canvas.height) return { size: [w, h, q.canvas.width, q.canvas.height] };
          const [dp, dq] = [p.getImageData(0, 0, w, h).data, q.getImageData(0, 0, w, h).data];
          let sum = 0;
          for (let i = 0; i < dp.length; i++) sum += Math.abs(dp[i] - dq[i]);
          return { mean: sum / dp.length, w };
        },
        { a: shipped.toString('base64'), b: now.png.toString('base64') },
      );
      assert.equal(diff.w, Number(icon.sizes.split('x')[0]), `${icon.src} is ${icon.sizes}`);
      assert.ok(diff.mean < 2, `${icon.src} differs from what the game draws now (${JSON.stringify(diff)}); ` +
        'run node frontends/web/make_icons.mjs build/web/site frontends/web/site');
    }
  });
});
