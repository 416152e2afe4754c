// One frame of a level: the controller's evaluation alone, and the whole
// session step around it (the ad network's tick, updates, animators, delayed
// calls, the records' save check). Both must stay allocation-free.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "bench_session.h"
#include "game/levels/level_controller.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

game::LevelController& controllerOf(game::Runtime& runtime) {
  for (const auto& c : runtime.scene().components()) {
    if (auto* level = dynamic_cast<game::LevelController*>(c.get())) return *level;
  }
  throw std::runtime_error("no level controller in " + std::string(runtime.scene().path()));
}

void BM_LevelUpdate(benchmark::State& state, const char* scene) {
  bench::ScratchDir data;
  auto session = bench::openSession(data, scene);
  session->engine().frame(kFrame);
  game::LevelController& level = controllerOf(session->engine());
  long long before = bench::allocations.load();
  for (auto _ : state) level.update();
  bench::reportAllocations(state, before);
  state.SetLabel("goal 150ns 0alloc");
}
BENCHMARK_CAPTURE(BM_LevelUpdate, easy, "Scenes/EasyScene");
BENCHMARK_CAPTURE(BM_LevelUpdate, hard, "Scenes/HardScene");
BENCHMARK_CAPTURE(BM_LevelUpdate, sohard, "Scenes/SoHardScene");

void BM_LevelEngineFrame(benchmark::State& state, const char* scene) {
  bench::ScratchDir data;
  auto session = bench::openSession(data, scene);
  session->step(kFrame);
  long long before = bench::allocations.load();
  for (auto _ : state) session->step(kFrame);
  bench::reportAllocations(state, before);
  state.SetLabel("0alloc");
}
BENCHMARK_CAPTURE(BM_LevelEngineFrame, easy, "Scenes/EasyScene");
BENCHMARK_CAPTURE(BM_LevelEngineFrame, sohard, "Scenes/SoHardScene");

}  // namespace

BENCHMARK_MAIN();
