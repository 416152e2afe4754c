#pragma once
// The 360x640 canvas fitted into a window of any size with its aspect kept:
// the largest scale that fits, centred, with bars on the long side.
namespace game {

struct Letterbox {
  float scale = 1;
  float x = 0, y = 0;  // where the canvas's top-left corner lands, in pixels

  // Fits the canvas into `width` x `height` output pixels.
  static Letterbox fit(int width, int height);
  // A point in output pixels, in canvas coordinates (it may lie outside).
  void toCanvas(float px, float py, float& cx, float& cy) const {
    cx = (px - x) / scale;
    cy = (py - y) / scale;
  }
};

}  // namespace game
