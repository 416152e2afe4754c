#pragma once
// Rounded rectangles and rounded outlines for an SDL_Renderer, with a
// one-pixel fringe that fades to clear, so edges and corners look smooth on
// every renderer, the software one included.
//
// An opaque shape's inside goes out as whole-pixel rectangles (a plus between
// the corners), which every renderer fills fast, even the software one at a
// large window's size; only its corners, its fringe and the strips up to
// whole pixels are triangles for SDL_RenderGeometry. A translucent shape is
// one fan of triangles, so it is blended exactly once everywhere.
// Triangles queue up and go to the renderer together; the buffers are
// reused frame after frame.
#include <SDL.h>

#include <vector>

namespace game {

class ShapeBatch {
 public:
  explicit ShapeBatch(SDL_Renderer* renderer) : renderer_(renderer) {}

  // Rectangles are in output pixels.
  void fill(const SDL_FRect& r, float radius, SDL_Color color);
  void outline(const SDL_FRect& r, float radius, float width, SDL_Color color);
  // Sends the queued triangles; call before drawing anything else.
  void flush();
  bool empty() const { return indices_.empty(); }

 private:
  // Points round the rectangle grown by `grow` (negative: shrunk), clockwise
  // from the top-left corner, `perCorner` + 1 points a corner.
  void ring(const SDL_FRect& r, float radius, float grow, int perCorner, SDL_Color color);
  // Triangles between two rings of equal length that start at `a` and `b`.
  void band(int a, int b, int count);
  int vertex(float x, float y, SDL_Color color);
  // Whole-pixel rectangles, drawn at once (queued triangles must go first).
  void rectangles(const SDL_FRect* rects, int count, SDL_Color color);
  void triangle(int a, int b, int c) { indices_.insert(indices_.end(), {a, b, c}); }
  static int segmentsFor(float radius);

  SDL_Renderer* renderer_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace game
