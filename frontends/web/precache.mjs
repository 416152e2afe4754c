// Writes into the built page's worker (sw.js) what it must cache for the
// page to start offline: every file of the build with its SHA-256, and the
// version, a hash over all of them, that names the worker's cache. The build
// runs it after every file is in place; the browser tests run it on the site
// copies they change.
//   node frontends/web/precache.mjs SITE
import { createHash } from 'node:crypto';
import { readFile, readdir, writeFile } from 'node:fs/promises';
import { join, relative, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const WORKER = 'sw.js';
// The one line of sw.js the build writes.
const BUILD_LINE = /^var BUILD = .*;$/m;

const sha256 = (data) => createHash('sha256').update(data).digest('hex');

async function filesUnder(dir) {
  const found = [];
  for (const entry of await readdir(dir, { withFileTypes: true })) {
    if (entry.name.startsWith('.')) continue;
    const path = join(dir, entry.name);
    if (entry.isDirectory()) found.push(...(await filesUnder(path)));
    else if (entry.isFile()) found.push(path);
  }
  return found;
}

export async function writePrecache(site) {
  const workerPath = join(site, WORKER);
  const worker = await readFile(workerPath, 'utf8');
  if (!BUILD_LINE.test(worker)) throw new Error(`${workerPath} has no line 'var BUILD = ...;' to write the file list into`);
  const files = {};
  for (const path of (await filesUnder(site)).sort()) {
    const name = relative(site, path).split(sep).join('/');
    if (name !== WORKER) files[name] = sha256(await readFile(path));
  }
  // The worker's own code counts too, so a change there alone is a new version.
  const listing = Object.entries(files).map(([name, hash]) => `${name} ${hash}\n`).join('');
  const version = sha256(listing + sha256(worker.replace(BUILD_LINE, ''))).slice(0, 16);
  const written = worker.replace(BUILD_LINE, `var BUILD = ${JSON.stringify({ version, files })};`);
  // Left alone when nothing changed, so the worker's bytes stay the same.
  if (written !== worker) await writeFile(workerPath, written);
  return { version, files };
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  if (process.argv.length !== 3) {
    console.error('tapsum: usage: node frontends/web/precache.mjs SITE');
    process.exit(2);
  }
  try {
    await writePrecache(process.argv[2]);
  } catch (e) {
    console.error(`tapsum: cannot write the offline file list: ${e.message}`);
    process.exit(1);
  }
}
