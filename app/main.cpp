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
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/scenes_dir.h"
#include "frontends/console/console.h"
#include "frontends/sdl/app_icon.h"
#include "frontends/sdl/console_window.h"
#include "frontends/sdl/sdl_audio.h"
#include "frontends/sdl/sdl_frontend.h"
#include "session/game_session.h"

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
  int status = 0;
  std::string line;
  while (!console.finished() && !session.quitRequested() && std::getline(in, line)) {
    std::string answer = console.execute(line);
    if (answer.empty()) continue;
    std::cout << answer << '\n' << std::flush;
    if (script && answer.rfind("error", 0) == 0) {
      status = 1;
      break;
    }
  }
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

// Pixels of the icon the window hands the desktop; it scales it as it needs.
constexpr int kWindowIconSize = 128;

// Ends SDL once everything drawn or heard through it is gone.
struct SdlShutdown {
  ~SdlShutdown() { SDL_Quit(); }
};

int runWithSdl(const game::CommandLine& commandLine, game::Warnings& warnings) {
  SdlShutdown shutdown;
  const bool offscreen = commandLine.offscreen;
  if (!offscreen) {
    if (game::Result<void> video = game::SdlFrontend::startVideo(); !video) {
      return fail(video.error() + "; play without one with --headless (see game --help)", 2);
    }
  }
  StderrWarnings audioWarnings("game: ");
  auto device = std::make_unique<game::SdlAudio>(audioWarnings);
  game::SdlAudio& audio = *device;
  game::GameSession::Services services;
  services.audioDevice = std::move(device);
  auto started = game::GameSession::start(commandLine.session, warnings, std::move(services));
  if (!started) return fail(started.error(), 1);
  game::GameSession& session = **started;
  auto frontend = game::SdlFrontend::open(session,
                                          offscreen ? game::SdlFrontend::Mode::Offscreen
                                                    : game::SdlFrontend::Mode::Window,
                                          commandLine.width, commandLine.height, &audio);
  if (!frontend) return fail(frontend.error(), 1);
  // A creative the window cannot show: the player hears why, the ad server that sent it too.
  (*frontend)->onMediaFailed([&](const std::string& uri, const std::string& why) {
    warnings.warn("warning: " + why);
    session.mediaFailed(uri);
  });
  if (offscreen) {
    game::Console console(session);
    game::addWindowCommands(console, session, **frontend, audio);
    return runConsole(commandLine, session, console);
  }
  if (auto icon = game::AppIcon::draw(commandLine.session.scenesDir, kWindowIconSize)) {
    (*frontend)->setIcon(*icon);
  } else {
    warnings.warn("warning: the window has no icon: " + icon.error());
  }
  (*frontend)->run();
  bool saved = session.saveIfChanged();
  if (const auto& fatal = session.fatalError()) return fail(*fatal, 1);
  return saved ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    auto commandLine = game::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                              game::defaultScenesDir());
    if (!commandLine) return fail(commandLine.error(), 2);
    if (commandLine->help) {
      std::cout << game::usage();
      return 0;
    }
    StderrWarnings warnings;
    if (!commandLine->headless) return runWithSdl(*commandLine, warnings);
    auto started = game::GameSession::start(commandLine->session, warnings);
    if (!started) return fail(started.error(), 1);
    game::Console console(**started);
    return runConsole(*commandLine, **started, console);
  } catch (const std::exception& e) {
    // A FatalError (the game cannot go on), or the machine out of memory.
    return fail(e.what(), 1);
  }
}
