// The page's weight, how soon it shows the menu and how idle it stays,
// against their goals: node frontends/web/measure.mjs [SITE_DIR [FLOOR_DIR]]
// (after frontends/web/build.sh; ./benchmark runs it). Exits 1 when a goal
// is missed, as ./benchmark does.
//
// Weight is what was asked for before the first frame in a fresh visit on
// the phone's network below (as the browser's network events list it: the
// page with its scripts inside, the game's WebAssembly, and whatever else
// the browser fetched meanwhile), in bytes as this plain server sent them,
// and gzipped for a server that compresses. The times are from navigation
// to the first painted frame, the menu (the splash opens it in its first
// frame), in fresh headless chromium visits at 360x640, the median of
// several: on this machine, beside the floor page (build/web/floor: the same
// emscripten and flags parsing the same scenes, painting one frame, fetching
// its plain WebAssembly with no unpacking) visited in turn on the same kind
// of local server; and on a phone's network behind this plain static server
// (no compression). Idle is the share of 10 s the page's main thread runs no
// task, at the menu and in an unsolved level.
import { readFile } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch } from './chromium.mjs';
import { serve } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = process.argv[2] || join(here, '..', '..', 'build', 'web', 'site');
const floor = process.argv[3] || join(site, '..', 'floor');
const WEIGHT_GOAL = 300 * 1024;
const FIRST_FRAME_GOAL_MS = 300;
const FLOOR_RATIO_GOAL = 1.2;
const VISITS = 9;
// A phone on a slow mobile network: 1.6 Mbit/s down, 750 kbit/s up, 150 ms
// round trips, and a CPU four times slower than this machine's.
const SLOW_NETWORK = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
const SLOW_CPU = 4;
const SLOW_GOAL_MS = 2500;
const SLOW_VISITS = 5;
const IDLE_SECONDS = 10;
const IDLE_GOAL = 0.99;
// The candidates that solve the tutorial as it draws them (as the page's
// tests have them), and the level after it.
const TUTORIAL = [3, 6, 8, 12];
const LEVEL = 'Scenes/EasyScene';

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const spread = (xs) => `min ${Math.min(...xs).toFixed(0)}, max ${Math.max(...xs).toFixed(0)}, ${xs.length} visits`;

// One fresh visit: milliseconds from navigation to the first painted frame
// (and to the first paint of anything, in `firstPaints`).
// `slow` throttles the network and CPU from before the navigation; `then`
// gets the page and its CDP session while it is open; `fetched`, when
// given, gets what the page asked for before its first frame, once it has
// come: { path, bytes } with the bytes of each response's body.
async function visit(browser, url, { slow = false, menu = true, then, firstPaints = [], fetched } = {}) {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 }, hasTouch: true, isMobile: true });
  try {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    const requests = new Map();
    if (slow || fetched) await cdp.send('Network.enable');
    if (fetched) {
      cdp.on('Network.requestWillBeSent', (e) => requests.set(e.requestId, { url: e.request.url, at: e.wallTime * 1000, bytes: 0 }));
      cdp.on('Network.dataReceived', (e) => { if (requests.has(e.requestId)) requests.get(e.requestId).bytes += e.dataLength; });
      cdp.on('Network.loadingFinished', (e) => { if (requests.has(e.requestId)) requests.get(e.requestId).done = true; });
    }
    if (slow) {
      await cdp.send('Network.emulateNetworkConditions', SLOW_NETWORK);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: SLOW_CPU });
    }
    await page.goto(url);
    await page.waitForFunction(() => performance.getEntriesByName('tapsum-first-frame').length > 0, null,
                               { timeout: 60000, polling: 10 });
    const [ms, paint, frameAt] = await page.evaluate(() => [
      performance.getEntriesByName('tapsum-first-frame')[0].startTime,
      performance.getEntriesByName('first-contentful-paint')[0]?.startTime,
      performance.timeOrigin + performance.getEntriesByName('tapsum-first-frame')[0].startTime,
    ]);
    if (paint !== undefined) firstPaints.push(paint);
    if (fetched) {
      const asked = [...requests.values()].filter((r) => r.at <= frameAt);
      for (let waited = 0; asked.some((r) => !r.done) && waited < 10000; waited += 50) await page.waitForTimeout(50);
      for (const r of asked) fetched.push({ path: new URL(r.url).pathname, bytes: r.bytes });
    }
    if (menu) {
      const scene = await page.evaluate(() => window.tapsum.state().scene);
      if (scene !== 'Scenes/Menu') throw new Error(`the first frame led to ${scene}, not the menu`);
    }
    if (then) await then(page, cdp);
    return ms;
  } finally {
    await context.close();
  }
}

// The share of IDLE_SECONDS the main thread runs no task.
async function idleShare(page, cdp) {
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const before = await busy();
  await page.waitForTimeout(IDLE_SECONDS * 1000);
  return 1 - (await busy() - before) / IDLE_SECONDS;
}

