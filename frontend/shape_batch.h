#pragma once
// Rounded rectangles and rounded outlines as triangles for SDL_RenderGeometry,
// with a one-pixel fringe that fades to clear, so edges and corners look
// smooth on every renderer, the software one included. Shapes queue up and
// go to the renderer in one call; the buffers are reused frame after frame.
#include <SDL.h>

#include <vector>

namespace game {

class ShapeBatch {
 public:
  // Rectangles are in output pixels.
  void fill(const SDL_FRect& r, float radius, SDL_Color color);
  void outline(const SDL_FRect& r, float radius, float width, SDL_Color color);
  void flush(SDL_Renderer* renderer);
  bool empty() const { return indices_.empty(); }

 private:
  // Points round the rectangle grown by `grow` (negative: shrunk), clockwise
  // from the top-left corner, `perCorner` + 1 points a corner.
  void ring(const SDL_FRect& r, float radius, float grow, int perCorner, SDL_Color color);
  // Triangles between two rings of equal length that start at `a` and `b`.
  void band(int a, int b, int count);
  static int segmentsFor(float radius);

  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace game
