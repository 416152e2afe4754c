#pragma once
// The window's part of the game, built as a module of its own (with SDL2
// and what only the window needs) that the binary loads only for a window
// or --offscreen, so a headless run maps none of it. The binary makes the
// warnings and reads the console; the module makes the session on the
// binary's code, so there is one copy of it in the process.
#include <functional>
#include <string>

#include "session/options.h"

namespace game {

class Console;
class GameSession;
class Warnings;

struct WindowRun {
  bool offscreen = false;
  int width = 0, height = 0;
  const Options* session = nullptr;
  Warnings* warnings = nullptr;
  Warnings* audioWarnings = nullptr;  // the sound device's, prefixed as main's own
  // Offscreen: reads the console's commands until they end; the exit status.
  std::function<int(GameSession&, Console&)> runConsole;
  // Says why the run cannot go on; gives back `status`.
  std::function<int(const std::string& message, int status)> fail;
};

inline constexpr const char* kWindowModuleFile = "tapsum-window.so";
inline constexpr const char* kWindowModuleEntry = "tapsum_run_window";
// The exit status of the window's run.
using RunWindow = int (*)(const WindowRun&);

}  // namespace game

extern "C" int tapsum_run_window(const game::WindowRun& run);
