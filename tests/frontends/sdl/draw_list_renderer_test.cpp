// A frame drawn through the layer that keeps the last frame's picture is the
// same, pixel for pixel, as the list drawn afresh: after changes in the
// middle (drawn again only where they are), at the start, at a Media
// command, with commands added or gone, with the canvas moved, and after the
// renderer lost its targets. A list unlike the last one is drawn whole, and
// the layer made of it once the next frame repeats it.
#include "frontends/sdl/draw_list_renderer.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace game::testing {
namespace {

constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;  // the offscreen window's

// An output surface with its renderer, drawing with or without the layer.
class Output {
 public:
  Output(int width, int height, bool layered) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kFormat);
    sdl_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (sdl_) renderer_ = std::make_unique<DrawListRenderer>(sdl_, layered ? kFormat : Uint32{SDL_PIXELFORMAT_UNKNOWN});
  }
  ~Output() {
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  DrawListRenderer& renderer() { return *renderer_; }

  std::vector<std::uint32_t> draw(const DrawList& list, const Letterbox& box) {
    renderer_->render(list, box);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(surface_->w) * surface_->h);
    EXPECT_EQ(SDL_RenderReadPixels(sdl_, nullptr, kFormat, pixels.data(), surface_->w * 4), 0) << SDL_GetError();
    return pixels;
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<DrawListRenderer> renderer_;
};

DrawCommand box(Rect rect, Color fill, float radius, Color border = {0, 0, 0, 0}, float borderWidth = 0) {
  DrawCommand c;
  c.rect = rect;
  c.fill = fill;
  c.radius = radius;
  c.border = border;
  c.borderWidth = borderWidth;
  return c;
}

DrawCommand text(Rect rect, std::string_view content, float size, TextAlign align, bool bold) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Text;
  c.rect = rect;
  c.text = content;
  c.size = size;
  c.align = align;
  c.bold = bold;
  c.color = {250, 245, 230, 255};
  return c;
}

// A level's look: an opaque background, slots with shadows, see-through and
// outlined boxes, texts over boxes and boxes over texts.
std::vector<DrawCommand> level() {
  return {
      box({0, 0, 360, 640}, {29, 43, 64, 255}, 0),
      text({20, 30, 320, 40}, "Easy 3", 30, TextAlign::Center, true),
      box({22, 124, 96, 96}, {0, 0, 0, 90}, 14),
      box({20, 120, 96, 96}, {240, 170, 50, 255}, 14, {255, 255, 255, 255}, 3),
      text({20, 120, 96, 96}, "12", 40, TextAlign::Center, true),
      box({132, 120, 96, 96}, {120, 200, 140, 160}, 14),
      text({132, 120, 96, 96}, "7", 40, TextAlign::Right, false),
      box({244, 120, 96, 96}, {200, 80, 90, 255}, 48),
      text({20, 260, 320, 60}, "Pick two that sum to 19", 22, TextAlign::Left, false),
      box({40, 300, 280, 20}, {255, 255, 255, 60}, 10),
      text({250, 440, 100, 14}, "99", 36, TextAlign::Right, true),
      box({20.5f, 560.25f, 320, 50}, {70, 90, 130, 255}, 8, {20, 20, 20, 200}, 1.5f),
      text({20, 560, 320, 50}, "Menu", 24, TextAlign::Center, true),
  };
}

struct Frame {
  const char* what;
  std::function<void(std::vector<DrawCommand>&)> change;  // from the frame before
  std::size_t layered, redrawn;                           // commands from the layer, and drawn
};

class LayeredFrame : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(LayeredFrame, IsTheListDrawnAfresh) {
  const auto [width, height] = GetParam();
  Output layered(width, height, true), fresh(width, height, false);
  ASSERT_TRUE(layered.ok() && fresh.ok()) << SDL_GetError();
  std::vector<DrawCommand> commands = level();
  const std::size_t all = commands.size();
  Letterbox place = Letterbox::fit(width, height);
  bool lose = false;
  auto same = [](auto&) {};

