// Scene files as the game loads them: any bytes at "Scenes/Fuzz" must either
// be refused at launch with one message, or give a scene that runs. The
// run here plays a few frames and taps every shown control, so the fields
// a controller was given are used, not only read. The game's own pieces
// (Boards/…) and settings sit beside it for includes to find.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "session/game_session.h"
#include "support/map_storage.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A scenes folder whose only scene is the input.
const game::testing::TempDir& scenesFolder() {
  static const game::testing::TempDir dir;
  static const bool laidOut = [] {
    for (const char* part : {"Boards", "Icons", "settings.json"}) {
      fs::create_symlink(fs::path(TAPSUM_SCENES_DIR) / part, dir / part);
    }
    fs::create_directories(dir / "Scenes");
    return true;
  }();
  (void)laidOut;
  return dir;
}

struct QuietWarnings final : game::Warnings {
  void warn(std::string_view) override {}
};

void play(game::GameSession& session) {
  for (int step = 0; step < 12; ++step) {
    session.step(1.0 / 60.0);
    if (!session.running()) return;
    std::vector<std::string> controls;
    for (const auto& object : session.scene()->objects()) {
      if (object->isControl() && object->shownInTree()) controls.emplace_back(object->path());
    }
    for (const auto& path : controls) {
      session.tap(path);
      if (!session.running()) return;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& dir = scenesFolder();
  std::ofstream(dir / "Scenes/Fuzz.json", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  game::Options options;
  options.seed = 1;
  options.scene = "Scenes/Fuzz";
  options.scenesDir = dir.path().string();
  options.dataDir = (dir / "data").string();
  game::testing::MapStorage storage;
  game::GameSession::Services services;
  services.recordsStorage = std::make_unique<game::LocalStorage>(storage, "tapsum.prefs");
  static QuietWarnings quiet;
  auto started = game::GameSession::start(options, quiet, std::move(services));
  if (!started) return 0;  // refused with its message: the sound outcome for a broken file
  play(**started);
  return 0;
}
