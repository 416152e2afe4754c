// Scenes: building a live scene from its cached template (every level
// start), and reading and checking a scene file with its pieces (launch).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "allocation_counter.h"
#include "bench_session.h"
#include "engine/scene_file.h"

namespace {

const std::filesystem::path kScenes = TAPSUM_SCENES_DIR;

void BM_SceneLoadFromTemplate(benchmark::State& state, const char* scene) {
  bench::ScratchDir data;
  auto session = bench::openSession(data, scene);
  game::Runtime& runtime = session->engine();
  long long before = bench::allocations.load();
  for (auto _ : state) benchmark::DoNotOptimize(runtime.open(scene));
  bench::reportAllocations(state, before);
  state.SetLabel("goal 50us");
}
BENCHMARK_CAPTURE(BM_SceneLoadFromTemplate, easy, "Scenes/EasyScene")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneLoadFromTemplate, sohard, "Scenes/SoHardScene")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneLoadFromTemplate, menu, "Scenes/Menu")->Unit(benchmark::kMicrosecond);

void BM_SceneFileRead(benchmark::State& state, const char* scene) {
  for (auto _ : state) benchmark::DoNotOptimize(game::readSceneFile(kScenes, scene));
  state.SetLabel("goal 1ms");
}
BENCHMARK_CAPTURE(BM_SceneFileRead, easy, "Scenes/EasyScene")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFileRead, sohard, "Scenes/SoHardScene")->Unit(benchmark::kMicrosecond);

std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The same parse from text already in memory, so disk and page cache drop out.
void BM_SceneParse(benchmark::State& state, const char* scene) {
  const std::string file = (kScenes / (std::string(scene) + ".json")).string();
  const std::string text = slurp(file);
  std::map<std::string, std::string> pieces;
  for (const auto& entry : std::filesystem::directory_iterator(kScenes / "Boards")) {
    pieces["Boards/" + entry.path().stem().string()] = slurp(entry.path());
  }
  // Every piece parsed again each time, as a scene read on its own does.
  game::PieceObjects parsed;
  game::PieceReader readPiece = [&](const std::string& piece) -> game::Result<const game::PieceObjects*> {
    game::Result<game::PieceObjects> read = game::parsePiece(pieces.at(piece), piece);
    if (!read) return game::fail(read.error());
    parsed = std::move(read).value();
    return &parsed;
  };
  for (auto _ : state) benchmark::DoNotOptimize(game::parseScene(text, scene, file, readPiece));
  state.SetLabel("goal 1ms");
}
BENCHMARK_CAPTURE(BM_SceneParse, easy, "Scenes/EasyScene")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneParse, sohard, "Scenes/SoHardScene")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
