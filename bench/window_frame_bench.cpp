// One level frame as the window draws it: the draw list built from the scene
// (alone, and after the session's step), and the whole picture rendered by
// the SDL frontend into an offscreen surface of a phone's size and of a large
// window's, with the software renderer the window uses, next to one fill of
// the whole picture. A steady frame allocates nothing; the screenshot (draw,
// read back, PNG) is what the cold start bench's figure includes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "allocation_counter.h"
#include "bench_session.h"
#include "frontends/sdl/sdl_frontend.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Drawn {
  bench::ScratchDir data;
  std::unique_ptr<game::GameSession> session;
  std::unique_ptr<game::SdlFrontend> frontend;

  Drawn(const char* scene, int width, int height) {
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
    session = bench::openSession(data, scene);
    session->step(kFrame);
    auto opened = game::SdlFrontend::open(*session, game::SdlFrontend::Mode::Offscreen, width, height);
    if (!opened) throw std::runtime_error(opened.error());
    frontend = std::move(*opened);
    frontend->draw();  // the texts of this frame are made once, then cached
  }
};

void BM_LevelDrawList(benchmark::State& state, const char* scene) {
  Drawn drawn(scene, 360, 640);
  long long before = bench::allocations.load();
  for (auto _ : state) benchmark::DoNotOptimize(drawn.session->canvas().draw().commands().size());
  bench::reportAllocations(state, before);
  state.SetLabel("goal 20us 0alloc");
}
BENCHMARK_CAPTURE(BM_LevelDrawList, easy, "Scenes/EasyScene")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelDrawList, sohard, "Scenes/SoHardScene")->Unit(benchmark::kMicrosecond);

// What the machine allows: one opaque fill of the whole picture, by the
// software renderer into an offscreen surface like the frontend's.
void BM_FullCanvasFill(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, game::SdlFrontend::kOffscreenFormat);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    state.SkipWithError(SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  Uint8 shade = 0;
  long long before = bench::allocations.load();
  for (auto _ : state) {
    SDL_SetRenderDrawColor(renderer, 29, 43, ++shade, 255);
    SDL_RenderFillRect(renderer, nullptr);
    SDL_RenderFlush(renderer);
  }
  bench::reportAllocations(state, before);
  state.SetLabel("0alloc");
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_FullCanvasFill)->Args({360, 640})->Args({1080, 1920})->Unit(benchmark::kMicrosecond);

void BM_LevelFrameDrawn(benchmark::State& state, const char* scene) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  Drawn drawn(scene, width, height);
  long long before = bench::allocations.load();
  for (auto _ : state) drawn.frontend->draw();
  bench::reportAllocations(state, before);
  // The same list each frame: the steady picture, copied whole from the
  // layer its first frame left.
  state.SetLabel("goal 8x BM_FullCanvasFill/" + std::to_string(width) + "/" + std::to_string(height) + " 0alloc");
}
BENCHMARK_CAPTURE(BM_LevelFrameDrawn, easy, "Scenes/EasyScene")
    ->Args({360, 640})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelFrameDrawn, sohard, "Scenes/SoHardScene")
    ->Args({360, 640})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond);

// The frame after a pick: one slot's number changes each frame, so only the
// start of the list before it is the last frame's.
void BM_LevelFrameAfterPick(benchmark::State& state, const char* scene) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  Drawn drawn(scene, width, height);
  game::TextElement* slot = drawn.session->scene()->object("Canvas/Panel/Button13/rast13text")->text();
  const char* const numbers[] = {"7", "8"};
  for (const char* n : numbers) {  // each number's text made once
    slot->setText(n);
    drawn.frontend->draw();
    const auto& commands = drawn.session->canvas().list().commands();
    if (std::none_of(commands.begin(), commands.end(), [n](const game::DrawCommand& c) { return c.text == n; })) {
      state.SkipWithError("the slot's number is not drawn");
      return;
    }
  }
  std::size_t frame = 0;
  long long before = bench::allocations.load();
  for (auto _ : state) {
    slot->setText(numbers[++frame % 2]);
    drawn.frontend->draw();
  }
  bench::reportAllocations(state, before);
  state.SetLabel("goal 8x BM_FullCanvasFill/" + std::to_string(width) + "/" + std::to_string(height) + " 0alloc");
}
BENCHMARK_CAPTURE(BM_LevelFrameAfterPick, easy, "Scenes/EasyScene")
    ->Args({360, 640})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelFrameAfterPick, sohard, "Scenes/SoHardScene")
    ->Args({360, 640})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond);

// A playing frame's own work: the session's step, then the draw list and
// the hit map made again for what the step may have changed.
void BM_LevelDrawListStepped(benchmark::State& state, const char* scene) {
  Drawn drawn(scene, 360, 640);
  game::GameSession& session = *drawn.session;
  // Two seconds first: the banner has come (its answer takes one) and every
  // buffer has grown to what the level needs.
  for (int i = 0; i < 120; ++i) {
    session.step(kFrame);
    session.canvas().draw();
  }
  long long before = bench::allocations.load();
  for (auto _ : state) {
    session.step(kFrame);
    benchmark::DoNotOptimize(session.canvas().draw().commands().size());
  }
  bench::reportAllocations(state, before);
  state.SetLabel("goal 20us 0alloc");
}
BENCHMARK_CAPTURE(BM_LevelDrawListStepped, easy, "Scenes/EasyScene")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelDrawListStepped, sohard, "Scenes/SoHardScene")->Unit(benchmark::kMicrosecond);

// The mouse moving over a level between two frames: a hit map lookup, no
// picture made.
void BM_WindowPointerMove(benchmark::State& state, const char* scene) {
  Drawn drawn(scene, 360, 640);
  game::Canvas& canvas = drawn.session->canvas();
  float x = 0;
  // Once over every control first, so the hovered path has room for each.
  for (float across = 0; across < 360; across += 1) canvas.pointerMove(across, 300);
  long long before = bench::allocations.load();
  for (auto _ : state) {
    canvas.pointerMove(x, 300);
    x = x < 360 ? x + 7 : 0;
  }
  bench::reportAllocations(state, before);
  state.SetLabel("0alloc");
}
BENCHMARK_CAPTURE(BM_WindowPointerMove, easy, "Scenes/EasyScene")->Unit(benchmark::kMicrosecond);

void BM_Screenshot(benchmark::State& state) {
  Drawn drawn("Scenes/Menu", 360, 640);
  const auto file = drawn.data.path() / "menu.png";
  for (auto _ : state) {
    if (game::Result<void> saved = drawn.frontend->screenshot(file); !saved) {
      state.SkipWithError(saved.error().c_str());
      return;
    }
  }
}
BENCHMARK(BM_Screenshot)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
