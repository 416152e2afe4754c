// Debian's chromium driven by playwright-core, never a downloaded browser.
import { chromium } from 'playwright-core';
import { existsSync } from 'node:fs';
import { pathToFileURL } from 'node:url';

export const CHROMIUM = process.env.TAPSUM_CHROMIUM || '/usr/bin/chromium';

export async function launch() {
  if (!existsSync(CHROMIUM)) throw new Error(`no chromium at ${CHROMIUM} (run ./tools/install-deps web)`);
  return chromium.launch({ executablePath: CHROMIUM, args: ['--no-sandbox', '--disable-gpu', '--hide-scrollbars'] });
}

// node frontends/web/chromium.mjs: starts and closes chromium once, so frontends/web/test.sh can
// skip the browser tests with one message where it cannot start. Exit 3 is
// only that; any other failure (playwright-core itself not loading, say) is
// a fault the tests must not hide.
const CANNOT_START = 3;
if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  try {
    await (await launch()).close();
  } catch (e) {
    console.error(e.message.split('\n')[0]);
    process.exit(CANNOT_START);
  }
}
