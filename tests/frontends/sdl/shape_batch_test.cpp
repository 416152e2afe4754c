// Rounded boxes on the software renderer: a box's corners, edges and inside
// are separate pieces that must meet without gaps or overlaps, at any
// sub-pixel position, opaque or translucent.
#include <SDL.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontends/sdl/shape_batch.h"

namespace game::testing {
namespace {

struct Case {
  const char* name;
  SDL_FRect rect;
  float radius;
  Uint8 alpha;
};

class ShapeFill : public ::testing::TestWithParam<Case> {
 protected:
  static constexpr int kSize = 96;

  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(surface_, nullptr);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
  void TearDown() override {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  // The red channel of a pixel.
  int red(int x, int y) const { return static_cast<const Uint8*>(surface_->pixels)[y * surface_->pitch + x * 4]; }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

TEST_P(ShapeFill, CoversItsAreaOnceWithSmoothEdges) {
  const Case& c = GetParam();
  ShapeBatch shapes(renderer_);
  shapes.box(c.rect, c.radius, {255, 0, 0, c.alpha}, {0, 0, 0, 0}, 0);
  shapes.flush();
  SDL_RenderFlush(renderer_);

  const float x0 = c.rect.x, y0 = c.rect.y, x1 = c.rect.x + c.rect.w, y1 = c.rect.y + c.rect.h;
  const float r = std::min(c.radius, std::min(c.rect.w, c.rect.h) / 2);
  const int solid = c.alpha;  // red 255 at `alpha` over black
  double ink = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      ink += red(x, y);
      // How far inside the shape the pixel's centre lies (negative: outside).
      float qx = std::max({x0 + r - px, px - (x1 - r), 0.0f}), qy = std::max({y0 + r - py, py - (y1 - r), 0.0f});
      float inside = (qx > 0 && qy > 0) ? r - std::hypot(qx, qy)
                                        : std::min({px - x0, x1 - px, py - y0, y1 - py, qx > 0 ? r - qx : 1e9f,
                                                    qy > 0 ? r - qy : 1e9f});
      // The software renderer's fringe lands up to half a pixel off the
      // ideal edge, so only pixels well inside or outside are exact.
      if (inside > 1.5f) {
        ASSERT_NEAR(red(x, y), solid, 2) << c.name << ": blended once at " << x << "," << y;
      } else if (inside < -1.5f) {
        ASSERT_EQ(red(x, y), 0) << c.name << ": nothing drawn outside at " << x << "," << y;
      }
    }
  }
  // The renderer places edges to half a pixel, so the ink may be off by a
  // little along the outline, never by a missing or doubled part.
  const double area = c.rect.w * c.rect.h - (4 - 3.14159265) * r * r;
  const double perimeter = 2 * (c.rect.w + c.rect.h) - (8 - 2 * 3.14159265) * r;
  const double centre = red(static_cast<int>(x0 + c.rect.w / 2), static_cast<int>(y0 + c.rect.h / 2));
  EXPECT_NEAR(ink / centre, area, 0.15 * perimeter) << c.name << ": no part missing or doubled";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeFill,
    ::testing::Values(Case{"opaque", {10, 12, 60, 40}, 10, 255}, Case{"translucent", {10, 12, 60, 40}, 10, 128},
                      Case{"off the pixel grid", {10.3f, 12.7f, 60.45f, 40.2f}, 9.6f, 160},
                      Case{"square corners", {8.25f, 8.5f, 50.5f, 30.25f}, 0, 128},
                      Case{"on the pixel grid", {8, 9, 50, 30}, 0, 128}, Case{"a pill", {5.5f, 20.2f, 80, 30}, 15, 128},
                      Case{"a circle", {20.4f, 20.4f, 41, 41}, 40, 200}, Case{"thin", {4.6f, 40.1f, 70, 3.2f}, 1, 128},
                      Case{"large radius", {2, 2, 90, 90}, 30, 90}),
    [](const ::testing::TestParamInfo<Case>& info) {
      std::string name = info.param.name;
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

// Boxes drawn one after another, each flushed at once, against the same
// boxes batched, where a box's solid inside leaves out what it covers of the
// one before: the pictures must be the same, pixel for pixel.
struct Stack {
  const char* name;
  SDL_FRect under, over;
  SDL_Color underFill, overFill, overBorder;
  float radius, borderWidth;
};

class ShapeStack : public ::testing::TestWithParam<Stack> {
 protected:
  static constexpr int kSize = 96;

  std::vector<Uint8> draw(bool flushEach) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    EXPECT_NE(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 20, 30, 40, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    const Stack& c = GetParam();
    {
      ShapeBatch shapes(renderer);
      shapes.box(c.under, c.radius, c.underFill, {0, 0, 0, 0}, 0);
      if (flushEach) shapes.flush();
      shapes.box(c.over, c.radius, c.overFill, c.overBorder, c.borderWidth);
      shapes.flush();
    }
    SDL_RenderFlush(renderer);
    const auto* pixels = static_cast<const Uint8*>(surface->pixels);
    std::vector<Uint8> out(pixels, pixels + static_cast<std::ptrdiff_t>(surface->pitch) * kSize);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return out;
  }
};

TEST_P(ShapeStack, LeavesOutOnlyWhatTheNextBoxHides) { EXPECT_EQ(draw(true), draw(false)) << GetParam().name; }

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeStack,
    ::testing::Values(
        Stack{"a shadow below", {10, 14, 60, 40}, {10, 10, 60, 40}, {30, 60, 90, 255}, {200, 120, 40, 255}, {}, 10, 0},
        Stack{"a see-through shadow",
              {10, 12, 60, 40},
              {10, 10, 60, 40},
              {0, 0, 0, 90},
              {250, 250, 230, 255},
              {240, 170, 50, 255},
              8,
              2},
        Stack{"off the pixel grid",
              {8.3f, 9.6f, 70.2f, 50.5f},
              {12.7f, 4.1f, 61.1f, 49.9f},
              {30, 60, 90, 255},
              {200, 120, 40, 255},
              {},
              9.5f,
              0},
        Stack{"beside", {10, 10, 40, 60}, {30, 10, 50, 60}, {30, 60, 90, 200}, {200, 120, 40, 255}, {}, 6, 0},
        Stack{"inside", {5, 5, 86, 86}, {30, 30, 30, 30}, {30, 60, 90, 255}, {200, 120, 40, 255}, {}, 4, 0},
        Stack{"a see-through top",
              {10, 14, 60, 40},
              {10, 10, 60, 40},
              {30, 60, 90, 255},
              {200, 120, 40, 128},
              {},
              10,
              0}),
    [](const ::testing::TestParamInfo<Stack>& info) {
      std::string name = info.param.name;
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

// An outline alone: solid along the box's edge, nothing inside it.
TEST(ShapeOutline, DrawsTheEdgeAndLeavesTheInside) {
  constexpr int kSize = 96;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  {
    ShapeBatch shapes(renderer);
    shapes.box({10, 10, 70, 50}, 12, {0, 0, 0, 0}, {0, 255, 0, 255}, 3);
    shapes.flush();
  }
  SDL_RenderFlush(renderer);
  auto green = [&](int x, int y) {
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x], surface->format, &r, &g, &b);
    return static_cast<int>(g);
  };
  EXPECT_EQ(green(45, 35), 0) << "the inside";
  EXPECT_EQ(green(45, 5), 0) << "outside";
  EXPECT_EQ(green(45, 10), 255) << "the top edge";
  EXPECT_EQ(green(78, 35), 255) << "the right edge";
  EXPECT_EQ(green(45, 14), 0) << "inside the line";
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace game::testing
