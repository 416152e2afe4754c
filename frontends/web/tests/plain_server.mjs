// A static file server as a plain one behaves: Last-Modified from the
// file's time, 304 to a matching If-Modified-Since, and no Cache-Control, so
// the browser's HTTP cache keeps files by its own heuristics. The page's
// updates must stay whole behind such a server.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Serves the folder `root()` names at each request, so a test can swap it.
// `gzipEncoded` says a .gz file is gzip-encoded, as some servers are set up
// to: the browser then unpacks it on the way.
export function servePlain(root, { gzipEncoded = false } = {}) {
  const server = createServer(async (req, res) => {
    try {
      const base = root();
      let path = normalize(join(base, decodeURIComponent(new URL(req.url, 'http://x').pathname)));
      if (path !== base && !path.startsWith(base + sep)) throw new Error('outside');
      if ((await stat(path)).isDirectory()) path = join(path, 'index.html');
      const modified = new Date(Math.floor((await stat(path)).mtimeMs / 1000) * 1000);
      const since = Date.parse(req.headers['if-modified-since'] || '');
      if (since >= modified.getTime()) {
        res.writeHead(304);
        res.end();
        return;
      }
      const body = await readFile(path);
      res.writeHead(200, {
        'Content-Type': TYPES[extname(path)] || 'application/octet-stream',
        'Last-Modified': modified.toUTCString(),
        ...(gzipEncoded && path.endsWith('.gz') ? { 'Content-Encoding': 'gzip' } : {}),
      });
      res.end(body);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found\n');
    }
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(0, '127.0.0.1', () => ok(server));
  });
}
