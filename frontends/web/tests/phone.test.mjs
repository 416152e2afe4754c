// The page as a phone app: Back in a level goes to the menu and at the menu
// leaves; every size of screen shows the whole game inside its safe area, a
// low landscape one asks to turn the phone; pick and match vibrate unless muted.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile, readdir } from 'node:fs/promises';
import { join } from 'node:path';
import { command, onScreen, openPage, PHONE, SCENES, servedSite, SITE, skipSplash, state, touch, waitForScene } from './game_page.mjs';

// The built site on a local server, and one browser for this file's tests.
const site = servedSite();

// A fresh phone (its own storage) with `insets` emulated as a notch and a
// home bar would give them, the page open at the menu.
async function openPhone(t, { insets, initScript, ...options } = {}) {
  const context = await site.browser.newContext({ ...PHONE, ...options });
  t.after(() => context.close());
  if (initScript) await context.addInitScript(initScript);
  const opened = await openPage(context, site.base, async (page) => {
    if (insets) await (await context.newCDPSession(page)).send('Emulation.setSafeAreaInsetsOverride', { insets });
  });
  await skipSplash(opened.page);
  return opened;
}

describe('Back', { concurrency: true }, () => {
  // Each step and where it leaves the player.
  const EASY = ['tap', 'Canvas/Easy'];
  const BACK = ['back'];
  const cases = [
    { name: 'from the tutorial, then at the menu', steps: [EASY, BACK, BACK], at: ['Scenes/animasyon', 'Scenes/Menu', 'left'] },
    {
      name: 'after the level Menu control took the player to the menu',
      steps: [EASY, ['tap', 'Canvas/MenuButton'], BACK],
      at: ['Scenes/animasyon', 'Scenes/Menu', 'left'],
    },
    {
      name: 'from a level reached from another level',
      steps: [EASY, ['solve'], ['tap', 'Canvas/ContinuePanel/Continue'], BACK, BACK],
      at: ['Scenes/animasyon', 'Scenes/animasyon', 'Scenes/EasyScene', 'Scenes/Menu', 'left'],
    },
    {
      // Back first closes the advert over the level, or waits its countdown out.
      name: 'over a rewarded video',
      steps: [EASY, ['solve'], ['tap', 'Canvas/ContinuePanel/Continue'], ['wait', 2], ['tap', 'Canvas/Hint1Panel/Hint1'],
        BACK, ['wait', 6], BACK, BACK, BACK],
      at: ['Scenes/animasyon', 'Scenes/animasyon', 'Scenes/EasyScene', 'Scenes/EasyScene', 'video', 'video', 'video',
        'Scenes/EasyScene', 'Scenes/Menu', 'left'],
    },
    { name: 'twice into a level', steps: [EASY, BACK, EASY, BACK, BACK], at: ['Scenes/animasyon', 'Scenes/Menu', 'Scenes/animasyon', 'Scenes/Menu', 'left'] },
  ];
  for (const { name, steps, at } of cases) {
    test(name, async (t) => {
      const { page, errors } = await openPhone(t);
      for (const [i, [step, arg]] of steps.entries()) {
        if (step === 'tap') await touch(page, arg);
        if (step === 'back') await page.goBack();
        if (step === 'wait') await command(page, `wait ${arg}`);
        if (step === 'solve') {
          // The tutorial's two free hints fill it.
          await touch(page, 'Canvas/Hint1Panel/Hint1');
          await touch(page, 'Canvas/Hint2Panel/Hint2');
          await page.waitForFunction(() => window.tapsum.command('shown Canvas/ContinuePanel') === 'ok true');
        }
        const video = async () => (await state(page)).adverts['advert/screen'] !== undefined;
        if (at[i] === 'left') {
          assert.equal(page.url(), 'about:blank', `step ${i + 1} (${step}) leaves the page`);
        } else {
          if (at[i] === 'video') await command(page, 'frames 1');
          assert.equal(await video(), at[i] === 'video', `step ${i + 1} (${step}): a video shows`);
          await waitForScene(page, at[i] === 'video' ? 'Scenes/EasyScene' : at[i]);
          // The level's own history entry is on top exactly while a level shows.
          const own = at[i] === 'Scenes/Menu' ? null : 'level';
          await page.waitForFunction((o) => (history.state?.tapsum ?? null) === o, own);
          assert.equal(page.url(), site.base, `step ${i + 1} (${step}) stays on the page`);
        }
      }
      assert.deepEqual(errors, []);
    });
  }
});

