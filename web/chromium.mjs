// Debian's chromium driven by playwright-core, never a downloaded browser.
import { chromium } from 'playwright-core';
import { existsSync } from 'node:fs';
import { pathToFileURL } from 'node:url';

export const CHROMIUM = process.env.TAPSUM_CHROMIUM || '/usr/bin/chromium';

export async function launch() {
  if (!existsSync(CHROMIUM)) throw new Error(`no chromium at ${CHROMIUM} (run ./tools/install-deps web)`);
  return chromium.launch({ executablePath: CHROMIUM, args: ['--no-sandbox', '--disable-gpu', '--hide-scrollbars'] });
}

// node web/chromium.mjs: starts and closes chromium once, so web/test.sh can
// skip the browser tests with one message where it cannot start.
if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  try {
    await (await launch()).close();
  } catch (e) {
    console.error(e.message.split('\n')[0]);
    process.exit(1);
  }
}
