// A small static file server for the page: `./play --web` runs it, and the
// browser tests and the icon maker start it in-process. Binds to loopback
// unless an address is given.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
  '.css': 'text/css',
};

export function serve(root, { address = '127.0.0.1', port = 0 } = {}) {
  const base = resolve(root);
  const server = createServer(async (req, res) => {
    try {
      const url = new URL(req.url, 'http://x');
      let path = normalize(join(base, decodeURIComponent(url.pathname)));
      if (path !== base && !path.startsWith(base + sep)) throw new Error('outside');
      if ((await stat(path)).isDirectory()) path = join(path, 'index.html');
      const body = await readFile(path);
      res.writeHead(200, {
        'Content-Type': TYPES[extname(path)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      });
      res.end(body);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found\n');
    }
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, address, () => ok(server));
  });
}

// node frontends/web/serve.mjs ROOT [--address A] [--port P]
if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const fail = (why) => {
    console.error(`tapsum: ${why} (usage: node frontends/web/serve.mjs ROOT [--address A] [--port P])`);
    process.exit(2);
  };
  const [root, ...rest] = process.argv.slice(2);
  if (!root || root.startsWith('--')) fail('the folder to serve comes first');
  const flags = { '--address': '127.0.0.1', '--port': '8080' };
  for (let i = 0; i < rest.length; i += 2) {
    if (!(rest[i] in flags)) fail(`unknown argument '${rest[i]}'`);
    if (rest[i + 1] === undefined || rest[i + 1] === '') fail(`${rest[i]} needs a value`);
    flags[rest[i]] = rest[i + 1];
  }
  const address = flags['--address'];
  // Decimal digits only: Number() would also take "0x50" or "1e3".
  const port = /^[0-9]{1,5}$/.test(flags['--port']) ? Number(flags['--port']) : NaN;
  if (!(port >= 1 && port <= 65535)) fail(`--port '${flags['--port']}' is not a port number from 1 to 65535`);
  try {
    const server = await serve(root, { address, port });
    const shown = address.includes(':') ? `[${address}]` : address;
    console.log(`tapsum: serving ${root} at http://${shown}:${server.address().port}/ (Ctrl-C stops)`);
  } catch (e) {
    console.error(`tapsum: cannot serve on ${address}:${port}: ${e.message}`);
    process.exit(1);
  }
}
