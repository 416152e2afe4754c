// The game binary: reads the command line, opens the player's records and the
// scenes, and runs the game in its window, offscreen or headless through the
// console.
#include <SDL.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontends/console/console.h"
#include "frontends/sdl/console_window.h"
#include "session/game_session.h"
#include "app/options.h"
#include "frontends/sdl/sdl_audio.h"
#include "frontends/sdl/sdl_frontend.h"

namespace {

void warn(std::string_view message) { std::cerr << message << "\n"; }

int runConsole(game::GameSession& session, game::Console& console) {
  const auto& options = session.options();
  std::ifstream scriptFile;
  if (options.script) {
    // A folder opens like a file and reads as empty: it would pass as a
    // script that ran without an error.
    std::error_code ec;
    if (std::filesystem::is_directory(*options.script, ec)) {
      std::cerr << "game: cannot read the script " << *options.script << ": it is a folder\n";
      return 2;
    }
    scriptFile.open(*options.script);
    if (!scriptFile) {
      std::cerr << "game: cannot read the script " << *options.script << " (" << std::strerror(errno) << ")\n";
      return 2;
    }
  }
  std::istream& in = options.script ? static_cast<std::istream&>(scriptFile) : std::cin;
  int status = 0;
  std::string line;
  while (!console.finished() && !session.runtime().quitRequested() && std::getline(in, line)) {
    std::string answer = console.execute(line);
    if (answer.empty()) continue;
    std::cout << answer << '\n' << std::flush;
    if (options.script && answer.rfind("error", 0) == 0) {
      status = 1;
      break;
    }
  }
  // Records that could not be saved are lost with the process, and a scene
  // that could not be built ended the game: say so in the exit code, as the
  // window does.
  const bool saved = session.save();
  if (const auto& fatal = session.runtime().fatalError()) {
    std::cerr << "game: " << *fatal << "\n";
    return status != 0 ? status : 1;
  }
  return status != 0 ? status : (saved ? 0 : 1);
}

// Ends SDL once everything drawn or heard through it is gone.
struct SdlShutdown {
  ~SdlShutdown() { SDL_Quit(); }
};

int runWithSdl(const game::Options& options) {
  SdlShutdown shutdown;
  const bool offscreen = options.offscreen;
  if (!offscreen) {
    try {
      game::SdlFrontend::startVideo();
    } catch (const game::NoDisplay& e) {
      std::cerr << "game: " << e.what() << "; play without one with --headless (see game --help)\n";
      return 2;
    }
  }
  auto device = std::make_unique<game::SdlAudio>([](const std::string& why) { std::cerr << "game: " << why << "\n"; });
  const game::SdlAudio& audio = *device;
  game::GameSession session(options, warn, std::move(device));
  session.openFirstScene();
  std::unique_ptr<game::SdlFrontend> frontend;
  try {
    frontend = std::make_unique<game::SdlFrontend>(
        session.runtime(), offscreen ? game::SdlFrontend::Mode::Offscreen : game::SdlFrontend::Mode::Window,
        options.width, options.height);
  } catch (const std::runtime_error& e) {
    std::cerr << "game: " << e.what() << "\n";
    return 1;
  }
  // The house adverts draw over the scene and take their own taps.
  frontend->canvas().setAdverts(&session.ads());
  if (offscreen) {
    game::Console console(session);
    game::addWindowCommands(console, session, *frontend, audio);
    return runConsole(session, console);
  }
  frontend->run();
  bool saved = session.save();
  if (const auto& fatal = session.runtime().fatalError()) {
    std::cerr << "game: " << *fatal << "\n";
    return 1;
  }
  return saved ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  game::Options options;
  try {
    options = game::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& e) {
    std::cerr << "game: " << e.what() << "\n";
    return 2;
  }
  if (options.help) {
    std::cout << game::usage();
    return 0;
  }
  try {
    if (!options.headless) return runWithSdl(options);
    game::GameSession session(options, warn);
    session.openFirstScene();
    game::Console console(session);
    return runConsole(session, console);
  } catch (const game::StartupError& e) {
    std::cerr << "game: " << e.what() << "\n";
    return 1;
  }
}
