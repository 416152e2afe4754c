#pragma once
// What a frontend draws for one frame: boxes and texts in paint order, in the
// 360x640 logical portrait canvas. Every frontend renders only these few
// primitives, so the game looks the same in a window, offscreen and in a
// browser.
//
// Texts are views: of the scene's own text elements, or of texts the list
// keeps itself (see keep()). They stay valid until the scene next changes,
// that is until the next frame, tap or list build. Where taps land is the
// canvas's hit map (view/hit_map.h), not the picture's business.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene_template.h"
#include "house_ads/advert_overlay.h"

namespace game {

struct DrawCommand {
  enum class Kind : unsigned char { Box, Text, Media };
  Kind kind = Kind::Box;
  Rect rect;
  // Box: filled with `fill` (alpha 0 for none), outlined with `border` of
  // `borderWidth` (0 for none), corners rounded by `radius`.
  Color fill{0, 0, 0, 0};
  Color border{0, 0, 0, 0};
  float borderWidth = 0;
  float radius = 0;
  // Text: one line (or lines split at '\n') placed in `rect`, centred
  // vertically, aligned horizontally; a frontend shrinks it to fit the width.
  std::string_view text;
  Color color{255, 255, 255, 255};
  float size = 24;
  TextAlign align = TextAlign::Center;
  bool bold = false;
  // Media: an ad server's video frame or image, fitted into `rect`; the
  // frontend decodes it (a frontend that cannot leaves the box beneath).
  AdvertMedia media;
};

class DrawList {
 public:
  void clear();
  void add(const DrawCommand& command) { commands_.push_back(command); }

  // Copies a text made for this frame (a countdown, say) into storage the
  // list owns and reuses, so the returned view lives as long as the list's
  // other texts.
  std::string_view keep(std::string_view text);

  const std::vector<DrawCommand>& commands() const { return commands_; }

 private:
  std::vector<DrawCommand> commands_;
  std::deque<std::string> kept_;  // a deque: growing it never moves a kept text
  std::size_t keptUsed_ = 0;
};

}  // namespace game
