// The page around the game's WebAssembly: fits the 360x640 canvas to the
// screen, paints the draw list the game packs each frame, hands pointer and
// key input back in logical coordinates, and plays the click in Web Audio.
'use strict';

(function () {
  var W = 360, H = 640;
  var canvas = document.getElementById('game');
  var ctx = canvas.getContext('2d', { alpha: false });
  var message = document.getElementById('message');
  var scale = 1;
  var lastFrame = null;  // the last packed frame, repainted on a resize
  var started = performance.now();
  var firstFrameMs = null;
  var readyResolve;
  var running = false;  // the game's main has run
  var ready = new Promise(function (resolve) { readyResolve = resolve; });

  // Portrait: the largest 9:16 box inside the safe area (screen.js), centred;
  // the bars around it take the scene's own background colour.
  function layout() {
    var box = tapsumScreen.fit(W, H);
    scale = box.scale;
    // The backing store in whole device pixels and the CSS box exactly its
    // size, so rounding never cuts off the canvas's last rows.
    var dpr = window.devicePixelRatio || 1;
    // (The nudge keeps 412 / 360 * 360 from flooring to 411.)
    canvas.width = Math.max(1, Math.floor(W * scale * dpr + 1e-6));
    canvas.height = Math.max(1, Math.floor(H * scale * dpr + 1e-6));
    var cssW = canvas.width / dpr, cssH = canvas.height / dpr;
    canvas.style.width = cssW + 'px';
    canvas.style.height = cssH + 'px';
    canvas.style.left = Math.round((box.left + (box.width - cssW) / 2) * dpr) / dpr + 'px';
    canvas.style.top = Math.round((box.top + (box.height - cssH) / 2) * dpr) / dpr + 'px';
    if (lastFrame) draw(lastFrame.ops, lastFrame.text);
  }
  window.addEventListener('resize', layout);

  // Called by the game with its packed frame, copied out of wasm memory so
  // a resize can repaint it.
  function draw(ops, text) {
    ctx.setTransform(canvas.width / W, 0, 0, canvas.height / H, 0, 0);
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, W, H);
    var background = tapsumRender(ctx, ops, text);
    if (background) document.body.style.background = background;
  }

  function paint(ops, text) {
    lastFrame = { ops: ops, text: text };
    draw(ops, text);
    if (firstFrameMs === null && ops.length > 0) {
      firstFrameMs = performance.now() - started;
      if (performance.mark) performance.mark('tapsum-first-frame');
      readyResolve();
    }
  }

  // Sound: the context may only start after a user gesture.
  var audio = null;
  var audioPaused = false;
  function wakeAudio() {
    if (!audio) {
      var AC = window.AudioContext || window.webkitAudioContext;
      if (!AC) return;
      try { audio = new AC(); } catch (e) { return; }
      if (audioPaused) audio.suspend();
    }
    if (!audioPaused && audio.state === 'suspended') audio.resume();
  }
  var sounded = 0;  // clicks handed to Web Audio, for tests
  function playClip(clip) {
    if (!audioPaused) tapsumVibrate(clip);
    // A context still waking from the tap that made it plays the click once
    // it runs, so the first tap is heard too.
    if (audioPaused || !audio || audio.state === 'closed') return;
    // A short falling tone: the click.
    var t = audio.currentTime;
    var osc = audio.createOscillator();
    var gain = audio.createGain();
    osc.type = 'triangle';
    osc.frequency.setValueAtTime(1800, t);
    osc.frequency.exponentialRampToValueAtTime(600, t + 0.05);
    gain.gain.setValueAtTime(0.3, t);
    gain.gain.exponentialRampToValueAtTime(0.001, t + 0.06);
    osc.connect(gain).connect(audio.destination);
    osc.start(t);
    osc.stop(t + 0.07);
    sounded++;
  }
  function pauseAudio(paused) {
    audioPaused = paused;
    if (!audio) return;
    if (paused) audio.suspend(); else audio.resume();
  }

  // Input: pointer events cover mouse, touch and pen alike.
  function logical(e) {
    var r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * W / r.width, (e.clientY - r.top) * H / r.height];
  }
  var POINTER = { down: 0, move: 1, up: 2, leave: 3 };
  function pointer(kind) {
    return function (e) {
      if (kind !== POINTER.move) wakeAudio();
      if (!running) return;
      var p = logical(e);
      Module._tapsum_pointer(kind, p[0], p[1]);
      if (kind === POINTER.down && canvas.setPointerCapture) {
        try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* gone already */ }
      }
      e.preventDefault();
    };
  }
  canvas.addEventListener('pointerdown', pointer(POINTER.down));
  canvas.addEventListener('pointermove', pointer(POINTER.move));
  canvas.addEventListener('pointerup', pointer(POINTER.up));
  canvas.addEventListener('pointercancel', pointer(POINTER.leave));
  canvas.addEventListener('pointerleave', pointer(POINTER.leave));
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  // Keys as on the desktop; must match frontends/web/page_frame.h.
  var KEYS = { ArrowUp: 1, ArrowDown: 2, ArrowLeft: 3, ArrowRight: 4, Tab: 5, Enter: 7, ' ': 7, Escape: 8, h: 9, H: 9, c: 10, C: 10 };
  window.addEventListener('keydown', function (e) {
    var key = KEYS[e.key];
    if (!key) return;
    // Ctrl+C and the like stay the browser's.
    if (key >= 9 && (e.ctrlKey || e.metaKey || e.altKey)) return;
    if (key === 5 && e.shiftKey) key = 6;
    wakeAudio();
    e.preventDefault();
    if (running && !e.repeat) Module._tapsum_key(key);
  });

  // Another tab of this page saved its records (the key as page_main.cpp
  // stores them; null when the storage was cleared).
  window.addEventListener('storage', function (e) {
    if (running && (e.key === 'tapsum.prefs' || e.key === null)) Module._tapsum_records_changed();
  });

  function fatal(text) {
    console.error('tapsum: ' + text);
    message.textContent = text;
    message.hidden = false;
  }

  function quit() {
    running = false;
    message.textContent = shownText('page.thanks');
    message.className = 'note';
    message.hidden = false;
    message.addEventListener('click', function () { location.reload(); });
  }

  // A text the page shows, in the player's language (its key is in
  // platform/text_keys.h).
  function shownText(key) {
    var bytes = Module.lengthBytesUTF8(key) + 1;
    var ptr = Module._malloc(bytes);
    Module.stringToUTF8(key, ptr, bytes);
    try { return Module.UTF8ToString(Module._tapsum_text(ptr)); } finally { Module._free(ptr); }
  }
  // The same for the page's other notes, which may show before the game runs
  // and then say `english`.
  window.tapsumText = function (key, english) { return (running && shownText(key)) || english; };

  function callText(fn, arg) {
    if (!running) return null;
    if (arg === undefined) return Module.UTF8ToString(fn());
    var bytes = Module.lengthBytesUTF8(arg) + 1;
    var ptr = Module._malloc(bytes);
    Module.stringToUTF8(arg, ptr, bytes);
    try { return Module.UTF8ToString(fn(ptr)); } finally { Module._free(ptr); }
  }

  // The scene shown now, for history.js and update_note.js.
  function scene(path) { document.dispatchEvent(new CustomEvent('tapsum-scene', { detail: path })); }

  window.tapsumPage = { paint: paint, playClip: playClip, pauseAudio: pauseAudio, fatal: fatal, quit: quit, scene: scene };

  // For tests and the curious: the headless console's commands, and what
  // the current scene shows.
  window.tapsum = {
    ready: ready,
    command: function (line) { return callText(Module._tapsum_command, line); },
    state: function () { var s = callText(Module._tapsum_state); return s ? JSON.parse(s) : null; },
    firstFrameMs: function () { return firstFrameMs; },
    audioPaused: function () { return audioPaused; },
    sounded: function () { return sounded; },
  };

  window.Module = {
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onAbort: function (what) { running = false; fatal('the game stopped: ' + what); },
    postRun: [function () { running = true; }],
  };

  layout();
})();
