#pragma once
// The real game session on the game's own scenes, with the player's records
// in a fresh folder of its own, for benchmarks that need a live scene.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "session/game_session.h"
#include "support/temp_dir.h"

namespace bench {

// A folder of the bench's own, removed afterwards.
using ScratchDir = game::testing::TempDir;

// Warnings nobody reads: a bench measures, the tests check.
struct QuietWarnings final : game::Warnings {
  void warn(std::string_view) override {}
};

inline std::unique_ptr<game::GameSession> openSession(const ScratchDir& data, const std::string& scene) {
  static QuietWarnings quiet;
  game::Options options;
  options.seed = 1;
  options.scene = scene;
  options.dataDir = data.path().string();
  auto started = game::GameSession::start(options, quiet);
  if (!started) throw std::runtime_error(started.error());
  return std::move(*started);
}

}  // namespace bench
