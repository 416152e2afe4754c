// The page as an installed app: one visit makes it start offline, and a new
// deploy behind a plain static server reaches a page whole, never mixed with
// the old one, at a reload the player accepts.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { appendFile, cp, mkdtemp, readFile, readdir, rename, rm, utimes, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch } from '../chromium.mjs';
import { writeGzipped } from '../compress.mjs';
import { writePrecache } from '../precache.mjs';
import { serve } from '../serve.mjs';
import { servePlain } from './plain_server.mjs';
import { PHONE, SITE, gameReady, openPage, skipSplash, touch, waitForScene, workerActive } from './game_page.mjs';

let browser;
let scratch;
before(async () => {
  browser = await launch();
  scratch = await mkdtemp(join(tmpdir(), 'tapsum-deploy-'));
});
after(async () => {
  if (browser) await browser.close();
  if (scratch) await rm(scratch, { recursive: true, force: true });
});

async function listening(t, server) {
  t.after(() => server.close());
  return `http://127.0.0.1:${server.address().port}/`;
}

async function phone(t) {
  const context = await browser.newContext(PHONE);
  t.after(() => context.close());
  return context;
}

// A wasm custom section named `name` holding `text`.
function customSection(name, text) {
  const leb = (n) => {
    const out = [];
    do {
      out.push((n & 0x7f) | (n >= 0x80 ? 0x80 : 0));
      n >>>= 7;
    } while (n);
    return out;
  };
  const payload = [...leb(name.length), ...Buffer.from(name), ...Buffer.from(text)];
  return Buffer.from([0, ...leb(payload.length), ...payload]);
}

// A copy of the built site where every file the page runs says `letter`
// (its pages, which carry their scripts, and its WebAssembly, plain and
// gzipped), with the worker's file list made again for it, its files dated
// `daysOld` days back (a plain server's HTTP cache heuristics then keep
// them for days).
async function deployCopy(letter, daysOld) {
  const dir = join(scratch, `site-${letter}`);
  await cp(SITE, dir, { recursive: true });
  for (const name of await readdir(dir)) {
    const path = join(dir, name);
    if (name.endsWith('.html')) {
      const html = await readFile(path, 'utf8');
      await writeFile(path, html.replace('<head>', `<head>\n<meta name="tapsum-deploy" content="${letter}">`));
    } else if (name === 'tapsum.wasm') {
      await appendFile(path, customSection('tapsum-deploy', letter));
      await writeGzipped(path);
    }
  }
  const { version } = await writePrecache(dir);
  const when = new Date(Date.now() - daysOld * 24 * 3600 * 1000);
  for (const name of await readdir(dir)) await utimes(join(dir, name), when, when);
  return { dir, version };
}

// Records what the page's WebAssembly says of its deploy, as it is compiled.
function watchWasm() {
  for (const fn of ['instantiateStreaming', 'instantiate']) {
    const original = WebAssembly[fn];
    WebAssembly[fn] = async function (...args) {
      const result = await original.apply(this, args);
      const module = result.module || (args[0] instanceof WebAssembly.Module ? args[0] : null);
      if (module) {
        window.tapsumWasmRan = WebAssembly.Module.customSections(module, 'tapsum-deploy')
          .map((b) => new TextDecoder().decode(b));
      }
      return result;
    };
  }
}

// The deploys the page's files said they came from, one entry per file.
async function ran(page) {
  const said = await page.evaluate(() => ({
    html: document.querySelector('meta[name=tapsum-deploy]')?.content,
    wasm: window.tapsumWasmRan || [],
  }));
  return { 'index.html': said.html, 'tapsum.wasm': said.wasm.join(',') };
}

async function expectWhole(page, letter, when) {
  const files = await ran(page);
  const wrong = Object.entries(files).filter(([, said]) => said !== letter);
  assert.deepEqual(wrong, [], `${when}: every file is of deploy ${letter} (${JSON.stringify(files)})`);
}

const cacheNames = (page) => page.evaluate(() => caches.keys());

