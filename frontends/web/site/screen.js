// Where the portrait canvas may go: the screen less its safe-area insets
// (notches, rounded corners, the home bar). In a landscape viewport too low
// for the smallest number buttons to stay big enough for a finger, a note
// over the whole page asks to turn the phone upright.
'use strict';

var tapsumScreen = (function () {
  var TURN_TEXT = 'Turn your phone upright to play';
  // Logical height of the smallest number buttons (scenes/Boards/SoHardBoard.json).
  var SMALLEST_BUTTON = 50;
  var FINGER = 44;  // CSS px: the least a fingertip hits reliably

  // A hidden element spanning the safe area, so the browser works out the insets.
  var safe = document.createElement('div');
  safe.id = 'safe-area';
  var note = document.createElement('div');
  note.id = 'turn-note';
  note.setAttribute('role', 'alert');
  note.textContent = TURN_TEXT;
  note.hidden = true;
  document.body.appendChild(safe);
  document.body.appendChild(note);

  // The largest box of the canvas's shape inside the safe area, centred.
  function fit(w, h) {
    var r = safe.getBoundingClientRect();
    var scale = Math.min(r.width / w, r.height / h);
    note.hidden = !(r.width > r.height && scale * SMALLEST_BUTTON < FINGER);
    if (!note.hidden && window.tapsumText) note.textContent = window.tapsumText('page.turnUpright', TURN_TEXT);
    return { left: r.left, top: r.top, width: r.width, height: r.height, scale: scale };
  }

  return { fit: fit };
})();
