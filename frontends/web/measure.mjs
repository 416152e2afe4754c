// The page's weight and how soon it shows the menu, against their goals:
// node frontends/web/measure.mjs [SITE_DIR] (after frontends/web/build.sh). Exits 1 when a goal
// is missed, as ./benchmark does.
//
// Weight is what a phone fetches before the first frame (the page, its
// scripts, the game's JavaScript and WebAssembly), uncompressed, and gzipped
// for a server that compresses. The time is from navigation to the first
// painted frame, the menu (the splash opens it in its first frame), in a
// fresh headless chromium visit at 360x640; the median of several visits.
import { readFile } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch } from './chromium.mjs';
import { serve } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = process.argv[2] || join(here, '..', '..', 'build', 'web', 'site');
const FIRST_LOAD = ['index.html', 'page.js', 'render.js', 'access.js', 'tapsum.js', 'tapsum.wasm'];
const WEIGHT_GOAL = 1024 * 1024;
const FIRST_FRAME_GOAL_MS = 300;
const VISITS = 9;

let raw = 0;
let gzipped = 0;
const rows = [];
for (const file of FIRST_LOAD) {
  const bytes = await readFile(join(site, file));
  raw += bytes.length;
  gzipped += gzipSync(bytes, { level: 9 }).length;
  rows.push(`  ${file.padEnd(12)} ${String(bytes.length).padStart(8)} B`);
}

const server = await serve(site);
const browser = await launch();
const times = [];
try {
  const url = `http://127.0.0.1:${server.address().port}/`;
  for (let i = 0; i < VISITS; i++) {
    const context = await browser.newContext({ viewport: { width: 360, height: 640 }, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    await page.goto(url);
    await page.evaluate(() => window.tapsum.ready);
    const { ms, scene } = await page.evaluate(() => ({
      ms: performance.getEntriesByName('tapsum-first-frame')[0].startTime,
      scene: window.tapsum.state().scene,
    }));
    if (scene !== 'Scenes/Menu') throw new Error(`the first frame led to ${scene}, not the menu`);
    times.push(ms);
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];

const weightOk = raw <= WEIGHT_GOAL;
const timeOk = median <= FIRST_FRAME_GOAL_MS;
console.log('page weight (first load):');
for (const row of rows) console.log(row);
console.log(`  total        ${String(raw).padStart(8)} B (${(raw / 1024).toFixed(0)} KiB, gzipped ${(gzipped / 1024).toFixed(0)} KiB)` +
            `  goal <= ${WEIGHT_GOAL / 1024} KiB  ${weightOk ? 'ok' : 'MISSED'}`);
console.log(`navigation to first menu frame: median ${median.toFixed(0)} ms ` +
            `(min ${times[0].toFixed(0)}, max ${times[times.length - 1].toFixed(0)}, ${VISITS} visits)` +
            `  goal <= ${FIRST_FRAME_GOAL_MS} ms  ${timeOk ? 'ok' : 'MISSED'}`);
process.exit(weightOk && timeOk ? 0 : 1);
