#pragma once
// The real game session on the game's own scenes, with the player's records
// in a fresh folder of its own, for benchmarks that need a live scene.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "session/game_session.h"
#include "support/temp_dir.h"

namespace bench {

// A folder of the bench's own, removed afterwards.
using ScratchDir = game::testing::TempDir;

inline std::unique_ptr<game::GameSession> openSession(const ScratchDir& data, const std::string& scene) {
  game::Options options = game::parseOptions({"--headless", "--seed", "1", "--scene", scene, "--data-dir",
                                              data.path().string()});
  auto session = std::make_unique<game::GameSession>(options, [](std::string_view) {});
  session->openFirstScene();
  return session;
}

}  // namespace bench
