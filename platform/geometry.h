#pragma once
// Colours, rectangles and looks in the game's logical canvas: what a scene
// file gives an object to be drawn with, and what the view draws.
#include <cstdint>
#include <optional>

namespace game {

// The logical portrait canvas every frontend scales to its screen.
inline constexpr float kCanvasWidth = 360;
inline constexpr float kCanvasHeight = 640;

struct Color {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(const Color&, const Color&) = default;
};

// Rectangle in the 360x640 logical portrait canvas, top-left origin.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
};

enum class TextAlign { Left, Center, Right };

// How an object is drawn. Objects without a fill draw no background.
struct Look {
  std::optional<Color> fill;
  std::optional<Color> border;
  float radius = 0;
  Color textColor{255, 255, 255, 255};
  float textSize = 24;
  TextAlign align = TextAlign::Center;
  bool bold = false;
};

}  // namespace game
