// The page around the game's WebAssembly: fits the 360x640 canvas to the
// screen, paints the draw list the game packs each frame, hands pointer and
// key input back in logical coordinates, and plays the click in Web Audio.
'use strict';

(function () {
  var W = 360, H = 640;
  var canvas = document.getElementById('game');
  // Pointer input comes to the canvas or to the screen reader layer's buttons over it.
  var surface = document.getElementById('stage') || canvas;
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
    if (lastFrame) draw(lastFrame.ops, lastFrame.text); else drawLoading();
  }

  // Until the game's first frame (a while on a slow network) the canvas
  // shows the menu's background and title, where the menu draws them.
  var LOADING = { background: '#1d2b44', title: 'TapSum', color: '#f2b134', font: 'bold 56px "DejaVu Sans", sans-serif' };
  function drawLoading() {
    ctx.setTransform(canvas.width / W, 0, 0, canvas.height / H, 0, 0);
    ctx.fillStyle = LOADING.background;
    ctx.fillRect(0, 0, W, H);
    ctx.fillStyle = LOADING.color;
    ctx.font = LOADING.font;
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    ctx.fillText(LOADING.title, W / 2, 100);
    document.body.style.background = LOADING.background;
  }
  window.addEventListener('resize', layout);

  // Called by the game with its packed frame, copied out of wasm memory so
  // a resize can repaint it.
  function draw(ops, text) {
    ctx.setTransform(canvas.width / W, 0, 0, canvas.height / H, 0, 0);
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, W, H);
    var background = tapsumRender(ctx, ops, text);
    tapsumAdvertMedia.show(canvas, W, H, ops, text);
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
  var sounded = 0;  // clips handed to Web Audio, for tests
  var soundedByName = {};
  // Each clip as notes: [start s, length s, from Hz, to Hz, gain, wave].
  var CLIPS = {
    click: [[0, 0.06, 1800, 600, 0.3, 'triangle']],  // a short falling tone
    pick: [[0, 0.07, 660, 990, 0.22, 'sine']],  // a soft rising blip
    match: [[0, 0.18, 784, 784, 0.2, 'sine'], [0.09, 0.32, 1175, 1175, 0.18, 'sine']]  // two notes a fifth apart
  };
  function playClip(name) {
    if (!audioPaused) tapsumVibrate(name);
    // A context still waking from the tap that made it plays the clip once
    // it runs, so the first tap is heard too.
    if (audioPaused || !audio || audio.state === 'closed') return;
    var notes = CLIPS[name] || CLIPS.click;
    var t0 = audio.currentTime;
    notes.forEach(function (n) {
      var t = t0 + n[0];
      var osc = audio.createOscillator();
      var gain = audio.createGain();
      osc.type = n[5];
      osc.frequency.setValueAtTime(n[2], t);
      if (n[3] !== n[2]) osc.frequency.exponentialRampToValueAtTime(n[3], t + n[1] * 0.8);
      gain.gain.setValueAtTime(n[4], t);
      gain.gain.exponentialRampToValueAtTime(0.001, t + n[1]);
      osc.connect(gain).connect(audio.destination);
      osc.start(t);
      osc.stop(t + n[1] + 0.01);
    });
    sounded++;
    soundedByName[name] = (soundedByName[name] || 0) + 1;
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
  surface.addEventListener('pointerdown', pointer(POINTER.down));
  surface.addEventListener('pointermove', pointer(POINTER.move));
  surface.addEventListener('pointerup', pointer(POINTER.up));
  surface.addEventListener('pointercancel', pointer(POINTER.leave));
  surface.addEventListener('pointerleave', pointer(POINTER.leave));
  surface.addEventListener('contextmenu', function (e) { e.preventDefault(); });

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

  function mirror(json) {
    if (window.tapsumAccess) window.tapsumAccess.mirror(json);
  }

  // The scene shown now, for history.js and update_note.js.
  function scene(path) { document.dispatchEvent(new CustomEvent('tapsum-scene', { detail: path })); }

  // While nothing can change the game stops its frame loop (page_main.cpp);
  // its timer, an input or the page shown again wakes it. A hidden page
  // gets no frames: its time asleep hidden is counted apart.
  var sleeping = false;
  var sleepTimer = null;
  var hiddenAt = null, hiddenMs = 0;
  function sleep(seconds) {
    sleeping = true;
    hiddenMs = 0;
    hiddenAt = document.hidden ? performance.now() : null;
    if (seconds >= 0) {
      sleepTimer = setTimeout(function () {
        sleepTimer = null;
        if (running && !document.hidden) Module._tapsum_wake();
      }, seconds * 1000);
    }
  }
  function awake() {
    sleeping = false;
    if (sleepTimer !== null) clearTimeout(sleepTimer);
    sleepTimer = null;
    if (hiddenAt !== null) hiddenMs += performance.now() - hiddenAt;
    hiddenAt = null;
    return hiddenMs;
  }
  document.addEventListener('visibilitychange', function () {
    if (!sleeping) return;
    if (document.hidden) {
      hiddenAt = performance.now();
      return;
    }
    if (hiddenAt !== null) hiddenMs += performance.now() - hiddenAt;
    hiddenAt = null;
    if (running) Module._tapsum_wake();
  });

  window.tapsumPage = {
    paint: paint, mirror: mirror, playClip: playClip, pauseAudio: pauseAudio, fatal: fatal, quit: quit, scene: scene, sleep: sleep,
    awake: awake,
  };

  // For tests and the curious: the headless console's commands, and what
  // the current scene shows.
  window.tapsum = {
    ready: ready,
    command: function (line) { return callText(Module._tapsum_command, line); },
    state: function () { var s = callText(Module._tapsum_state); return s ? JSON.parse(s) : null; },
    firstFrameMs: function () { return firstFrameMs; },
    audioPaused: function () { return audioPaused; },
    sounded: function () { return sounded; },
    // An ad server's creative over every frame, and a fetch through the
    // game's fetcher: what adverts from an ad server use, before one sends them.
    showMedia: function (uri, type, rect, muted) {
      if (!running) return;
      tapsumFetch.withTexts([uri, type], function (u, t) {
        Module._tapsum_test_media(u, t, rect[0], rect[1], rect[2], rect[3], muted ? 1 : 0);
      });
    },
    fetch: function (url, maxBytes) { return tapsumFetch.test(url, maxBytes); },
    soundedByName: function () { return Object.assign({}, soundedByName); },
    sleeping: function () { return sleeping; },
  };

  // A run's own ad tags: ?adTags=URL of a JSON file like settings.json's
  // "adTags", fetched and checked by the game before it starts; ?seed=N
  // and ?adLatency=S draw the numbers and time the house adverts' answers
  // as the desktop's --seed N and --ad-latency S do.
  var query = new URLSearchParams(location.search);
  var args = [];
  if (query.get('seed') !== null) args.push('--seed', query.get('seed'));
  if (query.get('adLatency') !== null) args.push('--ad-latency', query.get('adLatency'));
  if (query.get('adTags') !== null) args.push('--ad-tags', query.get('adTags'));
  window.Module = {
    arguments: args,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onAbort: function (what) { running = false; fatal('the game stopped: ' + what); },
    postRun: [function () {
      running = true;
      if (window.tapsumAccess) window.tapsumAccess.started(Module);
    }],
  };
  // The module wasm_fetch.js began compiling as the page loaded.
  if (window.tapsumWasm) {
    Module.instantiateWasm = function (imports, receive) {
      window.tapsumWasm
        .then(function (module) {
          return WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); });
        })
        .catch(function (e) { Module.onAbort('the game could not load: ' + e); });
      return {};
    };
  }

  layout();
})();
