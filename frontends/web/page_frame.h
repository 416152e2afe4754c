#pragma once
// One drawn frame of the page: the session's canvas (draw list, taps,
// focus) packed into a flat buffer the page's canvas code paints, the same
// frame described for the page's screen reader layer (site/access.js), and
// the page's pointer, keys and layer's controls handed to it.
#include <string>
#include <string_view>
#include <vector>

#include "view/canvas.h"

namespace game {

class PageFrame {
 public:
  explicit PageFrame(Canvas& canvas) : canvas_(canvas) { ops_.reserve(4096); }
  // Packs the current draw list and asks the page to paint it.
  void draw();

  // Codes shared with frontends/web/site/page.js.
  enum class Pointer { Down = 0, Move = 1, Up = 2, Leave = 3 };
  void pointer(Pointer kind, float x, float y);
  enum class Key { Up = 1, Down = 2, Left = 3, Right = 4, Next = 5, Previous = 6, Use = 7, Back = 8 };
  void key(Key key);
  // The layer's control at `path` was used, or took the focus.
  void activate(std::string_view path);
  void focus(std::string_view path);

 private:
  // Hands the page the described frame when the picture or focus changed.
  void mirror();

  Canvas& canvas_;
  std::vector<float> ops_, lastOps_;
  std::string text_, lastText_;
  std::string lastFocus_;
  bool lastFocusShown_ = false;
  AccessibleFrame described_;
  std::string mirrored_, lastMirrored_;
};

}  // namespace game
