// The game's WebAssembly, fetched as the page starts and compiled while the
// rest of it loads; page.js hands the module to the game. Most static
// servers send a .wasm uncompressed, so the build gzips it into a file of
// its own (tapsum.wasm.gz) that the browser unpacks as it streams in. A
// browser that cannot unpack it, a server without the .gz and one that sends
// it already unpacked get the plain tapsum.wasm. sw.js keeps offline the
// copy this browser asks for.
'use strict';

window.tapsumWasm = (function () {
  function bytes(response) { return response.arrayBuffer(); }
  // `response` may be a promise of one.
  function compile(response) {
    if (WebAssembly.compileStreaming) return WebAssembly.compileStreaming(response);
    return Promise.resolve(response).then(bytes).then(WebAssembly.compile);
  }
  function plain() {
    // Compiled from its bytes when the server does not say it is WebAssembly.
    return compile(fetch('tapsum.wasm')).catch(function () {
      return fetch('tapsum.wasm').then(bytes).then(WebAssembly.compile);
    });
  }
  if (typeof DecompressionStream !== 'function') return plain();
  return fetch('tapsum.wasm.gz').then(function (response) {
    if (!response.ok) throw new Error('HTTP ' + response.status);
    return compile(new Response(response.body.pipeThrough(new DecompressionStream('gzip')),
                                { headers: { 'Content-Type': 'application/wasm' } }));
  }).catch(plain);
})();
