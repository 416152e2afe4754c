// The page's offline copy. Each build is one cache, named after its content
// and filled whole at install from the network past the HTTP cache, every
// file checked against the build's hash, so a version is all or nothing.
// An open page keeps the version it started with: a new one takes over at
// the next start, or when the player accepts the page's note (update_note.js).
'use strict';
// Every file of this version with its SHA-256: frontends/web/precache.mjs writes this line.
var BUILD = { version: 'unbuilt', files: {} };
var PREFIX = 'tapsum-';
var CACHE = PREFIX + BUILD.version;
// Which version each open page started with, kept in a cache of its own so
// it outlives this worker being stopped while idle.
var STARTED = 'tapsum.pages';
var TAKE_OVER = 'tapsum-take-over';  // the page's message: the player accepted the new version
var started = new Map();
// The page fetches its WebAssembly gzipped where the browser can unpack it,
// else plain (wasm_fetch.js): only that copy is kept, so an install
// downloads the module once and an older browser still starts offline.
var PLAIN_WASM = 'tapsum.wasm', GZIPPED_WASM = 'tapsum.wasm.gz';
var UNFETCHED = typeof DecompressionStream === 'function' ? PLAIN_WASM : GZIPPED_WASM;
// Pages remembered at their start but not yet listed among the open ones.
var starting = new Set();

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), function (b) { return b.toString(16).padStart(2, '0'); }).join('');
}

function fill(cache, name) {
  return fetch(new Request(name, { cache: 'reload' })).then(function (response) {
    if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
    return response.clone().arrayBuffer().then(function (body) {
      return crypto.subtle.digest('SHA-256', body);
    }).then(function (digest) {
      var hash = hex(digest);
      // A server that sends the .gz unpacked: the page then takes the plain
      // module, and this is it.
      if (name === GZIPPED_WASM && hash === BUILD.files[PLAIN_WASM]) return cache.put(PLAIN_WASM, response);
      // A deploy landing while this one installs: fail, and try again later.
      if (hash !== BUILD.files[name]) throw new Error(name + ' is not the file of version ' + BUILD.version);
      return cache.put(name, response);
    });
  });
}

function precache() {
  return caches.open(CACHE).then(function (cache) {
    var names = Object.keys(BUILD.files).filter(function (name) { return name !== UNFETCHED; });
    return Promise.all(names.map(function (name) { return fill(cache, name); }));
  }).catch(function (e) {
    return caches.delete(CACHE).then(function () { throw e; });
  });
}

function openPages() {
  return self.clients.matchAll({ type: 'window', includeUncontrolled: true });
}

self.addEventListener('install', function (e) {
  e.waitUntil(precache().then(openPages).then(function (pages) {
    // Nobody runs the old version: nothing to wait for.
    if (pages.length === 0) return self.skipWaiting();
  }));
});

self.addEventListener('message', function (e) {
  if (e.data === TAKE_OVER) self.skipWaiting();
});

// The file a request asks for, relative to the worker's folder ('' and a
// folder mean its index.html); null outside it.
function fileOf(url) {
  var u = new URL(url);
  var scope = new URL(self.registration.scope);
  if (u.origin !== scope.origin || !u.pathname.startsWith(scope.pathname)) return null;
  var name = decodeURIComponent(u.pathname.slice(scope.pathname.length));
  return name === '' || name.endsWith('/') ? name + 'index.html' : name;
}

function pageKey(id) { return new Request('page/' + encodeURIComponent(id)); }

function remember(id, version) {
  started.set(id, version);
  starting.add(id);
  return caches.open(STARTED).then(function (cache) { return cache.put(pageKey(id), new Response(version)); });
}

function versionOf(id) {
  if (!id) return Promise.resolve(BUILD.version);
  if (started.has(id)) return Promise.resolve(started.get(id));
  return caches.open(STARTED).then(function (cache) { return cache.match(pageKey(id)); }).then(function (hit) {
    return hit ? hit.text() : BUILD.version;
  }).then(function (version) {
    started.set(id, version);
    return version;
  });
}

// Drops the versions no open page runs, and what is remembered of closed
// pages; never while a newer version installs or waits, whose cache is not
// this worker's to judge.
function dropUnused() {
  if (self.registration.installing || self.registration.waiting) return Promise.resolve();
  return Promise.all([openPages(), caches.open(STARTED)]).then(function (both) {
    var open = new Set(both[0].map(function (c) { return c.id; }));
    open.forEach(function (id) { starting.delete(id); });
    starting.forEach(function (id) { open.add(id); });
    var store = both[1];
    var inUse = new Set([BUILD.version]);
    return store.keys().then(function (keys) {
      return Promise.all(keys.map(function (key) {
        var id = decodeURIComponent(new URL(key.url).pathname.split('/').pop());
        if (!open.has(id)) {
          started.delete(id);
          return store.delete(key);
        }
        return store.match(key).then(function (hit) { return hit.text(); }).then(function (v) { inUse.add(v); });
      }));
    }).then(function () { return caches.keys(); }).then(function (names) {
      return Promise.all(names.filter(function (name) {
        return name.startsWith(PREFIX) && !inUse.has(name.slice(PREFIX.length));
      }).map(function (name) { return caches.delete(name); }));
    });
  });
}

self.addEventListener('activate', function (e) { e.waitUntil(dropUnused()); });

function fromCache(version, name, request) {
  return caches.open(PREFIX + version).then(function (cache) { return cache.match(name); }).then(function (hit) {
    return hit || fetch(request);
  });
}

self.addEventListener('fetch', function (e) {
  var request = e.request;
  if (request.method !== 'GET') return;
  var name = fileOf(request.url);
  if (name === null) return;
  if (request.mode === 'navigate') {
    // A page starts with this worker's version and keeps it.
    var id = e.resultingClientId;
    if (id) e.waitUntil(remember(id, BUILD.version).then(dropUnused));
    e.respondWith(fromCache(BUILD.version, name, request));
    return;
  }
  e.respondWith(versionOf(e.clientId).then(function (version) { return fromCache(version, name, request); }));
});