  const Frame frames[] = {
      {"the first frame", same, 0, all},
      {"the same again", same, all, all},
      {"nothing changed", same, all, 0},
      {"a slot's number", [](auto& c) { c[4].text = "13"; }, all, 4},
      {"the slot's number again", [](auto& c) { c[4].text = "14"; }, all, 4},
      {"a box's colour under a text", [](auto& c) { c[9].fill.a = 61; }, all, 3},
      {"a box moved", [](auto& c) { c[7].rect.x -= 4; }, all, 2},
      {"a tall text in a low rect", [](auto& c) { c[10].text = "98"; }, all, 2},
      {"the first box",
       [](auto& c) {
         c[0].fill = {30, 43, 64, 255};
       },
       all, all},
      {"nothing changed", same, all, 0},
      {"the last text", [](auto& c) { c.back().text = "Back"; }, all, 3},
      {"a video in the middle",
       [](auto& c) {
         c[6].kind = DrawCommand::Kind::Media;
         c[6].media = {"ftp://example.com/never.mp4", "video/mp4", 0.5, true};
       },
       0, all},
      {"the video playing on", [](auto& c) { c[6].media.seconds = 0.6; }, 6, all},
      {"the video playing on again", [](auto& c) { c[6].media.seconds = 0.7; }, 6, all - 6},
      {"the video gone",
       [](auto& c) {
         c[6] = text({132, 120, 96, 96}, "7", 40, TextAlign::Right, false);
       },
       all, all - 6},
      {"a text added at the end",
       [](auto& c) {
         c.push_back(text({0, 600, 360, 40}, "+1", 20, TextAlign::Right, false));
       },
       all + 1, 1},
      {"the text gone again", [](auto& c) { c.pop_back(); }, 0, all},
      {"the same again", same, all, all},
      {"the canvas moved", [&](auto&) { place.x += 3; }, 0, all},
      {"the same again", same, all, all},
      {"the targets lost", [&](auto&) { lose = true; }, 0, all},
      {"the same again", same, all, all},
      {"nothing changed", same, all, 0},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.what);
    f.change(commands);
    if (lose) {
      SDL_Event reset{};
      reset.type = SDL_RENDER_TARGETS_RESET;
      SDL_PushEvent(&reset);
      SDL_FlushEvent(SDL_RENDER_TARGETS_RESET);
      lose = false;
    }
    DrawList list;
    for (const DrawCommand& c : commands) list.add(c);
    const std::vector<std::uint32_t> drawn = layered.draw(list, place);
    EXPECT_EQ(layered.renderer().layered(), f.layered);
    EXPECT_EQ(layered.renderer().redrawn(), f.redrawn);
    const std::vector<std::uint32_t> want = fresh.draw(list, place);
    std::size_t differ = 0;
    for (std::size_t i = 0; i < want.size(); ++i) differ += drawn[i] != want[i];
    EXPECT_EQ(differ, 0u) << "pixels unlike the list drawn afresh";
  }
}

// The canvas's own size, where the background covers the output, and a
// wider output with bars and the canvas off the pixel grid.
INSTANTIATE_TEST_SUITE_P(Outputs, LayeredFrame, ::testing::Values(std::pair{360, 640}, std::pair{500, 701}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// A window that changes size gets a layer of its new size: the first frame
// after it is drawn whole, and later ones through the new layer give the
// window's pixels as the list drawn afresh at that size.
TEST(LayeredWindow, MakesItsLayerAgainWhenResized) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("layer", 0, 0, 360, 640, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  ASSERT_NE(sdl, nullptr) << SDL_GetError();
  const Uint32 format = SDL_GetWindowPixelFormat(window);
  {
    DrawListRenderer renderer(sdl);
    std::vector<DrawCommand> commands = level();
    DrawList list;
    for (const DrawCommand& c : commands) list.add(c);
    struct Size {
      int width, height;
    };
    for (Size size : {Size{360, 640}, Size{300, 700}, Size{480, 600}}) {
      SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
      SDL_SetWindowSize(window, size.width, size.height);
      SDL_PumpEvents();
      SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, format);
      SDL_Renderer* freshSdl = SDL_CreateSoftwareRenderer(surface);
      ASSERT_NE(freshSdl, nullptr) << SDL_GetError();
      DrawListRenderer fresh(freshSdl, SDL_PIXELFORMAT_UNKNOWN);
      fresh.render(list, size.width, size.height);
      std::vector<std::uint32_t> want(static_cast<std::size_t>(size.width) * size.height), drawn(want.size());
      EXPECT_EQ(SDL_RenderReadPixels(freshSdl, nullptr, format, want.data(), size.width * 4), 0) << SDL_GetError();
      for (std::size_t layered : {std::size_t{0}, commands.size(), commands.size()}) {
        renderer.render(list, size.width, size.height);
        EXPECT_EQ(renderer.layered(), layered);
        EXPECT_EQ(SDL_RenderReadPixels(sdl, nullptr, format, drawn.data(), size.width * 4), 0) << SDL_GetError();
        EXPECT_TRUE(drawn == want) << "pixels unlike the list drawn afresh";
      }
      SDL_DestroyRenderer(freshSdl);
      SDL_FreeSurface(surface);
    }
  }
  SDL_DestroyRenderer(sdl);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace game::testing
