// The page's way to an ad server: the browser's fetch for the game's
// requests (frontends/web/page_fetcher.cpp), beacons whose answer nobody
// reads, and click-throughs opened in a tab of their own.
'use strict';

var tapsumFetch = (function () {
  var bodies = {};  // answers waiting for the game to copy them in
  var tests = {};   // window.tapsum.fetch's promises, by id
  var nextTest = 1;
  var beacons = Promise.resolve();

  // Calls `use` with the texts as C strings in the game's memory, freed after.
  function withTexts(texts, use) {
    var ptrs = texts.map(function (text) {
      var bytes = Module.lengthBytesUTF8(text) + 1;
      var ptr = Module._malloc(bytes);
      Module.stringToUTF8(text, ptr, bytes);
      return ptr;
    });
    try { return use.apply(null, ptrs); } finally { ptrs.forEach(function (ptr) { Module._free(ptr); }); }
  }

  function answer(id, status, body, error) {
    if (!window.Module || !Module._tapsum_fetch_done) return;
    bodies[id] = body;
    withTexts([error], function (why) { Module._tapsum_fetch_done(id, status, body.length, why); });
    delete bodies[id];
    // A sleeping page hands the answer over at its next frame: wake it.
    if (Module._tapsum_wake) Module._tapsum_wake();
  }

  // GET `url`; the answer (or why there is none: a timeout, a refusal, a
  // body over `maxBytes`) goes back to the game.
  function get(id, url, timeoutMs, maxBytes) {
    var abort = new AbortController();
    var timedOut = false, tooBig = false;
    var timer = setTimeout(function () { timedOut = true; abort.abort(); }, timeoutMs);
    fetch(url, { signal: abort.signal, credentials: 'omit', cache: 'no-store' }).then(function (response) {
      var reader = response.body ? response.body.getReader() : null;
      var parts = [], total = 0;
      function finish() {
        var body = new Uint8Array(total), at = 0;
        for (var k = 0; k < parts.length; k++) { body.set(parts[k], at); at += parts[k].length; }
        answer(id, response.status, body, '');
      }
      function pump() {
        if (!reader) return finish();
        return reader.read().then(function (part) {
          if (part.done) return finish();
          total += part.value.length;
          if (total > maxBytes) { tooBig = true; abort.abort(); throw new Error('too big'); }
          parts.push(part.value);
          return pump();
        });
      }
      return pump();
    }).catch(function (e) {
      var why = tooBig ? 'the answer is over ' + maxBytes + ' bytes'
        : timedOut ? 'no answer within ' + timeoutMs / 1000 + ' s'
        : (e && e.message) || 'the fetch failed';
      answer(id, 0, new Uint8Array(0), 'cannot fetch ' + url + ': ' + why);
    }).finally(function () { clearTimeout(timer); });
  }

  return {
    withTexts: withTexts,
    get: get,
    // The game copies an answer's body into its memory.
    take: function (id) { return bodies[id] || new Uint8Array(0); },
    // One beacon after another, so the ad server hears them in the order the game sent them.
    ping: function (url) {
      beacons = beacons.then(function () {
        return fetch(url, { mode: 'no-cors', keepalive: true, cache: 'no-store' }).catch(function () { /* nobody reads it */ });
      });
    },
    open: function (url) {
      if (/^https?:\/\//i.test(url)) window.open(url, '_blank', 'noopener,noreferrer');
    },
    // For tests: a fetch through the game's fetcher, answered between frames.
    test: function (url, maxBytes) {
      var id = nextTest++;
      return new Promise(function (resolve) {
        tests[id] = resolve;
        withTexts([url], function (ptr) { Module._tapsum_test_fetch(id, ptr, maxBytes); });
      });
    },
    answered: function (id, status, body, error) {
      var resolve = tests[id];
      delete tests[id];
      if (resolve) resolve({ status: status, body: body, error: error });
    },
  };
})();
