#pragma once
// Renders a draw list with an SDL_Renderer: the canvas letterboxed into the
// output, boxes as smooth rounded shapes, texts from the text cache. The
// window and the offscreen surface both draw through this.
//
// Most of a frame is the last one again: the background, the slots, the
// labels. The start of the list that is unchanged since the last frame is
// kept drawn in a layer of the output's size and format; a frame copies it
// and draws only the rest on top, so the picture is the same, pixel for
// pixel, as the whole list drawn afresh. A Media command ends what is kept
// (a playing video changes every frame).
#include <SDL.h>

#include <atomic>
#include <string>
#include <vector>

#include "frontends/sdl/letterbox.h"
#include "frontends/sdl/media_painter.h"
#include "frontends/sdl/shape_batch.h"
#include "frontends/sdl/text_cache.h"
#include "view/draw_list.h"

namespace game {

class DrawListRenderer {
 public:
  // `outputFormat` is the pixel format the renderer draws into, which the
  // layer must share to give the same pixels; unknown: a window's own, or
  // (a renderer of a surface) no layer, every frame drawn whole. Throws
  // std::runtime_error when the fonts cannot be opened.
  explicit DrawListRenderer(SDL_Renderer* renderer, Uint32 outputFormat = SDL_PIXELFORMAT_UNKNOWN);
  ~DrawListRenderer();
  DrawListRenderer(const DrawListRenderer&) = delete;
  DrawListRenderer& operator=(const DrawListRenderer&) = delete;

  // Clears the output and draws the list into it; the caller presents.
  void render(const DrawList& list, int outputWidth, int outputHeight);
  // The same with the canvas placed at `box` (a part of it may fall outside
  // the output, as for the icon, which is the canvas's top square).
  void render(const DrawList& list, const Letterbox& box);

  // Plays and shows the lists' Media commands.
  MediaPainter& media() { return media_; }

  // How many of the last frame's commands came from the layer (0: the frame
  // was drawn whole).
  std::size_t layered() const { return layered_; }

 private:
  // Makes the layer hold the list's first `kept` commands; false when the
  // renderer cannot draw into it.
  bool updateLayer(const DrawList& list, std::size_t kept, int width, int height);
  // Draws commands [from, to) of `list` onto the current target.
  void draw(const DrawList& list, std::size_t from, std::size_t to);
  void drawText(const DrawCommand& c);
  // Clears the current target unless the list's first box covers it.
  void clear(const DrawList& list, int width, int height);
  void setCanvasClip();
  // How many of the list's first commands equal the last frame's.
  std::size_t unchangedStart(const DrawList& list) const;
  // Copies the list's commands up to its first Media, for the next frame.
  void remember(const DrawList& list);
  void dropLayer();
  static int onEvent(void* self, SDL_Event* event);

  SDL_Renderer* renderer_;
  TextCache texts_;
  ShapeBatch shapes_;
  MediaPainter media_;
  Letterbox box_;
  SDL_Rect canvas_{};

  Uint32 format_;
  SDL_Texture* layer_ = nullptr;
  int layerWidth_ = 0, layerHeight_ = 0;
  Letterbox layerBox_;
  std::size_t inLayer_ = 0;  // the commands the layer holds, from the first
  std::size_t layered_ = 0;
  std::atomic<bool> targetsLost_ = false;  // told by SDL's event watch
  // The last frame's commands up to its first Media; their texts are views
  // of `rememberedTexts_`, both reused from frame to frame.
  std::vector<DrawCommand> remembered_;
  std::string rememberedTexts_;
};

}  // namespace game
