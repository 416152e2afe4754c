/*
 * Builds rounded shapes from concentric rings of vertices. Rings of one shape have the same number
 * of points and start at the same corner, so point i of one faces point i of the next and
 * triangles can join them. Shapes append to two shared buffers, with indices counted from the
 * start of the vertex buffer, until a flush draws them and empties both together.
 */
#include "frontend/shape_batch.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr float kHalfPi = 1.57079632679f;
}

// One segment for each 2.5 pixels of radius: 8 gives 3, 40 or more gives 16. The lower bound of 1
// keeps ring from dividing by zero.
int ShapeBatch::segmentsFor(float radius) { return std::clamp(static_cast<int>(radius / 2.5f), 1, 16); }

void ShapeBatch::ring(const SDL_FRect& r, float radius, float grow, int perCorner, SDL_Color color) {
  float x0 = r.x - grow, y0 = r.y - grow, x1 = r.x + r.w + grow, y1 = r.y + r.h + grow;
  // Capped at half the shorter side so that corner arcs do not overlap. At 0 a corner's points
  // coincide but are still added, which keeps rings equally long.
  float rad = std::max(0.0f, std::min(radius + grow, std::min(x1 - x0, y1 - y0) / 2));
  const float cx[4] = {x0 + rad, x1 - rad, x1 - rad, x0 + rad};
  const float cy[4] = {y0 + rad, y0 + rad, y1 - rad, y1 - rad};
  for (int corner = 0; corner < 4; ++corner) {
    float start = kHalfPi * static_cast<float>(corner + 2);  // 180°, 270°, 360°, 450°
    for (int i = 0; i <= perCorner; ++i) {
      float a = start + kHalfPi * static_cast<float>(i) / static_cast<float>(perCorner);
      SDL_Vertex v{};
      v.position = {cx[corner] + rad * std::cos(a), cy[corner] + rad * std::sin(a)};
      v.color = color;
      vertices_.push_back(v);
    }
  }
}

void ShapeBatch::band(int a, int b, int count) {
  for (int i = 0; i < count; ++i) {
    // Wraps round to close the ring: with count 16, point 15 joins point 0.
    int j = (i + 1) % count;
    indices_.insert(indices_.end(), {a + i, a + j, b + i, a + j, b + j, b + i});
  }
}

void ShapeBatch::fill(const SDL_FRect& r, float radius, SDL_Color color) {
  if (r.w <= 0 || r.h <= 0 || color.a == 0) return;
  int per = segmentsFor(radius);
  int count = 4 * (per + 1);
  SDL_Color clear = color;
  clear.a = 0;
  int centre = static_cast<int>(vertices_.size());
  SDL_Vertex mid{};
  mid.position = {r.x + r.w / 2, r.y + r.h / 2};
  mid.color = color;
  vertices_.push_back(mid);
  int core = static_cast<int>(vertices_.size());
  ring(r, radius, -0.5f, per, color);
  int edge = static_cast<int>(vertices_.size());
  ring(r, radius, 0.5f, per, clear);
  for (int i = 0; i < count; ++i) indices_.insert(indices_.end(), {centre, core + i, core + (i + 1) % count});
  band(core, edge, count);
}

void ShapeBatch::outline(const SDL_FRect& r, float radius, float width, SDL_Color color) {
  if (r.w <= 0 || r.h <= 0 || color.a == 0 || width <= 0) return;
  int per = segmentsFor(radius);
  int count = 4 * (per + 1);
  SDL_Color clear = color;
  clear.a = 0;
  // A line thinner than the fringe is drawn fainter rather than thinner.
  if (width < 1) color.a = static_cast<Uint8>(color.a * width);
  // A width of 3 puts the rings at +0.5, -0.5, -2.5 and -3.5, so each fade is centred on an edge
  // of the line.
  float inner = -std::max(width, 1.0f);
  int outerFade = static_cast<int>(vertices_.size());
  ring(r, radius, 0.5f, per, clear);
  int outer = static_cast<int>(vertices_.size());
  ring(r, radius, -0.5f, per, color);
  int in = static_cast<int>(vertices_.size());
  ring(r, radius, inner + 0.5f, per, color);
  int innerFade = static_cast<int>(vertices_.size());
  ring(r, radius, inner - 0.5f, per, clear);
  band(outerFade, outer, count);
  band(outer, in, count);
  band(in, innerFade, count);
}

void ShapeBatch::flush(SDL_Renderer* renderer) {
  if (!indices_.empty()) {
    // Without a texture SDL uses the renderer's draw blend mode, which must be alpha blending for
    // the fringe to fade.
    SDL_RenderGeometry(renderer, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
  }
  vertices_.clear();
  indices_.clear();
}

}  // namespace game
