#pragma once
// The game's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct Options {
  bool headless = false;
  bool help = false;
  std::optional<std::string> dataDir;
  std::optional<std::uint64_t> seed;
  std::optional<std::string> scene;
  std::optional<std::string> script;
  std::string scenesDir;
};

// Parses argv. Throws std::invalid_argument with one line naming the flag
// and what is wrong.
Options parseOptions(const std::vector<std::string>& args);

std::string usage();

}  // namespace game
