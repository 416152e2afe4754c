// The game binary: reads the command line, opens the player's records and the
// scenes, and runs the game headless through the console (the window comes
// with its own frontend).
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/console.h"
#include "app/game_session.h"
#include "app/options.h"

namespace {

int runHeadless(game::GameSession& session) {
  game::Console console(session);
  const auto& options = session.options();
  std::ifstream scriptFile;
  if (options.script) {
    scriptFile.open(*options.script);
    if (!scriptFile) {
      std::cerr << "game: cannot read the script " << *options.script << "\n";
      return 2;
    }
  }
  std::istream& in = options.script ? static_cast<std::istream&>(scriptFile) : std::cin;
  int status = 0;
  std::string line;
  while (!console.finished() && std::getline(in, line)) {
    std::string answer = console.execute(line);
    if (answer.empty()) continue;
    std::cout << answer << '\n' << std::flush;
    if (options.script && answer.rfind("error", 0) == 0) {
      status = 1;
      break;
    }
  }
  session.save();
  return status;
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
  if (!options.headless) {
    std::cerr << "game: this build has no window yet; run it with --headless (see game --help)\n";
    return 2;
  }
  try {
    game::GameSession session(options, [](std::string_view message) { std::cerr << message << "\n"; });
    session.openFirstScene();
    return runHeadless(session);
  } catch (const game::StartupError& e) {
    std::cerr << "game: " << e.what() << "\n";
    return 1;
  }
}
