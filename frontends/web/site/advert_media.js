// An ad server's creative over the canvas: where the game's frame has a
// Media command (packed by frontends/web/page_frame.cpp), a <video> or, for
// a banner's image, an <img> is laid over that rect of the canvas, the
// picture fitted inside it. A frame without one hides it; a creative the
// browser cannot show is told to the game once.
'use strict';

var tapsumAdvertMedia = (function () {
  var STRIDE = 16, MEDIA = 2;
  var decoder = new TextDecoder();
  var video = null;
  var images = [];
  var told = {};

  function tell(uri, why) {
    if (told[uri] || !window.Module || !Module._tapsum_media_failed) return;
    told[uri] = true;
    tapsumFetch.withTexts([uri, 'cannot show ' + uri + ': ' + why], Module._tapsum_media_failed);
  }

  function element(tag) {
    var e = document.createElement(tag);
    e.className = 'advert-media';
    // Over the canvas but never in the way: taps reach the game's advert.
    e.style.cssText = 'position:absolute;pointer-events:none;object-fit:contain;margin:0;padding:0;border:0';
    e.hidden = true;
    e.addEventListener('error', function () {
      var uri = e.dataset.uri;
      if (!uri) return;
      e.hidden = true;
      tell(uri, (e.error && e.error.message) || 'the browser cannot decode it');
    });
    document.body.appendChild(e);
    return e;
  }

  function makeVideo() {
    var v = element('video');
    v.playsInline = true;
    v.setAttribute('playsinline', '');
    v.preload = 'auto';
    return v;
  }

  // The canvas rect x, y, w, h in page pixels.
  function place(e, canvas, W, H, x, y, w, h) {
    var r = canvas.getBoundingClientRect();
    var sx = r.width / W, sy = r.height / H;
    e.style.left = (r.left + window.scrollX + x * sx) + 'px';
    e.style.top = (r.top + window.scrollY + y * sy) + 'px';
    e.style.width = (w * sx) + 'px';
    e.style.height = (h * sy) + 'px';
    e.hidden = false;
  }

  function isImage(type) { return /^image\/(png|jpeg|jpg|gif)\b/i.test(type); }

  function playVideo(canvas, W, H, ops, i, uri) {
    if (!video) video = makeVideo();
    video.muted = ops[i + 10] !== 0;
    if (video.dataset.uri !== uri) {
      video.dataset.uri = uri;
      video.src = uri;
      // An advert shown part-way (the page reloaded, say) starts where it is.
      if (ops[i + 9] > 0) video.currentTime = ops[i + 9];
    }
    if (told[uri]) return;
    place(video, canvas, W, H, ops[i + 1], ops[i + 2], ops[i + 3], ops[i + 4]);
    if (video.paused && !video.ended && !video.dataset.starting) {
      video.dataset.starting = '1';
      var started = video.play();
      var done = function () { delete video.dataset.starting; };
      if (started && started.then) started.then(done, done); else done();
    }
  }

  function stopVideo() {
    if (!video || !video.dataset.uri) return;
    video.pause();
    video.hidden = true;
    delete video.dataset.uri;
    video.removeAttribute('src');
    video.load();  // lets the old creative's connection and buffers go
  }

  // After each paint, with the packed frame and its texts.
  function show(canvas, W, H, ops, bytes) {
    var playing = false, shownImages = 0;
    for (var i = 0; i + STRIDE <= ops.length; i += STRIDE) {
      if (ops[i] !== MEDIA) continue;
      var uri = decoder.decode(bytes.subarray(ops[i + 5], ops[i + 5] + ops[i + 6]));
      var type = decoder.decode(bytes.subarray(ops[i + 7], ops[i + 7] + ops[i + 8]));
      if (!/^(https?|file):/i.test(uri)) continue;
      if (!isImage(type)) {
        if (!playing) playVideo(canvas, W, H, ops, i, uri);  // one video at a time
        playing = true;
        continue;
      }
      if (shownImages === images.length) images.push(element('img'));
      var image = images[shownImages++];
      if (image.dataset.uri !== uri) {
        image.dataset.uri = uri;
        image.src = uri;
      }
      if (!told[uri]) place(image, canvas, W, H, ops[i + 1], ops[i + 2], ops[i + 3], ops[i + 4]);
    }
    if (!playing) stopVideo();
    for (var k = shownImages; k < images.length; k++) images[k].hidden = true;
  }

  return { show: show };
})();
