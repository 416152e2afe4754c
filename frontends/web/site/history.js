// The browser's and the phone's Back: in a level it does what the level's
// Menu control does, at the menu it leaves the page as usual. A level has one
// history entry of its own above the page's, for as long as it shows.
'use strict';

(function () {
  var HOME = { 'Scenes/Menu': true, 'Scenes/Splash': true };  // scenes Back leaves from
  var MENU = 'Scenes/Menu';
  var BACK_KEY = 8;  // PageFrame::Key::Back (frontends/web/page_frame.h), as Escape sends it
  var scene = null;
  var entered = false;  // the level's entry is the current one
  var ours = 0;  // our own history.back() and forward() calls still to arrive

  function enter() {
    history.pushState({ tapsum: 'level' }, '');
    entered = true;
  }

  document.addEventListener('tapsum-scene', function (e) {
    scene = e.detail;
    if (!HOME[scene] && !entered) {
      enter();
    } else if (scene === MENU && entered) {
      // Back at the menu by the game's own control: the next Back leaves.
      entered = false;
      ours++;
      history.back();
    }
  });

  window.addEventListener('popstate', function () {
    if (ours > 0) {
      ours--;
      return;
    }
    if (!entered) return;
    entered = false;
    // A stopped game takes no keys: Back then leaves as on any page.
    if (!window.Module._tapsum_key(BACK_KEY)) return;
    // Back closed an advert instead, or the level had no way back: the
    // player stays, and steps forward onto the level's entry again (a new
    // entry made without a tap could let the browser skip the page's own).
    // A menu arriving later drops it.
    requestAnimationFrame(function () {
      requestAnimationFrame(function () {
        if (HOME[scene] || entered) return;
        entered = true;
        ours++;
        history.forward();
      });
    });
  });
})();
