#include "frontends/sdl/shape_batch.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <tuple>

namespace game {

namespace {

constexpr std::size_t kKeepShapes = 256;
constexpr std::uint64_t kUnusedFrames = 120;

std::uint32_t packed(SDL_Color c) {
  return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | c.a;
}
SDL_Color unpacked(std::uint32_t v) {
  return {static_cast<Uint8>(v >> 24), static_cast<Uint8>(v >> 16), static_cast<Uint8>(v >> 8), static_cast<Uint8>(v)};
}
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
Uint8 level(float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255)); }

// The format textures are made in: the target's own, so copies need no
// conversion (a window is usually XRGB8888, the offscreen surface ARGB8888).
Uint32 textureFormat(SDL_Renderer* renderer) {
  SDL_Window* window = SDL_RenderGetWindow(renderer);
  const Uint32 target = window ? SDL_GetWindowPixelFormat(window) : Uint32{SDL_PIXELFORMAT_ARGB8888};
  const bool bgr = target == SDL_PIXELFORMAT_BGR888 || target == SDL_PIXELFORMAT_ABGR8888;
  return bgr ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888;
}

// One axis of a box cut in three: the start's pixels, the repeating middle
// (when there is one) and the end's. `texel` maps a pixel of the corners'
// texture to the box's own pixel along this axis.
struct Axis {
  int size = 0, start = 0, end = 0;
  bool middle = false;

  // `offset`: where the box begins inside its first pixel; `length`: its
  // size; `margin`: how far in from either edge a pixel may still differ
  // from the straight middle's.
  Axis(float offset, float length, float margin) {
    size = static_cast<int>(std::ceil(offset + length));
    const int first = static_cast<int>(std::ceil(offset + margin - 0.5f));
    const int last = static_cast<int>(std::floor(offset + length - margin - 0.5f));
    middle = first <= last;
    if (middle) {
      start = first;
      end = size - 1 - last;
    }
  }
  int textureSize() const { return middle ? start + 1 + end : size; }
  int texel(int t) const { return !middle || t <= start ? t : size - end + (t - start - 1); }
};

}  // namespace