// The logical height of the smallest number buttons of any board.
async function smallestNumberButton() {
  let smallest = Infinity;
  for (const board of (await readdir(join(SCENES, 'Boards'))).filter((f) => /Board\d*\.json$/.test(f))) {
    const { objects } = JSON.parse(await readFile(join(SCENES, 'Boards', board), 'utf8'));
    for (const o of objects) {
      const n = /^Canvas\/Panel\/Button(\d+)$/.exec(o.path);
      if (n && Number(n[1]) <= 12) smallest = Math.min(smallest, o.rect[3]);
    }
  }
  assert.ok(smallest < Infinity, 'the boards have number buttons');
  return smallest;
}

const FINGER = 44;

describe('the whole screen', { concurrency: true }, () => {
  // Phones with a notch and a home bar, a tablet, a phone and tablets held sideways, a desktop.
  const sizes = [
    { width: 360, height: 640 },
    { width: 412, height: 915, deviceScaleFactor: 2.625, insets: { top: 32, bottom: 24, left: 0, right: 0 } },
    { width: 390, height: 844, deviceScaleFactor: 3, insets: { top: 47, bottom: 34, left: 0, right: 0 } },
    { width: 768, height: 1024, insets: { top: 24, bottom: 20, left: 0, right: 0 } },
    { width: 640, height: 360, insets: { top: 0, bottom: 0, left: 30, right: 30 } },
    { width: 960, height: 500 },
    { width: 1024, height: 600 },
    { width: 1024, height: 768 },
    { width: 1280, height: 800, desktop: { isMobile: false, hasTouch: false } },
  ];
  for (const { width, height, insets, deviceScaleFactor = 1, desktop } of sizes) {
    test(`${width}x${height}${insets ? ' with insets' : ''}${desktop ? ', a desktop' : ''}`, async (t) => {
      const { page, errors } = await openPhone(t, { viewport: { width, height }, deviceScaleFactor, insets, ...desktop });
      const safe = insets || { top: 0, bottom: 0, left: 0, right: 0 };
      const turn = page.locator('#turn-note');
      const canvas = await page.locator('canvas#game').boundingBox();
      const scale = canvas.height / 640;
      const tooSmall = width > height && (await smallestNumberButton()) * scale < FINGER;
      assert.equal(await turn.isVisible(), tooSmall, `the turn note shows only when number buttons are under ${FINGER} px`);
      if (tooSmall) {
        assert.equal(await turn.textContent(), 'Turn your phone upright to play');
        assert.deepEqual(await turn.boundingBox(), { x: 0, y: 0, width, height }, 'the note covers the page');
        const [x, y, w, h] = await onScreen(page, (await state(page)).controls['Canvas/Easy']);
        await page.touchscreen.tap(x + w / 2, y + h / 2);
        await command(page, 'frames 2');
        assert.equal((await state(page)).scene, 'Scenes/Menu', 'the game under the note takes no touch');
        return;
      }
      const room = { top: safe.top, left: safe.left, bottom: height - safe.bottom, right: width - safe.right };
      const full = Math.min((room.right - room.left) / 360, (room.bottom - room.top) / 640);
      assert.ok(scale > full - 0.01, `the canvas is as big as the safe area allows (${scale} of ${full})`);

      // The canvas's pixels hold the whole logical canvas: no edge row is drawn past them.
      const drawn = await page.evaluate(() => {
        const c = document.getElementById('game');
        const m = c.getContext('2d').getTransform();
        return { right: 360 * m.a, bottom: 640 * m.d, width: c.width, height: c.height };
      });
      assert.ok(drawn.right <= drawn.width + 0.01 && drawn.bottom <= drawn.height + 0.01, JSON.stringify(drawn));

      // Every control and advert of the menu and of a level lies in the safe area.
      for (const scene of ['Scenes/Menu', 'Scenes/animasyon']) {
        if (scene !== 'Scenes/Menu') {
          await (desktop ? command(page, 'tap Canvas/Easy') : touch(page, 'Canvas/Easy'));
          await waitForScene(page, scene);
          await command(page, 'wait 2');
        }
        const { controls, adverts } = await state(page);
        assert.ok(adverts['advert/banner'], `${scene} has its banner`);
        for (const [path, r] of Object.entries({ ...controls, ...adverts })) {
          const [x, y, w, h] = await onScreen(page, r);
          const inside = x >= room.left - 0.5 && y >= room.top - 0.5 && x + w <= room.right + 0.5 && y + h <= room.bottom + 0.5;
          assert.ok(inside, `${scene} ${path} at ${[x, y, w, h]} lies inside ${JSON.stringify(room)}`);
          if (/^Canvas\/Panel\/Button([1-9]|1[0-2])$/.test(path)) assert.ok(h >= FINGER, `${path} is ${h} px tall`);
        }
      }
      // The bands beside the canvas, insets included, take the scene's background.
      const shot = await page.screenshot();
      const probe = canvas.y > 2 ? [width / 2, 1] : [1, height / 2];
      const inCanvas = [canvas.x + 2, canvas.y + 2];
      const [band, scenery] = await page.evaluate(async ({ png, points }) => {
        const img = new Image();
        img.src = 'data:image/png;base64,' + png;
        await img.decode();
        const c = document.createElement('canvas');
        [c.width, c.height] = [img.width, img.height];
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0);
        return points.map(([x, y]) => Array.from(g.getImageData(Math.round(x), Math.round(y), 1, 1).data.slice(0, 3)));
      }, { png: shot.toString('base64'), points: [probe, inCanvas] });
      if (canvas.y > 2 || canvas.x > 2) assert.deepEqual(band, scenery, 'the band has the scene background');
      assert.deepEqual(errors, []);
    });
  }
});

