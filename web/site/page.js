// The page around the game's WebAssembly: fits the 360x640 canvas to the
// screen, paints the draw list the game packs each frame, hands pointer and
// key input back in logical coordinates, and plays the click in Web Audio.
'use strict';

(function () {
  var W = 360, H = 640;
  // Fields of one packed draw command; must match web/page_frame.cpp.
  var STRIDE = 16;
  var BOX = 0, TEXT = 1;
  var ALIGN = ['left', 'center', 'right'];
  var FONT = '"DejaVu Sans", sans-serif';

  var canvas = document.getElementById('game');
  var ctx = canvas.getContext('2d', { alpha: false });
  var message = document.getElementById('message');
  var scale = 1;
  var lastFrame = null;  // the last packed frame, repainted on a resize
  var decoder = new TextDecoder();
  var started = performance.now();
  var firstFrameMs = null;
  var readyResolve;
  var running = false;  // the game's main has run
  var ready = new Promise(function (resolve) { readyResolve = resolve; });

  // Portrait: the largest 9:16 box that fits, centred. On a phone that is
  // the whole width and the bars take the scene's own background colour;
  // on a desktop the bars stay dark.
  var phone = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  function layout() {
    var vw = window.innerWidth, vh = window.innerHeight;
    scale = Math.min(vw / W, vh / H);
    var cssW = Math.floor(W * scale), cssH = Math.floor(H * scale);
    canvas.style.width = cssW + 'px';
    canvas.style.height = cssH + 'px';
    canvas.style.left = Math.floor((vw - cssW) / 2) + 'px';
    canvas.style.top = Math.floor((vh - cssH) / 2) + 'px';
    var dpr = window.devicePixelRatio || 1;
    canvas.width = Math.round(cssW * dpr);
    canvas.height = Math.round(cssH * dpr);
    if (lastFrame) draw(lastFrame.ops, lastFrame.text);
  }
  window.addEventListener('resize', layout);

  function rgba(ops, i) {
    return 'rgba(' + ops[i] + ',' + ops[i + 1] + ',' + ops[i + 2] + ',' + ops[i + 3] / 255 + ')';
  }

  function roundedRect(x, y, w, h, r) {
    r = Math.max(0, Math.min(r, w / 2, h / 2));
    ctx.beginPath();
    if (r === 0) {
      ctx.rect(x, y, w, h);
      return;
    }
    ctx.moveTo(x + r, y);
    ctx.arcTo(x + w, y, x + w, y + h, r);
    ctx.arcTo(x + w, y + h, x, y + h, r);
    ctx.arcTo(x, y + h, x, y, r);
    ctx.arcTo(x, y, x + w, y, r);
    ctx.closePath();
  }

  function drawText(ops, i, text) {
    var x = ops[i + 1], y = ops[i + 2], w = ops[i + 3], h = ops[i + 4];
    var size = ops[i + 9], align = ALIGN[ops[i + 10]] || 'center', bold = ops[i + 11] ? 'bold ' : '';
    var lines = text.split('\n');
    ctx.fillStyle = rgba(ops, i + 5);
    ctx.textAlign = align;
    ctx.textBaseline = 'middle';
    // Shrink to fit the width, as the desktop frontend does.
    ctx.font = bold + size + 'px ' + FONT;
    var widest = 0;
    for (var l = 0; l < lines.length; l++) widest = Math.max(widest, ctx.measureText(lines[l]).width);
    if (widest > w && widest > 0) {
      size = Math.max(1, Math.floor(size * w / widest));
      ctx.font = bold + size + 'px ' + FONT;
    }
    var lineH = size * 1.2;
    var top = y + h / 2 - (lines.length - 1) * lineH / 2;
    var tx = align === 'left' ? x : align === 'right' ? x + w : x + w / 2;
    for (var k = 0; k < lines.length; k++) ctx.fillText(lines[k], tx, top + k * lineH);
  }

  function draw(ops, bytes) {
    var s = canvas.width / W;
    ctx.setTransform(s, 0, 0, s, 0, 0);
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, W, H);
    for (var i = 0; i + STRIDE <= ops.length; i += STRIDE) {
      if (ops[i] === BOX) {
        var x = ops[i + 1], y = ops[i + 2], w = ops[i + 3], h = ops[i + 4];
        var radius = ops[i + 14], borderWidth = ops[i + 13];
        roundedRect(x, y, w, h, radius);
        if (ops[i + 8] > 0) {
          ctx.fillStyle = rgba(ops, i + 5);
          ctx.fill();
        }
        if (borderWidth > 0 && ops[i + 12] > 0) {
          ctx.lineWidth = borderWidth;
          ctx.strokeStyle = rgba(ops, i + 9);
          ctx.stroke();
        }
        // The first full-canvas box is the scene's background.
        if (i === 0 && phone) document.body.style.background = rgba(ops, i + 5);
      } else if (ops[i] === TEXT) {
        var start = ops[i + 12], length = ops[i + 13];
        drawText(ops, i, decoder.decode(bytes.subarray(start, start + length)));
      }
    }
  }

  // Called by the game with its packed frame, copied out of wasm memory so
  // a resize can repaint it.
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
    }
    if (!audioPaused && audio.state === 'suspended') audio.resume();
  }
  function playClip() {
    if (audioPaused || !audio || audio.state !== 'running') return;
    // A short decaying tone with a noisy attack: the click.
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

  // Keys as on the desktop; must match web/page_frame.h.
  var KEYS = { ArrowUp: 1, ArrowDown: 2, ArrowLeft: 3, ArrowRight: 4, Tab: 5, Enter: 7, ' ': 7, Escape: 8 };
  window.addEventListener('keydown', function (e) {
    var key = KEYS[e.key];
    if (!key) return;
    if (key === 5 && e.shiftKey) key = 6;
    wakeAudio();
    e.preventDefault();
    if (running && !e.repeat) Module._tapsum_key(key);
  });

  function fatal(text) {
    console.error('tapsum: ' + text);
    message.textContent = text;
    message.hidden = false;
  }

  function callText(fn, arg) {
    if (!running) return null;
    if (arg === undefined) return Module.UTF8ToString(fn());
    var bytes = Module.lengthBytesUTF8(arg) + 1;
    var ptr = Module._malloc(bytes);
    Module.stringToUTF8(arg, ptr, bytes);
    try { return Module.UTF8ToString(fn(ptr)); } finally { Module._free(ptr); }
  }

  window.tapsumPage = { paint: paint, playClip: playClip, pauseAudio: pauseAudio, fatal: fatal };

  // For tests and the curious: the headless console's commands, and what
  // the current scene shows.
  window.tapsum = {
    ready: ready,
    command: function (line) { return callText(Module._tapsum_command, line); },
    state: function () { var s = callText(Module._tapsum_state); return s ? JSON.parse(s) : null; },
    firstFrameMs: function () { return firstFrameMs; },
    audioPaused: function () { return audioPaused; },
  };

  window.Module = {
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onAbort: function (what) { running = false; fatal('the game stopped: ' + what); },
    postRun: [function () { running = true; }],
  };

  layout();
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(function () { /* plays without offline copy */ });
  }
})();
