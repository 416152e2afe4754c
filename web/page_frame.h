#pragma once
// One drawn frame of the page: the runtime's draw list packed into a buffer
// the page's canvas code reads, and taps and keys handed back to the game.
#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace game {

class PageFrame {
 public:
  explicit PageFrame(Runtime& runtime);
  // Packs the current draw list and asks the page to paint it.
  void draw();

  enum class Pointer { Down = 0, Move = 1, Up = 2, Leave = 3 };
  void pointer(Pointer kind, float x, float y);
  enum class Key { Up = 1, Down = 2, Left = 3, Right = 4, Next = 5, Previous = 6, Use = 7, Back = 8 };
  void key(Key key);

 private:
  Runtime& runtime_;
  std::vector<float> ops_;
  std::string text_;
};

}  // namespace game
