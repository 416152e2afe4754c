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

// node web/serve.mjs ROOT [--address A] [--port P]
if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 && args[i + 1] !== undefined ? args[i + 1] : fallback;
  };
  const root = args[0];
  const address = option('--address', '127.0.0.1');
  const port = Number(option('--port', '8080'));
  if (!root || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('usage: node web/serve.mjs ROOT [--address A] [--port P]');
    process.exit(2);
  }
  try {
    const server = await serve(root, { address, port });
    const shown = address.includes(':') ? `[${address}]` : address;
    console.log(`tapsum: serving ${root} at http://${shown}:${server.address().port}/ (Ctrl-C stops)`);
  } catch (e) {
    console.error(`tapsum: cannot serve on ${address}:${port}: ${e.message}`);
    process.exit(1);
  }
}
