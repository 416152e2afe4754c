// A level described for a screen reader, as the page does on every frame
// whose picture changed: the controls a tap could reach with their names,
// the level's state and its announcement. It must stay well under a frame's
// draw list, so a playing animation costs the page little more.
#include <benchmark/benchmark.h>

#include "bench_session.h"
#include "view/accessible_frame.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void BM_LevelDescribed(benchmark::State& state, const char* scene) {
  bench::ScratchDir data;
  auto session = bench::openSession(data, scene);
  session->step(kFrame);
  game::AccessibleFrame frame;
  for (auto _ : state) {
    session->canvas().describe(frame);
    benchmark::DoNotOptimize(frame.controls.size());
  }
  state.SetLabel("goal 20us");
}
BENCHMARK_CAPTURE(BM_LevelDescribed, easy, "Scenes/EasyScene")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelDescribed, sohard, "Scenes/SoHardScene")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