std::size_t ShapeBatch::Hash::operator()(const Key& k) const {
  std::size_t h = 0;
  auto mix = [&h](std::uint32_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  for (float f : {k.fx, k.fy, k.w, k.h, k.radius, k.borderWidth}) mix(std::bit_cast<std::uint32_t>(f));
  mix(k.fill);
  mix(k.border);
  return h;
}

ShapeBatch::ShapeBatch(SDL_Renderer* renderer)
    : renderer_(renderer), format_(SDL_AllocFormat(textureFormat(renderer))) {}

ShapeBatch::~ShapeBatch() {
  for (auto& [key, shape] : shapes_) SDL_DestroyTexture(shape.corners);
  for (auto& [color, solid] : solids_) SDL_DestroyTexture(solid.texture);
  SDL_FreeFormat(format_);
}

ShapeBatch::Shape ShapeBatch::make(const Key& key) const {
  const SDL_Color fill = unpacked(key.fill), border = unpacked(key.border);
  // A line thinner than the fading edge is drawn fainter rather than thinner.
  const float line = key.borderWidth > 0 ? std::max(key.borderWidth, 1.0f) : 0;
  const float fillAlpha = fill.a / 255.0f, borderAlpha = border.a / 255.0f * std::min(key.borderWidth, 1.0f);
  const float margin = std::max({key.radius, 0.5f, line > 0 ? line + 0.5f : 0});
  const Axis ax(key.fx, key.w, margin), ay(key.fy, key.h, margin);

  // The colour of the box's pixel (x, y), counted from its first pixel: each
  // edge fades from solid half a pixel inside to clear half a pixel out, by
  // the distance of the pixel's centre from the rounded outline.
  const float hw = key.w / 2, hh = key.h / 2, rad = key.radius;
  auto pixel = [&](int x, int y) -> SDL_Color {
    const float qx = std::fabs(static_cast<float>(x) + 0.5f - key.fx - hw) - (hw - rad);
    const float qy = std::fabs(static_cast<float>(y) + 0.5f - key.fy - hh) - (hh - rad);
    const float d = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - rad;
    const float inside = clamp01(0.5f - d);
    const float f = fillAlpha * inside;
    const float b = line > 0 ? borderAlpha * inside * clamp01(d + line + 0.5f) : 0;
    // The outline over the fill, as if drawn one after the other.
    const float a = b + f * (1 - b);
    if (a <= 0) return {0, 0, 0, 0};
    auto mixed = [&](Uint8 over, Uint8 under) { return (over * b + under * f * (1 - b)) / (255 * a); };
    return {level(mixed(border.r, fill.r)), level(mixed(border.g, fill.g)), level(mixed(border.b, fill.b)), level(a)};
  };

  Shape shape;
  shape.width = ax.size;
  shape.height = ay.size;
  shape.middleX = ax.middle;
  shape.middleY = ay.middle;
  shape.left = ax.start;
  shape.right = ax.end;
  shape.top = ay.start;
  shape.bottom = ay.end;

  const int tw = ax.textureSize(), th = ay.textureSize();
  std::vector<Uint32> texels(static_cast<std::size_t>(tw) * static_cast<std::size_t>(th));
  for (int ty = 0; ty < th; ++ty) {
    for (int tx = 0; tx < tw; ++tx) {
      const SDL_Color c = pixel(ax.texel(tx), ay.texel(ty));
      texels[static_cast<std::size_t>(ty) * static_cast<std::size_t>(tw) + static_cast<std::size_t>(tx)] =
          SDL_MapRGBA(format_, c.r, c.g, c.b, c.a);
    }
  }
  shape.corners = SDL_CreateTexture(renderer_, format_->format, SDL_TEXTUREACCESS_STATIC, tw, th);
  if (shape.corners) {
    SDL_UpdateTexture(shape.corners, nullptr, texels.data(), tw * 4);
    SDL_SetTextureBlendMode(shape.corners, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(shape.corners, SDL_ScaleModeNearest);
  }

  // The straight parts: each row of the edges above and below the middle is
  // one colour across it, each column of the edges beside it likewise.
  const int midX = ax.start, midY = ay.start;
  const int midW = ax.size - ax.start - ax.end, midH = ay.size - ay.start - ay.end;
  auto addRuns = [&shape](int from, int to, auto colorAt, auto rectOf) {
    for (int i = from; i < to;) {
      const SDL_Color c = colorAt(i);
      int j = i + 1;
      while (j < to && packed(colorAt(j)) == packed(c)) ++j;
      if (c.a) shape.runs.push_back({rectOf(i, j - i), c});
      i = j;
    }
  };
  if (ax.middle) {
    auto down = [&](int y) { return pixel(midX, y); };
    auto rows = [&](int y, int n) { return SDL_Rect{midX, y, midW, n}; };
    addRuns(0, ay.middle ? ay.start : ay.size, down, rows);
    if (ay.middle) addRuns(ay.size - ay.end, ay.size, down, rows);
  }
  if (ay.middle) {
    auto across = [&](int x) { return pixel(x, midY); };
    auto columns = [&](int x, int n) { return SDL_Rect{x, midY, n, midH}; };
    addRuns(0, ax.middle ? ax.start : ax.size, across, columns);
    if (ax.middle) addRuns(ax.size - ax.end, ax.size, across, columns);
  }
  if (ax.middle && ay.middle) {
    const SDL_Color c = pixel(midX, midY);
    if (c.a) shape.runs.push_back({{midX, midY, midW, midH}, c});
  }
  // Neighbours of one colour as one rectangle, side by side first (the
  // inside with the sides' solid columns): fewer and longer rows, which the
  // software renderer writes many times faster per pixel than short ones.
  for (bool across : {true, false}) {
    for (std::size_t i = 0; i < shape.runs.size(); ++i) {
      for (std::size_t j = 0; j < shape.runs.size();) {
        SDL_Rect& a = shape.runs[i].rect;
        const SDL_Rect& b = shape.runs[j].rect;
        const bool same = i != j && packed(shape.runs[i].color) == packed(shape.runs[j].color);
        if (same && across && a.y == b.y && a.h == b.h && (a.x + a.w == b.x || b.x + b.w == a.x)) {
          a = {std::min(a.x, b.x), a.y, a.w + b.w, a.h};
        } else if (same && !across && a.x == b.x && a.w == b.w && (a.y + a.h == b.y || b.y + b.h == a.y)) {
          a = {a.x, std::min(a.y, b.y), a.w, a.h + b.h};
        } else {
          ++j;
          continue;
        }
        shape.runs.erase(shape.runs.begin() + static_cast<std::ptrdiff_t>(j));
        if (j < i) --i;
        j = 0;
      }
    }
  }
  // Runs of one colour together: they go to the renderer in one call.
  std::sort(shape.runs.begin(), shape.runs.end(), [](const Run& a, const Run& b) {
    return std::tuple(packed(a.color), a.rect.y, a.rect.x) < std::tuple(packed(b.color), b.rect.y, b.rect.x);
  });
  return shape;
}

void ShapeBatch::box(const SDL_FRect& r, float radius, SDL_Color fill, SDL_Color border, float borderWidth) {
  if (r.w <= 0 || r.h <= 0) return;
  if (border.a == 0 || borderWidth <= 0) {
    border = {0, 0, 0, 0};
    borderWidth = 0;
  }
  if (fill.a == 0) fill = {0, 0, 0, 0};
  if (fill.a == 0 && border.a == 0) return;
  const float rad = std::clamp(radius, 0.0f, std::min(r.w, r.h) / 2);
  if (rad == 0 && border.a == 0 && r.x == std::floor(r.x) && r.y == std::floor(r.y) && r.w == std::floor(r.w) &&
      r.h == std::floor(r.h)) {
    // On the pixel grid already (the background, the advert's veil): no
    // edge to fade.
    flush();
    const SDL_Rect whole{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)};
    SDL_SetRenderDrawBlendMode(renderer_, fill.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, fill.r, fill.g, fill.b, fill.a);
    SDL_RenderFillRect(renderer_, &whole);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return;
  }
  // Smooth boxes sit half a pixel up and to the left, where the software
  // renderer has always put them: the window's pictures keep their look.
  const float sx = std::floor(r.x - 0.5f), sy = std::floor(r.y - 0.5f);
  const Key key{r.x - 0.5f - sx, r.y - 0.5f - sy, r.w, r.h, rad, borderWidth, packed(fill), packed(border)};
  auto it = shapes_.find(key);
  if (it == shapes_.end()) it = shapes_.emplace(key, make(key)).first;
  it->second.lastUsed = frame_;
  const Placed next{&it->second, static_cast<int>(sx), static_cast<int>(sy)};
  if (waiting_.shape) draw(waiting_, solid(next));
  waiting_ = next;
}

void ShapeBatch::flush() {
  if (waiting_.shape) draw(waiting_, {0, 0, 0, 0});
  waiting_ = {};
}

SDL_Rect ShapeBatch::solid(const Placed& at) const {
  // The largest opaque run: the inside, with the sides' columns of its colour.
  SDL_Rect best{0, 0, 0, 0};
  for (const Run& run : at.shape->runs) {
    if (run.color.a == 255 && run.rect.w * run.rect.h > best.w * best.h) best = run.rect;
  }
  return {at.x + best.x, at.y + best.y, best.w, best.h};
}

namespace {

// `r` less what `cover` hides of it, when the rest is one rectangle: cover
// spans r along one axis and reaches past one of its ends along the other.
SDL_Rect uncovered(SDL_Rect r, const SDL_Rect& cover) {
  if (cover.w <= 0 || cover.h <= 0) return r;
  const int rx1 = r.x + r.w, ry1 = r.y + r.h, cx1 = cover.x + cover.w, cy1 = cover.y + cover.h;
  if (cover.x <= r.x && cx1 >= rx1 && cover.y < ry1 && cy1 > r.y) {
    if (cover.y <= r.y)
      r = {r.x, cy1, r.w, std::max(0, ry1 - cy1)};
    else if (cy1 >= ry1)
      r.h = cover.y - r.y;
  } else if (cover.y <= r.y && cy1 >= ry1 && cover.x < rx1 && cx1 > r.x) {
    if (cover.x <= r.x)
      r = {cx1, r.y, std::max(0, rx1 - cx1), r.h};
    else if (cx1 >= rx1)
      r.w = cover.x - r.x;
  }
  return r;
}

}  // namespace

void ShapeBatch::draw(const Placed& at, const SDL_Rect& hidden) {
  const Shape& shape = *at.shape;
  if (shape.corners) {
    // The corners' pieces: the start and end of each axis (or all of an
    // axis with no repeating middle).
    struct Piece {
      int from, size, texel;
    };
    auto pieces = [](int size, int start, int end, bool middle, Piece* out) {
      if (!middle) {
        out[0] = {0, size, 0};
        return 1;
      }
      out[0] = {0, start, 0};
      out[1] = {size - end, end, start + 1};
      return 2;
    };
    Piece across[2], down[2];
    const int nx = pieces(shape.width, shape.left, shape.right, shape.middleX, across);
    const int ny = pieces(shape.height, shape.top, shape.bottom, shape.middleY, down);
    for (int i = 0; i < nx; ++i) {
      for (int j = 0; j < ny; ++j) {
        if (across[i].size == 0 || down[j].size == 0) continue;
        const SDL_Rect src{across[i].texel, down[j].texel, across[i].size, down[j].size};
        const SDL_Rect dst{at.x + across[i].from, at.y + down[j].from, across[i].size, down[j].size};
        SDL_RenderCopy(renderer_, shape.corners, &src, &dst);
      }
    }
  }
  // The straight parts, one call a colour.
  for (std::size_t i = 0; i < shape.runs.size();) {
    const SDL_Color c = shape.runs[i].color;
    rects_.clear();
    for (; i < shape.runs.size() && packed(shape.runs[i].color) == packed(c); ++i) {
      const SDL_Rect& run = shape.runs[i].rect;
      const SDL_Rect r = uncovered({at.x + run.x, at.y + run.y, run.w, run.h}, hidden);
      if (r.w > 0 && r.h > 0) rects_.push_back(r);
    }
    if (rects_.empty()) continue;
    if (c.a == 255) {
      fillOpaque(c, rects_.data(), static_cast<int>(rects_.size()));
    } else {
      SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
      SDL_RenderFillRects(renderer_, rects_.data(), static_cast<int>(rects_.size()));
    }
  }
}

void ShapeBatch::fillOpaque(SDL_Color color, const SDL_Rect* rects, int count) {
  // A plain copy from a texture of the colour, not a fill: the software
  // renderer fills with stores that bypass the cache, so every blend after
  // it (the corners, the texts) waits on memory; a copy leaves the picture
  // in the cache and costs the frame a fraction as much.
  Solid& solid = solids_[packed(color)];
  solid.lastUsed = frame_;
  int width = solid.width, height = solid.height;
  for (int i = 0; i < count; ++i) {
    width = std::max(width, rects[i].w);
    height = std::max(height, rects[i].h);
  }
  if (width > solid.width || height > solid.height) {
    SDL_DestroyTexture(solid.texture);
    solid = {SDL_CreateTexture(renderer_, format_->format, SDL_TEXTUREACCESS_STATIC, width, height), width, height,
             frame_};
    if (solid.texture) {
      const std::vector<Uint32> texels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                       SDL_MapRGBA(format_, color.r, color.g, color.b, 255));
      SDL_UpdateTexture(solid.texture, nullptr, texels.data(), width * 4);
      SDL_SetTextureBlendMode(solid.texture, SDL_BLENDMODE_NONE);
    }
  }
  for (int i = 0; i < count; ++i) {
    const SDL_Rect src{0, 0, rects[i].w, rects[i].h};
    if (!solid.texture || SDL_RenderCopy(renderer_, solid.texture, &src, &rects[i]) != 0) {
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, 255);
      SDL_RenderFillRect(renderer_, &rects[i]);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
  }
}

void ShapeBatch::endFrame() {
  ++frame_;
  auto dropUnused = [this](auto& entries, auto textureOf) {
    if (entries.size() <= kKeepShapes) return;
    for (auto it = entries.begin(); it != entries.end();) {
      if (it->second.lastUsed + kUnusedFrames < frame_) {
        SDL_DestroyTexture(textureOf(it->second));
        it = entries.erase(it);
      } else {
        ++it;
      }
    }
  };
  dropUnused(shapes_, [](const Shape& s) { return s.corners; });
  dropUnused(solids_, [](const Solid& s) { return s.texture; });
}

}  // namespace game
