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

void play(game::GameSession& session) {
  game::Runtime& rt = session.runtime();
  for (int step = 0; step < 12; ++step) {
    rt.frame(1.0 / 60.0);
    if (rt.fatalError() || rt.quitRequested() || !rt.hasScene()) return;
    std::vector<std::string> controls;
    for (const auto& object : rt.scene().objects()) {
      if (object->isControl() && object->shownInTree()) controls.emplace_back(object->path());
    }
    for (const auto& path : controls) {
      rt.tap(path);
      if (rt.fatalError() || rt.quitRequested()) return;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& dir = scenesFolder();
  std::ofstream(dir / "Scenes/Fuzz.json", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  game::Options options = game::parseOptions({"--headless", "--seed", "1", "--scene", "Scenes/Fuzz",
                                              "--scenes-dir", dir.path().string(), "--data-dir",
                                              (dir / "data").string()});
  game::testing::MapStorage storage;
  std::unique_ptr<game::GameSession> session;
  try {
    session = std::make_unique<game::GameSession>(options, [](std::string_view) {}, nullptr,
                                                  std::make_unique<game::LocalStorage>(storage, "tapsum.prefs"));
    session->openFirstScene();
  } catch (const game::StartupError&) {
    return 0;  // refused with its message: the sound outcome for a broken file
  }
  play(*session);
  return 0;
}
