// A short buzz with the game's pick and match sounds where the device can
// vibrate. The page calls it where it plays a clip, so mute stops it too.
'use strict';

var tapsumVibrate = (function () {
  // By clip name, in navigator.vibrate's milliseconds (on, off, on, ...).
  var PATTERNS = { pick: 15, match: [30, 60, 40] };
  return function (clip) {
    var pattern = PATTERNS[clip];
    if (pattern === undefined || typeof navigator.vibrate !== 'function') return;
    try { navigator.vibrate(pattern); } catch (e) { /* refused, e.g. before the first tap */ }
  };
})();
