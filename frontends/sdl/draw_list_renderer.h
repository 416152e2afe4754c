#pragma once
// Renders a draw list with an SDL_Renderer: the canvas letterboxed into the
// output, boxes as smooth rounded shapes, texts from the text cache. The
// window and the offscreen surface both draw through this.
#include <SDL.h>

#include "frontends/sdl/letterbox.h"
#include "frontends/sdl/media_painter.h"
#include "frontends/sdl/shape_batch.h"
#include "frontends/sdl/text_cache.h"
#include "view/draw_list.h"

namespace game {

class DrawListRenderer {
 public:
  // Throws std::runtime_error when the fonts cannot be opened.
  explicit DrawListRenderer(SDL_Renderer* renderer);

  // Clears the output and draws the list into it; the caller presents.
  void render(const DrawList& list, int outputWidth, int outputHeight);
  // The same with the canvas placed at `box` (a part of it may fall outside
  // the output, as for the icon, which is the canvas's top square).
  void render(const DrawList& list, const Letterbox& box);

  // Plays and shows the lists' Media commands.
  MediaPainter& media() { return media_; }

 private:
  void drawText(const DrawCommand& c);

  SDL_Renderer* renderer_;
  TextCache texts_;
  ShapeBatch shapes_;
  MediaPainter media_;
  Letterbox box_;
};

}  // namespace game
