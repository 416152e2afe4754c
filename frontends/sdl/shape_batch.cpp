#include "frontends/sdl/shape_batch.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr float kHalfPi = 1.57079632679f;
constexpr float kFringe = 0.5f;  // half the width of the fading edge

bool whole(float v) { return v == std::floor(v); }
}  // namespace

int ShapeBatch::segmentsFor(float radius) { return std::clamp(static_cast<int>(radius / 2.5f), 1, 16); }

int ShapeBatch::vertex(float x, float y, SDL_Color color) {
  SDL_Vertex v{};
  v.position = {x, y};
  v.color = color;
  vertices_.push_back(v);
  return static_cast<int>(vertices_.size()) - 1;
}

void ShapeBatch::ring(const SDL_FRect& r, float radius, float grow, int perCorner, SDL_Color color) {
  float x0 = r.x - grow, y0 = r.y - grow, x1 = r.x + r.w + grow, y1 = r.y + r.h + grow;
  float rad = std::max(0.0f, std::min(radius + grow, std::min(x1 - x0, y1 - y0) / 2));
  const float cx[4] = {x0 + rad, x1 - rad, x1 - rad, x0 + rad};
  const float cy[4] = {y0 + rad, y0 + rad, y1 - rad, y1 - rad};
  for (int corner = 0; corner < 4; ++corner) {
    float start = kHalfPi * static_cast<float>(corner + 2);  // 180°, 270°, 360°, 450°
    for (int i = 0; i <= perCorner; ++i) {
      float a = start + kHalfPi * static_cast<float>(i) / static_cast<float>(perCorner);
      vertex(cx[corner] + rad * std::cos(a), cy[corner] + rad * std::sin(a), color);
    }
  }
}

void ShapeBatch::band(int a, int b, int count) {
  for (int i = 0; i < count; ++i) {
    int j = (i + 1) % count;
    indices_.insert(indices_.end(), {a + i, a + j, b + i, a + j, b + j, b + i});
  }
}

void ShapeBatch::fill(const SDL_FRect& r, float radius, SDL_Color color) {
  if (r.w <= 0 || r.h <= 0 || color.a == 0) return;
  const float rad = std::clamp(radius, 0.0f, std::min(r.w, r.h) / 2);
  if (rad == 0 && whole(r.x) && whole(r.y) && whole(r.w) && whole(r.h)) {
    // On the pixel grid already (the advert's veil, say): no fringe to fade.
    flush();
    rectangles(&r, 1, color);
    return;
  }
  const int per = segmentsFor(rad);
  const int count = 4 * (per + 1);
  SDL_Color clear = color;
  clear.a = 0;
  // The fringe: from the solid edge half a pixel inside to clear half a pixel out.
  const int core = static_cast<int>(vertices_.size());
  ring(r, rad, -kFringe, per, color);
  const int edge = static_cast<int>(vertices_.size());
  ring(r, rad, kFringe, per, clear);
  band(core, edge, count);

  // The plus of whole pixels inside the solid edge: straight edges at i*,
  // the corners' inner ends at c* (where the solid edge's arcs begin).
  const float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
  const float bend = std::max(rad, kFringe);
  const float ix0 = std::ceil(x0 + kFringe), iy0 = std::ceil(y0 + kFringe);
  const float ix1 = std::floor(x1 - kFringe), iy1 = std::floor(y1 - kFringe);
  const float cx0 = std::ceil(x0 + bend), cy0 = std::ceil(y0 + bend);
  const float cx1 = std::floor(x1 - bend), cy1 = std::floor(y1 - bend);
  // Only an opaque shape may be split: where the renderer's triangles and
  // rectangles meet they overlap a pixel, which only shows through a
  // translucent colour. A translucent or small shape is one fan.
  if (color.a != 255 || cx1 - cx0 < 4 || cy1 - cy0 < 4) {
    int mid = vertex(x0 + r.w / 2, y0 + r.h / 2, color);
    for (int i = 0; i < count; ++i) triangle(mid, core + i, core + (i + 1) % count);
    return;
  }
  // The triangles reach a pixel into the plus, so no pixel falls between.
  const float t = 1;
  const float notch[4][2] = {{cx0 + t, cy0 + t}, {cx1 - t, cy0 + t}, {cx1 - t, cy1 - t}, {cx0 + t, cy1 - t}};
  const float enter[4][2] = {{ix0 + t, cy0 + t}, {cx1 - t, iy0 + t}, {ix1 - t, cy1 - t}, {cx0 + t, iy1 - t}};
  const float leave[4][2] = {{cx0 + t, iy0 + t}, {ix1 - t, cy0 + t}, {cx1 - t, iy1 - t}, {ix0 + t, cy1 - t}};
  // Each corner: a fan from its notch in the plus over its arc, closed to the
  // plus's points on the edges before and after it, in the ring's order
  // (top-left, top-right, bottom-right, bottom-left).
  int enters[4], leaves[4];
  for (int k = 0; k < 4; ++k) {
    const int arc = core + k * (per + 1);
    const int q = vertex(notch[k][0], notch[k][1], color);
    enters[k] = vertex(enter[k][0], enter[k][1], color);
    leaves[k] = vertex(leave[k][0], leave[k][1], color);
    triangle(enters[k], arc, q);
    for (int i = 0; i < per; ++i) triangle(q, arc + i, arc + i + 1);
    triangle(q, arc + per, leaves[k]);
  }
  // The straight strips between one corner's arc and the next one's.
  for (int k = 0; k < 4; ++k) {
    const int next = (k + 1) % 4;
    const int from = core + k * (per + 1) + per, to = core + next * (per + 1);
    triangle(from, to, enters[next]);
    triangle(from, enters[next], leaves[k]);
  }

  flush();
  const SDL_FRect plus[3] = {{ix0, cy0, ix1 - ix0, cy1 - cy0},
                             {cx0, iy0, cx1 - cx0, cy0 - iy0},
                             {cx0, cy1, cx1 - cx0, iy1 - cy1}};
  rectangles(plus, 3, color);
}

void ShapeBatch::rectangles(const SDL_FRect* rects, int count, SDL_Color color) {
  // An opaque colour is a plain copy: the fastest fill there is.
  SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_RenderFillRectsF(renderer_, rects, count);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void ShapeBatch::outline(const SDL_FRect& r, float radius, float width, SDL_Color color) {
  if (r.w <= 0 || r.h <= 0 || color.a == 0 || width <= 0) return;
  int per = segmentsFor(radius);
  int count = 4 * (per + 1);
  SDL_Color clear = color;
  clear.a = 0;
  // A line thinner than the fringe is drawn fainter rather than thinner.
  if (width < 1) color.a = static_cast<Uint8>(color.a * width);
  float inner = -std::max(width, 1.0f);
  int outerFade = static_cast<int>(vertices_.size());
  ring(r, radius, kFringe, per, clear);
  int outer = static_cast<int>(vertices_.size());
  ring(r, radius, -kFringe, per, color);
  int in = static_cast<int>(vertices_.size());
  ring(r, radius, inner + kFringe, per, color);
  int innerFade = static_cast<int>(vertices_.size());
  ring(r, radius, inner - kFringe, per, clear);
  band(outerFade, outer, count);
  band(outer, in, count);
  band(in, innerFade, count);
}

void ShapeBatch::flush() {
  if (!indices_.empty()) {
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
  }
  vertices_.clear();
  indices_.clear();
}

}  // namespace game
