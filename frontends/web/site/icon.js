// Draws the game's icon scene (360x360 at the canvas' top left) into a
// square canvas: ?size=N sets its pixels, ?safe=1 shrinks the picture into
// the middle for launchers that cut it to a circle.
'use strict';

(function () {
  var query = new URLSearchParams(location.search);
  var size = Number(query.get('size')) || 512;
  var safe = query.get('safe') === '1';
  var canvas = document.getElementById('icon');
  canvas.width = canvas.height = size;
  var ctx = canvas.getContext('2d');
  var done;
  window.tapsumIcon = new Promise(function (resolve) { done = resolve; });

  window.tapsumPage = {
    paint: function (ops, text) {
      var k = size / 360;
      if (safe) {
        // The background fills the square; the picture keeps to its middle.
        ctx.setTransform(k, 0, 0, k, 0, 0);
        tapsumRender(ctx, ops.slice(0, 16), text);
        var inner = 0.72;
        ctx.setTransform(k * inner, 0, 0, k * inner, size * (1 - inner) / 2, size * (1 - inner) / 2);
      } else {
        ctx.setTransform(k, 0, 0, k, 0, 0);
      }
      tapsumRender(ctx, ops, text);
      done(canvas.toDataURL('image/png'));
    },
    playClip: function () {},
    pauseAudio: function () {},
    fatal: function (text) { console.error('tapsum: ' + text); },
  };
  window.Module = { arguments: ['--icon'] };
})();
