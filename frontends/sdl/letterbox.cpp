/*
 * Takes the smaller of the two axis ratios and halves what is left over: 720x1600 gives scale 2, x
 * 0 and y 160.
 */
#include "frontends/sdl/letterbox.h"

#include <algorithm>

#include "view/draw_list.h"

namespace game {

Letterbox Letterbox::fit(int width, int height) {
  Letterbox box;
  // Sizes below 1 count as 1, so the scale stays above zero and toCanvas can divide by it.
  float w = static_cast<float>(std::max(width, 1)), h = static_cast<float>(std::max(height, 1));
  box.scale = std::min(w / kCanvasWidth, h / kCanvasHeight);
  box.x = (w - kCanvasWidth * box.scale) / 2;
  box.y = (h - kCanvasHeight * box.scale) / 2;
  return box;
}

}  // namespace game
