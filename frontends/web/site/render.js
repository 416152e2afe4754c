// Paints the game's draw list, packed by frontends/web/page_frame.cpp, on a 2D canvas
// context in the 360x640 logical canvas: the page and the icon maker share it.
'use strict';

var tapsumRender = (function () {
  // Fields of one packed draw command; must match frontends/web/page_frame.cpp.
  var STRIDE = 16;
  var BOX = 0, TEXT = 1;
  var ALIGN = ['left', 'center', 'right'];
  var FONT = '"DejaVu Sans", sans-serif';
  var decoder = new TextDecoder();
  var ctx = null;
  // The context's text state as this frame last set it: a canvas parses a
  // font afresh at every assignment, even of the font it has.
  var font = null, align = null;
  // Text widths by font, kept from frame to frame: a frame shows the same
  // few texts as the last.
  var widths = new Map();
  // No face draws a printable ASCII character wider than this many ems, so
  // a line of them that fits this way fits: measuring it, the first time a
  // font is used, costs more than the drawing.
  var WIDEST_EM = 1.25;

  function setFont(f) {
    if (f !== font) ctx.font = font = f;
  }

  // The width of `line` in the current font, or 0 when at `size` it surely
  // fits in `room`.
  function widthOf(line, size, room) {
    if (line.length * size * WIDEST_EM <= room && /^[ -~]*$/.test(line)) return 0;
    var key = font + '\n' + line;
    var w = widths.get(key);
    if (w === undefined) {
      if (widths.size > 1000) widths.clear();
      widths.set(key, w = ctx.measureText(line).width);
    }
    return w;
  }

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
    var size = ops[i + 9], textAlign = ALIGN[ops[i + 10]] || 'center', bold = ops[i + 11] ? 'bold ' : '';
    var lines = text.split('\n');
    ctx.fillStyle = rgba(ops, i + 5);
    if (textAlign !== align) ctx.textAlign = align = textAlign;
    // Shrink to fit the width, as the desktop frontend does.
    setFont(bold + size + 'px ' + FONT);
    var widest = 0;
    for (var l = 0; l < lines.length; l++) widest = Math.max(widest, widthOf(lines[l], size, w));
    if (widest > w && widest > 0) {
      size = Math.max(1, Math.floor(size * w / widest));
      setFont(bold + size + 'px ' + FONT);
    }
    var lineH = size * 1.2;
    var top = y + h / 2 - (lines.length - 1) * lineH / 2;
    var tx = textAlign === 'left' ? x : textAlign === 'right' ? x + w : x + w / 2;
    for (var k = 0; k < lines.length; k++) ctx.fillText(lines[k], tx, top + k * lineH);
  }

  // Paints the commands in the context's current transform; returns the
  // colour of the first box, the scene's background.
  return function render(context, ops, bytes) {
    ctx = context;
    font = align = null;
    ctx.textBaseline = 'middle';
    var background = null;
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
        if (i === 0) background = rgba(ops, i + 5);
      } else if (ops[i] === TEXT) {
        var start = ops[i + 12], length = ops[i + 13];
        drawText(ops, i, decoder.decode(bytes.subarray(start, start + length)));
      }
    }
    return background;
  };

})();
