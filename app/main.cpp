// The game binary: reads the command line, opens the player's records and the
// scenes, and runs the game in its window, offscreen or headless through the
// console.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/scenes_dir.h"
#include "frontends/console/console.h"
#include "frontends/sdl/window_module.h"
#include "platform/loadable_module.h"
#include "session/game_session.h"
#include "text/text_catalogue.h"

namespace {

// Warnings to stderr, one line each.
class StderrWarnings final : public game::Warnings {
 public:
  explicit StderrWarnings(std::string prefix = {}) : prefix_(std::move(prefix)) {}
  void warn(std::string_view message) override { std::cerr << prefix_ << message << "\n"; }

 private:
  std::string prefix_;
};

int fail(const std::string& message, int status) {
  std::cerr << "game: " << message << "\n";
  return status;
}

int runConsole(const game::CommandLine& commandLine, game::GameSession& session, game::Console& console) {
  std::ifstream scriptFile;
  const auto& script = commandLine.script;
  if (script) {
    // A folder opens like a file and reads as empty: it would pass as a
    // script that ran without an error.
    std::error_code ec;
    if (std::filesystem::is_directory(*script, ec))
      return fail("cannot read the script " + *script + ": it is a folder", 2);
    scriptFile.open(*script);
    if (!scriptFile) return fail("cannot read the script " + *script + " (" + std::strerror(errno) + ")", 2);
  }
  std::istream& in = script ? static_cast<std::istream&>(scriptFile) : std::cin;
  // Runs the launch's check if a headless start still owes it; false when it failed.
  auto checkOwed = [&] {
    game::Result<void> checked = session.checkOwed();
    if (!checked) fail(checked.error(), 1);
    return static_cast<bool>(checked);
  };
  int status = 0;
  std::string line;
  while (!console.finished() && !session.quitRequested() && std::getline(in, line)) {
    std::string answer = console.execute(line);
    if (answer.empty()) continue;
    std::cout << answer << '\n' << std::flush;
    // The scenes the first answer did not show are checked now, before a
    // next command could reach one.
    if (!checkOwed()) return 1;
    if (script && answer.rfind("error", 0) == 0) {
      status = 1;
      break;
    }
  }
  if (!checkOwed()) return 1;
  // Records that could not be saved are lost with the process, and a scene
  // that could not be built ended the game: say so in the exit code, as the
  // window does.
  const bool saved = session.saveIfChanged();
  if (const auto& fatal = session.fatalError()) {
    fail(*fatal, 1);
    return status != 0 ? status : 1;
  }
  return status != 0 ? status : (saved ? 0 : 1);
}

// The window (or offscreen surface) from its module, loaded only now: a
// headless run maps none of its libraries.
int runWindow(const game::CommandLine& commandLine, game::Warnings& warnings) {
  auto entry = game::loadModuleEntry(game::kWindowModuleFile, game::kWindowModuleEntry);
  if (!entry) return fail(entry.error() + "; play without a window with --headless (see game --help)", 2);
  StderrWarnings audioWarnings("game: ");
  game::WindowRun run{
      .offscreen = commandLine.offscreen,
      .width = commandLine.width,
      .height = commandLine.height,
      .session = &commandLine.session,
      .warnings = &warnings,
      .audioWarnings = &audioWarnings,
      .runConsole = [&](game::GameSession& session,
                        game::Console& console) { return runConsole(commandLine, session, console); },
      .fail = [](const std::string& message, int status) { return fail(message, status); },
  };
  return reinterpret_cast<game::RunWindow>(*entry)(run);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    auto commandLine = game::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                              game::defaultScenesDir());
    if (!commandLine) return fail(commandLine.error(), 2);
    // The texts follow the locale until the player chooses in the menu.
    commandLine->session.language = std::string(
        game::languageOfLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")));
    if (commandLine->help) {
      std::cout << game::usage();
      return 0;
    }
    StderrWarnings warnings;
    if (!commandLine->headless) return runWindow(*commandLine, warnings);
    auto started = game::GameSession::startFirstSceneFirst(commandLine->session, warnings);
    if (!started) return fail(started.error(), 1);
    game::Console console(**started);
    return runConsole(*commandLine, **started, console);
  } catch (const std::exception& e) {
    // A FatalError (the game cannot go on), or the machine out of memory.
    return fail(e.what(), 1);
  }
}
