#pragma once
// The game's command line: how to run (window, offscreen, headless) and the
// session's options.
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"
#include "session/options.h"

namespace game {

struct CommandLine {
  bool headless = false;
  bool offscreen = false;         // draw into an offscreen surface, reading console commands
  int width = 360, height = 640;  // the window's (or offscreen surface's) size
  bool help = false;
  std::optional<std::string> script;
  Options session;
};

// Parses argv; a failure is one line naming the flag and what is wrong.
// Scenes come from `scenesDir` unless --scenes-dir names another folder.
Result<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string scenesDir = TAPSUM_SCENES_DIR);

std::string usage();

}  // namespace game
