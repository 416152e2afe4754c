#pragma once
// The game's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct Options {
  bool headless = false;
  bool offscreen = false;  // draw into an offscreen surface, reading console commands
  int width = 360, height = 640;  // the window's (or offscreen surface's) size
  bool help = false;
  std::optional<std::string> dataDir;
  std::optional<std::uint64_t> seed;
  std::optional<std::string> scene;
  std::optional<std::string> script;
  std::string scenesDir;
  // The house ad network: "fill", "nofill" or "slow", and seconds of game
  // time until a request answers; unset, settings.json decides.
  std::optional<std::string> ads;
  std::optional<double> adLatency;
};

// Parses argv. Throws std::invalid_argument with one line naming the flag
// and what is wrong.
Options parseOptions(const std::vector<std::string>& args);

std::string usage();

}  // namespace game