const server = await serve(site);
const floorServer = await serve(floor);
const browser = await launch();
const fetched = [];
const times = [];
const floorTimes = [];
const slowTimes = [];
const slowPaints = [];
const idle = {};
try {
  const url = `http://127.0.0.1:${server.address().port}/`;
  const floorUrl = `http://127.0.0.1:${floorServer.address().port}/`;
  for (let i = 0; i < VISITS; i++) {
    times.push(await visit(browser, url));
    floorTimes.push(await visit(browser, floorUrl, { menu: false }));
  }
  for (let i = 0; i < SLOW_VISITS; i++) {
    slowTimes.push(await visit(browser, url, { slow: true, firstPaints: slowPaints, fetched: i === 0 ? fetched : undefined }));
  }
  await visit(browser, url, {
    then: async (page, cdp) => {
      await page.waitForTimeout(1000);  // the page settles after its first frame
      idle.menu = await idleShare(page, cdp);
      // Through the tutorial into the first Easy level, unsolved.
      const command = (line) => page.evaluate((l) => window.tapsum.command(l), line);
      const steps = ['tap Canvas/Easy', ...TUTORIAL.map((n) => `tap Canvas/Panel/Button${n}`), 'wait 3',
                     'tap Canvas/ContinuePanel/Continue', 'frames 1'];
      for (const line of steps) {
        const answer = await command(line);
        if (!answer.startsWith('ok')) throw new Error(`${line}: ${answer}`);
      }
      const scene = await page.evaluate(() => window.tapsum.state().scene);
      if (scene !== LEVEL) throw new Error(`the tutorial led to ${scene}, not ${LEVEL}`);
      await page.waitForTimeout(2000);  // the banner's answer comes in the first second
      idle.level = await idleShare(page, cdp);
    },
  });
} finally {
  await browser.close();
  server.close();
  floorServer.close();
}

// The gzipped figure gzips each file as a compressing server would, but a
// file gzip cannot shrink (the .gz, a PNG), which it sends as it is.
let raw = 0;
let gzipped = 0;
const rows = [];
for (const { path, bytes } of fetched) {
  const file = path === '/' ? 'index.html' : path.slice(1);
  raw += bytes;
  gzipped += Math.min(bytes, gzipSync(await readFile(join(site, file)), { level: 9 }).length);
  rows.push(`  ${file.padEnd(15)} ${String(bytes).padStart(8)} B`);
}

const ms = median(times);
const floorMs = median(floorTimes);
const ratio = ms / floorMs;
const slowMs = median(slowTimes);
const goals = {
  weight: raw <= WEIGHT_GOAL,
  time: ms <= FIRST_FRAME_GOAL_MS,
  ratio: ratio <= FLOOR_RATIO_GOAL,
  slow: slowMs <= SLOW_GOAL_MS,
  idle: idle.menu >= IDLE_GOAL && idle.level >= IDLE_GOAL,
};
const mark = (ok) => (ok ? 'ok' : 'MISSED');
console.log("page weight (what a fresh visit on a phone's network fetched before its first frame, as served):");
for (const row of rows) console.log(row);
console.log(`  total           ${String(raw).padStart(8)} B (${(raw / 1024).toFixed(0)} KiB, gzipped ${(gzipped / 1024).toFixed(0)} KiB)` +
            `  goal <= ${WEIGHT_GOAL / 1024} KiB  ${mark(goals.weight)}`);
console.log(`navigation to first menu frame, on this machine from a local server: median ${ms.toFixed(0)} ms (${spread(times)})` +
            `  goal <= ${FIRST_FRAME_GOAL_MS} ms  ${mark(goals.time)}`);
console.log(`  the floor page (the same emscripten and flags parsing the same scenes, one frame painted, its plain` +
            ` .wasm from the same kind of server): median ${floorMs.toFixed(0)} ms (${spread(floorTimes)});` +
            ` the page takes ${ratio.toFixed(2)}x  goal <= ${FLOOR_RATIO_GOAL}x  ${mark(goals.ratio)}`);
console.log(`  on a phone's network (1.6 Mbit/s, 150 ms round trips, CPU ${SLOW_CPU}x slower): median ${slowMs.toFixed(0)} ms` +
            ` (${spread(slowTimes)})  goal <= ${SLOW_GOAL_MS} ms  ${mark(goals.slow)}`);
if (slowPaints.length) console.log(`    first paint of the menu's background and title there: median ${median(slowPaints).toFixed(0)} ms`);
console.log(`main thread idle over ${IDLE_SECONDS} s: at the menu ${(idle.menu * 100).toFixed(2)}%,` +
            ` in an unsolved level ${(idle.level * 100).toFixed(2)}%  goal >= ${IDLE_GOAL * 100}%  ${mark(goals.idle)}`);
process.exit(Object.values(goals).every(Boolean) ? 0 : 1);
