// Has the game draw its icon scene in chromium and saves the PNGs the web
// app manifest names: node frontends/web/make_icons.mjs SITE_DIR OUT_DIR
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { launch } from './chromium.mjs';
import { serve } from './serve.mjs';

export const ICONS = [
  { file: 'icon-192.png', size: 192, safe: false },
  { file: 'icon-512.png', size: 512, safe: false },
  { file: 'icon-maskable-512.png', size: 512, safe: true },
];

// Returns each icon's PNG bytes, drawn by the page in `site`.
export async function drawIcons(site) {
  const server = await serve(site);
  const browser = await launch();
  try {
    const out = [];
    for (const icon of ICONS) {
      const page = await browser.newPage();
      const url = `http://127.0.0.1:${server.address().port}/icon.html?size=${icon.size}&safe=${icon.safe ? 1 : 0}`;
      await page.goto(url);
      const dataUrl = await page.evaluate(() => window.tapsumIcon);
      out.push({ ...icon, png: Buffer.from(dataUrl.split(',')[1], 'base64') });
      await page.close();
    }
    return out;
  } finally {
    await browser.close();
    server.close();
  }
}

if (process.argv[1] && process.argv[1].endsWith('make_icons.mjs')) {
  const [site, outDir] = process.argv.slice(2);
  if (!site || !outDir) {
    console.error('usage: node frontends/web/make_icons.mjs SITE_DIR OUT_DIR');
    process.exit(2);
  }
  for (const icon of await drawIcons(site)) {
    await writeFile(join(outDir, icon.file), icon.png);
    console.log(`wrote ${join(outDir, icon.file)}`);
  }
}
