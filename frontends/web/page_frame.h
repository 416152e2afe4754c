#pragma once
// One drawn frame of the page: the session's canvas (draw list, taps,
// focus) packed into a flat buffer the page's canvas code paints, and the
// page's pointer and keys handed to it.
#include <string>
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
  enum class Key {
    Up = 1,
    Down = 2,
    Left = 3,
    Right = 4,
    Next = 5,
    Previous = 6,
    Use = 7,
    Back = 8,
    Hint = 9,
    Onward = 10
  };
  void key(Key key);

 private:
  Canvas& canvas_;
  std::vector<float> ops_;
  std::string text_;
};

}  // namespace game
