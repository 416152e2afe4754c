// Installs the offline copy (sw.js), and when a new version has installed
// beside the running one, says so at the menu; the player's tap lets it take
// over and reloads into it. Otherwise it takes over at the next start.
'use strict';

(function () {
  var TEXT = 'A new version is ready. Reload';
  var MENU = 'Scenes/Menu';
  var TAKE_OVER = 'tapsum-take-over';  // as sw.js reads it
  if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
  var workers = navigator.serviceWorker;

  var note = document.createElement('button');
  note.id = 'update-note';
  note.type = 'button';
  note.textContent = TEXT;
  note.hidden = true;
  document.body.appendChild(note);

  var registration = null;
  var waiting = false;  // a new version is ready
  var atMenu = false;
  var accepted = false;
  function show() {
    if (window.tapsumText) note.textContent = window.tapsumText('page.updateReady', TEXT);
    note.hidden = !(waiting && atMenu);
  }
  function ready() {
    waiting = true;
    show();
  }

  document.addEventListener('tapsum-scene', function (e) {
    atMenu = e.detail === MENU;
    show();
  });

  workers.addEventListener('controllerchange', function () {
    // Ours took over: run it. Another tab's did: this page keeps its
    // version, and a reload now starts the new one.
    if (accepted) location.reload(); else ready();
  });

  note.addEventListener('click', function () {
    accepted = true;
    note.disabled = true;
    if (registration && registration.waiting) registration.waiting.postMessage(TAKE_OVER);
    else location.reload();
  });

  function watch(worker) {
    if (!worker) return;
    worker.addEventListener('statechange', function () {
      // Without a controller this was the first install, not an update.
      if (worker.state === 'installed' && workers.controller) ready();
    });
  }

  // After the page's own files and the game's first frame, so the offline
  // copy's downloads never slow the first start. (A page whose game cannot
  // start registers nothing; the browser still looks for a new version of
  // an installed one at each start.)
  var loaded = new Promise(function (resolve) {
    if (document.readyState === 'complete') resolve(); else window.addEventListener('load', resolve);
  });
  Promise.all([loaded, window.tapsum.ready]).then(function () {
    return workers.register('sw.js');
  }).then(function (reg) {
    registration = reg;
    if (reg.waiting && workers.controller) ready();
    watch(reg.installing);
    reg.addEventListener('updatefound', function () { watch(reg.installing); });
    // Look for a new version now, not only at the browser's next check.
    return reg.update();
  }).catch(function () { /* offline, or no worker: the page plays on */ });
})();
