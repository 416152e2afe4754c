// The window's resident memory while an ad server's video plays: the game
// on a level with its picture drawn, and over it the full-screen advert's
// 640x360 H.264 video with sound, 15 seconds of it frame by frame through
// the streaming player (made here with ffmpeg). "rss" is the most the
// process held at any frame (bytes), "rss_video_MB" what the video added.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "bench_session.h"
#include "frontends/sdl/draw_list_renderer.h"
#include "frontends/sdl/sdl_audio.h"
#include "frontends/sdl/sdl_frontend.h"
#include "support/creatives.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kVideoSeconds = 15;

// VmRSS of this process, in bytes.
double residentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) * 1024;
  }
  return 0;
}

void BM_WindowVideoMemory(benchmark::State& state) {
  ::setenv("SDL_RENDER_DRIVER", "software", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  bench::ScratchDir data;
  const auto video = data.path() / "advert.mp4";
  if (!game::testing::makeWithFfmpeg(video,
                                     "-f lavfi -i testsrc=size=640x360:rate=30 -f lavfi -i "
                                     "sine=frequency=440 -t 15 -c:v libx264 -pix_fmt yuv420p -c:a aac")) {
    state.SkipWithError("ffmpeg could not make the video");
    return;
  }
  bench::QuietWarnings quiet;
  game::SdlAudio audio(quiet);
  auto session = bench::openSession(data, "Scenes/EasyScene");
  session->step(kFrame);
  auto opened = game::SdlFrontend::open(*session, game::SdlFrontend::Mode::Offscreen, 360, 640, &audio);
  if (!opened) throw std::runtime_error(opened.error());
  game::SdlFrontend& frontend = **opened;
  frontend.draw();

  // The advert's picture as the window draws it: the level beneath, the
  // video in the full-screen advert's place.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_ABGR8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  auto renderer = std::make_unique<game::DrawListRenderer>(sdl);
  renderer->media().setSound(&audio);
  const std::string uri = game::testing::fileUri(video);
  const double before = residentBytes();
  double most = before;
  int frame = 0;
  for (auto _ : state) {
    session->step(kFrame);
    game::DrawList list = session->canvas().draw();
    game::DrawCommand media;
    media.kind = game::DrawCommand::Kind::Media;
    media.rect = {30, 130, 300, 300};
    media.media = {uri, "video/mp4", frame * kFrame, false};
    list.add(media);
    renderer->render(list, 360, 640);
    SDL_RenderFlush(sdl);
    // At the window's pace: the decoder thread runs as it would beside it.
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int>(kFrame * 1e6 / 4)));
    ++frame;
    most = std::max(most, residentBytes());
  }
  renderer.reset();
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
  state.counters["rss"] = most;
  state.counters["rss_video_MB"] = (most - before) / (1024.0 * 1024);
  state.SetLabel("goal 60MB rss");
}
BENCHMARK(BM_WindowVideoMemory)
    ->Iterations(static_cast<int>(kVideoSeconds / kFrame))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
