#pragma once
// Renders a draw list with an SDL_Renderer: the canvas letterboxed into the
// output, boxes as smooth rounded shapes, texts from the text cache. The
// window and the offscreen surface both draw through this.
//
// Most of a frame is the last one again: the background, the slots, the
// labels. The list up to its first Media command (a playing video changes
// every frame) is kept drawn in a layer of the output's size and format: a
// frame copies it and draws only the rest on top. Where commands changed in
// place, the layer is drawn again only in the pixels they cover, with every
// command that reaches there; a list unlike the last one (a new scene) is
// drawn whole, and the layer drawn afresh once a frame repeats it. The
// picture is the same, pixel for pixel, as the whole list drawn afresh.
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
  // (a renderer of a surface) no layer, every frame drawn whole. Texts are
  // drawn with `faces`, which must outlive it; without, it opens its own
  // and throws FatalError when it cannot.
  explicit DrawListRenderer(SDL_Renderer* renderer, Uint32 outputFormat = SDL_PIXELFORMAT_UNKNOWN,
                            FontFaces* faces = nullptr);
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

  // The last frame: how many of its commands came from the layer (0: it was
  // drawn whole), and how many were drawn, into the layer or over it.
  std::size_t layered() const { return layered_; }
  std::size_t redrawn() const { return redrawn_; }

 private:
  // Makes the layer show the list's first `end` commands; false when the
  // frame is better drawn whole, or the renderer cannot draw into it.
  bool updateLayer(const DrawList& list, std::size_t end, int width, int height);
  // Draws the layer again where the list's commands [from, end) differ from
  // the last frame's, which had as many; those before `from` are the same.
  void patchLayer(const DrawList& list, std::size_t from, std::size_t end);
  // Draws commands [from, to) of `list` onto the current target.
  void draw(const DrawList& list, std::size_t from, std::size_t to);
  void drawText(const DrawCommand& c);
  // Where a text's picture goes, in output pixels; null when it has none.
  const TextCache::Text* placeText(const DrawCommand& c, SDL_FRect& dest);
  // The output pixels a command may touch, its fading edges included.
  SDL_Rect bounds(const DrawCommand& c);
  // Clears the current target unless the list's first box covers it.
  void clear(const DrawList& list, int width, int height);
  void setCanvasClip();
  // Copies the list's first `end` commands and where they draw, for the
  // next frame.
  void remember(const DrawList& list, std::size_t end);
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
  bool layerShown_ = false;  // the layer shows the remembered commands
  std::size_t layered_ = 0, redrawn_ = 0;
  std::atomic<bool> targetsLost_ = false;  // told by SDL's event watch
  // The last frame's commands up to its first Media and where each draws;
  // their texts are views of `rememberedTexts_`. All reused from frame to
  // frame.
  std::vector<DrawCommand> remembered_;
  std::vector<SDL_Rect> rememberedBounds_;
  std::string rememberedTexts_;
};

}  // namespace game
