/*
 * Reads the arguments into an Options and holds the help text for them. The parser starts from the
 * defaults and lets each flag overwrite its field, so the last of a repeated flag counts. Problems
 * leave as exceptions, and the caller gets either a complete Options or none.
 */
#include "app/options.h"

#include <charconv>
#include <stdexcept>

namespace game {

#ifndef TAPSUM_SCENES_DIR
// Used only when the build names no folder; being relative, it depends on the directory the game
// is started from.
#define TAPSUM_SCENES_DIR "scenes"
#endif

std::string usage() {
  return "usage: game [--headless] [--data-dir DIR] [--seed N] [--scene PATH] [--script FILE]\n"
         "            [--scenes-dir DIR] [--help]\n"
         "  --headless        run without a window, reading console commands from\n"
         "                    standard input or --script (one per line, # comments)\n"
         "  --data-dir DIR    keep the player's records in DIR (default $XDG_DATA_HOME/tapsum)\n"
         "  --seed N          seed the random numbers (default: from the system)\n"
         "  --scene PATH      start at scene PATH, such as \"Scenes/EasyScene\"\n"
         "  --script FILE     headless: read commands from FILE and stop at the first error\n"
         "  --scenes-dir DIR  read scene files from DIR\n"
         "  --help            show this text\n";
}

Options parseOptions(const std::vector<std::string>& args) {
  Options o;
  // Set before the loop, so that --scenes-dir can replace it.
  o.scenesDir = TAPSUM_SCENES_DIR;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Moves i past the argument it returns, so the loop does not read that argument as a flag.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument(flag + " needs a value");
      return args[++i];
    };
    if (flag == "--headless") {
      o.headless = true;
    } else if (flag == "--help" || flag == "-h") {
      o.help = true;
    } else if (flag == "--data-dir") {
      o.dataDir = value();
      if (o.dataDir->empty()) throw std::invalid_argument("--data-dir needs a folder, not an empty text");
    } else if (flag == "--seed") {
      const std::string& text = value();
      std::uint64_t seed = 0;
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
      // "12x" stops before the end, "-1" does not parse as unsigned, and 18446744073709551616 is
      // out of range; all three are refused.
      if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        throw std::invalid_argument("--seed needs a whole number from 0 to 18446744073709551615, not \"" + text +
                                    "\"");
      }
      o.seed = seed;
    } else if (flag == "--scene") {
      o.scene = value();
    } else if (flag == "--script") {
      o.script = value();
    } else if (flag == "--scenes-dir") {
      o.scenesDir = value();
    } else {
      throw std::invalid_argument("unknown flag \"" + flag + "\" (see game --help)");
    }
  }
  return o;
}

}  // namespace game
