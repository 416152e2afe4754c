// The page for a screen reader: the game describes each frame (page_frame.cpp
// hands it over only when the picture or focus changed), and this keeps a
// layer of real elements over the canvas in step with it: a heading, the
// state as text, one button per control where the canvas draws it, the
// adverts in their own landmark, and a polite live region for what the game
// announces. A button used by a screen reader taps its control by path, and
// the game's focus ring and the page's focus follow each other.
'use strict';

window.tapsumAccess = (function () {
  var W = 360, H = 640;
  var canvas = document.getElementById('game');
  var layer = document.getElementById('access');
  var heading = document.getElementById('access-heading');
  var stateList = document.getElementById('access-state');
  var controls = document.getElementById('access-controls');
  var said = document.getElementById('access-said');
  var advert = document.getElementById('access-advert');
  var advertText = document.getElementById('access-advert-text');
  var advertControls = document.getElementById('access-advert-controls');
  var module = null;
  var frame = null;
  var buttons = new Map();  // control path -> its button
  var lastSaid = '';
  var lastAdvertPhase = 0;

  // The overlays cover the canvas exactly, wherever page.js puts it.
  function place() {
    [layer, advert].forEach(function (box) {
      box.style.left = canvas.style.left;
      box.style.top = canvas.style.top;
      box.style.width = canvas.style.width;
      box.style.height = canvas.style.height;
    });
  }
  window.addEventListener('resize', place);

  function callWithPath(name, path) {
    if (!module) return;
    var bytes = module.lengthBytesUTF8(path) + 1;
    var ptr = module._malloc(bytes);
    module.stringToUTF8(path, ptr, bytes);
    try { module[name](ptr); } finally { module._free(ptr); }
  }

  function makeButton(path) {
    var b = document.createElement('button');
    b.type = 'button';
    b.dataset.path = path;
    // A pointer's click reaches the canvas through page.js; a click with no
    // pointer behind it (a screen reader, a script) is the tap itself.
    b.addEventListener('click', function (e) {
      if (e.detail === 0) callWithPath('_tapsum_activate', path);
    });
    b.addEventListener('focus', function () {
      if (frame && frame.focused === path && frame.focusShown) return;
      if (b.matches(':focus-visible')) callWithPath('_tapsum_focus', path);
    });
    return b;
  }

  function updateControls(list) {
    var seen = new Set();
    var order = { scene: [], advert: [] };
    list.forEach(function (c) {
      seen.add(c.path);
      var b = buttons.get(c.path);
      if (!b) {
        b = makeButton(c.path);
        buttons.set(c.path, b);
      }
      if (b.textContent !== c.name) b.textContent = c.name;
      var r = c.rect;
      b.style.left = (r[0] / W * 100) + '%';
      b.style.top = (r[1] / H * 100) + '%';
      b.style.width = (r[2] / W * 100) + '%';
      b.style.height = (r[3] / H * 100) + '%';
      if (c.waiting) b.setAttribute('aria-disabled', 'true'); else b.removeAttribute('aria-disabled');
      order[c.advert ? 'advert' : 'scene'].push(b);
    });
    buttons.forEach(function (b, path) {
      if (!seen.has(path)) {
        b.remove();
        buttons.delete(path);
      }
    });
    // Reading order; a button already in place is left alone, so one with
    // the focus keeps it.
    [[controls, order.scene], [advertControls, order.advert]].forEach(function (pair) {
      var box = pair[0], want = pair[1];
      for (var i = 0; i < want.length; i++) {
        if (box.children[i] !== want[i]) box.insertBefore(want[i], box.children[i] || null);
      }
    });
  }

  function setLines(box, tag, lines) {
    while (box.children.length > lines.length) box.lastElementChild.remove();
    for (var i = 0; i < lines.length; i++) {
      var el = box.children[i] || box.appendChild(document.createElement(tag));
      if (el.textContent !== lines[i]) el.textContent = lines[i];
    }
  }

  function say(text) {
    // Emptied first, so the same words said twice are heard twice.
    said.textContent = '';
    setTimeout(function () { said.textContent = text; }, 50);
  }

  function mirror(json) {
    frame = JSON.parse(json);
    place();
    heading.textContent = frame.heading || 'Tapsum';
    setLines(stateList, 'li', frame.texts);
    stateList.hidden = frame.texts.length === 0;
    updateControls(frame.controls);

    var adLines = frame.banners.slice();
    if (frame.advert) adLines.unshift(frame.advert);
    setLines(advertText, 'p', adLines);
    advert.setAttribute('aria-label', frame.advertLabel);
    advert.hidden = adLines.length === 0;

    // One announcement a frame, so a hint's fill and its advert are both heard.
    var speech = [];
    var key = frame.heading + '#' + frame.saidCount;
    if (frame.saidCount > 0 && key !== lastSaid) speech.push(frame.said);
    lastSaid = key;
    // A full-screen advert is told as it opens and as it may be closed,
    // not at every second of its countdown.
    if (frame.advertPhase !== lastAdvertPhase && frame.advertPhase !== 0) speech.push(frame.advert);
    lastAdvertPhase = frame.advertPhase;
    if (speech.length) say(speech.join(' '));

    if (frame.focusShown && frame.focused) {
      var b = buttons.get(frame.focused);
      if (b && document.activeElement !== b) b.focus({ preventScroll: true, focusVisible: true });
    }
  }

  // The player's display settings, passed on now and whenever they change.
  var queries = ['(prefers-reduced-motion: reduce)', '(prefers-contrast: more)', '(forced-colors: active)']
    .map(function (q) { return window.matchMedia ? window.matchMedia(q) : { matches: false }; });
  function appearance() {
    if (module) module._tapsum_appearance(queries[0].matches ? 1 : 0, queries[1].matches || queries[2].matches ? 1 : 0);
  }
  queries.forEach(function (q) { if (q.addEventListener) q.addEventListener('change', appearance); });

  return {
    mirror: mirror,
    // The game's main has run: its exports may be called.
    started: function (m) {
      module = m;
      appearance();
    },
    frame: function () { return frame; },
  };
})();