describe('vibration', () => {
  test('pick and match vibrate where the page plays them, other clips and a muted game do not', async (t) => {
    const { page, errors } = await openPhone(t, {
      initScript: () => {
        window.buzzes = [];
        Object.defineProperty(navigator, 'vibrate', { value: (p) => window.buzzes.push(p) > 0 });
      },
    });
    const buzzes = () => page.evaluate(() => window.buzzes);
    // The game hands the page its clips by name: the menu's tap plays the click, with no buzz.
    await page.evaluate(() => {
      const play = window.tapsumPage.playClip;
      window.clips = [];
      window.tapsumPage.playClip = (clip) => play(window.clips.push(clip) && clip);
    });
    await touch(page, 'Canvas/Easy');
    await waitForScene(page, 'Scenes/animasyon');
    assert.deepEqual(await page.evaluate(() => window.clips), ['click']);
    assert.deepEqual(await buzzes(), []);
    await page.keyboard.press('Escape');
    await waitForScene(page, 'Scenes/Menu');
    // The clips the game hands the page by name, as its audio plays them.
    const cases = [
      { clip: 'pick', buzz: [15] },
      { clip: 'match', buzz: [[30, 60, 40]] },
      { clip: 'click', buzz: [] },
      { mute: true, clip: 'pick', buzz: [] },
      { mute: true, clip: 'match', buzz: [] },
    ];
    for (const { clip, mute, buzz } of cases) {
      if (mute && !(await page.evaluate(() => window.tapsum.audioPaused()))) {
        await touch(page, 'Canvas/Mute');
        await page.waitForFunction(() => window.tapsum.audioPaused());
      }
      await page.evaluate(() => { window.buzzes = []; });
      await page.evaluate((c) => window.tapsumPage.playClip(c), clip);
      assert.deepEqual(await buzzes(), buzz, `${clip}${mute ? ' muted' : ''}`);
    }
    assert.deepEqual(errors, []);
  });
});
