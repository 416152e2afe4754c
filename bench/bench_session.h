#pragma once
// The real game session on the game's own scenes, with the player's records
// in a fresh folder of its own, for benchmarks that need a live scene.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game_session.h"

namespace bench {

class ScratchDir {
 public:
  ScratchDir() {
    path_ = std::filesystem::temp_directory_path() / ("tapsum-bench-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(counter_++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

inline std::unique_ptr<game::GameSession> openSession(const ScratchDir& data, const std::string& scene) {
  game::Options options = game::parseOptions({"--headless", "--seed", "1", "--scene", scene, "--data-dir",
                                              data.path().string()});
  auto session = std::make_unique<game::GameSession>(options, [](std::string_view) {});
  session->openFirstScene();
  return session;
}

}  // namespace bench
