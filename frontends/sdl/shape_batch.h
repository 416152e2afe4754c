#pragma once
// Rounded boxes (a fill, an outline, or both) for an SDL_Renderer, drawn from
// textures made once per box shape, so a steady frame makes nothing new.
//
// A box's edges fade over a pixel, so edges and corners look smooth on every
// renderer, the software one included. Its picture is cut in nine: the four
// corners are copied from a small texture (the box with its straight middle
// taken out); the straight edges and the inside, whose pixels repeat along a
// whole row or column, are rectangles of one colour each (an opaque one
// copied from a texture of that colour). Every pixel is drawn exactly once,
// so a translucent box blends once everywhere.
//
// Each box waits for the next one: what the next one's solid inside will
// cover (a button over its shadow) is not drawn at all.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace game {

class ShapeBatch {
 public:
  explicit ShapeBatch(SDL_Renderer* renderer);
  ~ShapeBatch();
  ShapeBatch(const ShapeBatch&) = delete;
  ShapeBatch& operator=(const ShapeBatch&) = delete;

  // A box in output pixels, filled with `fill` and outlined just inside its
  // edge by `borderWidth` pixels of `border` (alpha 0 for either: none).
  void box(const SDL_FRect& r, float radius, SDL_Color fill, SDL_Color border, float borderWidth);
  // Draws the box still waiting; call before drawing anything else.
  void flush();
  // Drops the textures of boxes not drawn for a while, once there are many.
  void endFrame();

 private:
  // What makes a box's picture: where it starts inside its first pixel, its
  // size, corners and colours. Two boxes of equal keys look the same.
  struct Key {
    float fx, fy, w, h, radius, borderWidth;
    std::uint32_t fill, border;
    bool operator==(const Key&) const = default;
  };

  // Pixels of one colour in the straight parts (rows across the top and
  // bottom edges, columns down the sides, the inside), as one rectangle
  // counted from the box's first pixel.
  struct Run {
    SDL_Rect rect;
    SDL_Color color;
  };
  struct Shape {
    SDL_Texture* corners = nullptr;  // the whole box when no straight middle repeats
    // The box's size in whole pixels, and how many of them at each side
    // belong to the corners; 0 on an axis with no repeating middle.
    int width = 0, height = 0, left = 0, right = 0, top = 0, bottom = 0;
    bool middleX = false, middleY = false;
    std::vector<Run> runs;
    std::uint64_t lastUsed = 0;
  };
  struct Hash {
    std::size_t operator()(const Key& k) const;
  };

  // A box placed in the output, waiting to be drawn.
  struct Placed {
    const Shape* shape = nullptr;
    int x = 0, y = 0;
  };

  // A texture of one opaque colour, copied from to fill with it.
  struct Solid {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::uint64_t lastUsed = 0;
  };

  Shape make(const Key& key) const;
  void fillOpaque(SDL_Color color, const SDL_Rect* rects, int count);
  // The part of `at` that is one opaque colour: what drawing it hides.
  SDL_Rect solid(const Placed& at) const;
  void draw(const Placed& at, const SDL_Rect& hidden);

  SDL_Renderer* renderer_;
  SDL_PixelFormat* format_;
  std::unordered_map<Key, Shape, Hash> shapes_;
  std::unordered_map<std::uint32_t, Solid> solids_;  // by colour
  Placed waiting_;
  std::vector<SDL_Rect> rects_;  // one colour's rectangles, reused
  std::uint64_t frame_ = 0;
};

}  // namespace game