describe('the page as an app', { concurrency: true }, () => {
  test('after one visit it starts offline: a reload, and the start_url and / in a new tab', async (t) => {
    const base = await listening(t, await serve(SITE));
    const context = await phone(t);
    const { page, errors } = await openPage(context, base);
    await workerActive(page);
    await context.setOffline(true);
    await page.reload();
    await gameReady(page);
    await skipSplash(page);
    const manifest = JSON.parse(await readFile(join(SITE, 'manifest.webmanifest'), 'utf8'));
    for (const start of [manifest.start_url, './']) {
      const url = new URL(start, base).href;
      const { page: tab, errors: tabErrors } = await openPage(context, url);
      await skipSplash(tab);
      assert.deepEqual(tabErrors, [], url);
    }
    assert.deepEqual(errors, []);
  });

  // What a first visit asks for before its first frame: the page and one
  // copy of its WebAssembly. A server that says the .gz is gzip-encoded has
  // the browser unpack it on the way, so the page falls back to the plain
  // copy, and that is the copy the worker keeps.
  test('a first visit fetches the page and its WebAssembly alone, gzipped where the browser can unpack it',
       { timeout: 60000 }, async (t) => {
    const cases = [
      { server: () => serve(SITE), fetched: ['/', '/tapsum.wasm.gz'] },
      { server: () => servePlain(() => SITE, { gzipEncoded: true }), fetched: ['/', '/tapsum.wasm.gz', '/tapsum.wasm'],
        offline: true },
      { server: () => serve(SITE), unpacks: false, fetched: ['/', '/tapsum.wasm'] },
    ];
    for (const { server, unpacks = true, fetched, offline = false } of cases) {
      const base = await listening(t, await server());
      const context = await phone(t);
      if (!unpacks) await context.addInitScript(() => delete window.DecompressionStream);
      const asked = [];
      const { page, errors } = await openPage(context, base, async (p) => {
        p.on('request', (r) => {
          if (['document', 'script', 'fetch'].includes(r.resourceType())) asked.push(new URL(r.url()).pathname);
        });
      });
      const where = JSON.stringify({ unpacks, fetched });
      assert.deepEqual(asked, fetched, where);
      if (offline) {
        await workerActive(page);
        await context.setOffline(true);
        await page.reload();
        await gameReady(page);
      }
      await skipSplash(page);
      assert.deepEqual(errors, [], where);
    }
  });

  test('a new deploy reaches an open page whole, at the reload the player accepts at the menu', async (t) => {
    const [a, b] = [await deployCopy('A', 40), await deployCopy('B', 30)];
    const live = join(scratch, 'live');
    await cp(a.dir, live, { recursive: true, preserveTimestamps: true });
    const base = await listening(t, await servePlain(() => live));
    const context = await phone(t);
    await context.addInitScript(watchWasm);
    const { page, errors } = await openPage(context, base);
    await workerActive(page);
    await expectWhole(page, 'A', 'the first visit');

    // The new deploy lands while the page is open.
    await rm(live, { recursive: true });
    await rename(b.dir, live);
    await page.reload();
    await gameReady(page);
    await expectWhole(page, 'A', 'a reload before the player accepted');
    await skipSplash(page);
    const note = page.locator('#update-note');
    await note.waitFor({ state: 'visible', timeout: 10000 });
    assert.equal(await note.textContent(), 'A new version is ready. Reload');
    // Only the menu shows it: never over a level being played.
    await touch(page, 'Canvas/Easy');
    await waitForScene(page, 'Scenes/animasyon');
    assert.equal(await note.isHidden(), true, 'no note in a level');
    await page.keyboard.press('Escape');
    await waitForScene(page, 'Scenes/Menu');
    await note.waitFor({ state: 'visible' });

    // The new version waits whole, also through a page started meanwhile.
    const { page: other } = await openPage(context, base);
    await expectWhole(other, 'A', 'another tab opened while the new version waits');
    assert.ok((await cacheNames(page)).includes(`tapsum-${b.version}`), 'the waiting version keeps its cache');
    await Promise.all([page.waitForEvent('load'), note.tap()]);
    await gameReady(page);
    await expectWhole(page, 'B', 'after the player accepted');
    assert.equal(await note.isHidden(), true, 'the new version shows no note');

    // The other tab keeps what it started with, down to files it asks for now.
    const late = await other.evaluate(async () => (await (await fetch('icon.html')).text()).match(/tapsum-deploy" content="(.)"/)?.[1]);
    assert.equal(late, 'A', 'a file the old tab fetches late is still of its own deploy');
    await skipSplash(other);
    await other.locator('#update-note').waitFor({ state: 'visible', timeout: 10000 });
    assert.ok((await cacheNames(page)).includes(`tapsum-${a.version}`), 'the old version stays while a tab runs it');
    await other.close();
    await page.reload();
    await gameReady(page);
    const left = (await cacheNames(page)).filter((n) => n.startsWith('tapsum-'));
    assert.deepEqual(left, [`tapsum-${b.version}`], 'the old version is gone once nobody runs it');
    assert.deepEqual(errors, []);
  });
});
