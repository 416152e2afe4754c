/*
 * Turns the argument list into one CommandLine and holds the help text for its flags. The parser
 * puts how to run into the CommandLine itself and the rest into its session options. The first
 * problem found ends the parse as a failure, and no partly filled result leaves with it. Flags
 * that depend on each other are judged after the last argument, so their order does not matter.
 * Asking for help only sets a mark; printing usage() is left to the caller.
 */
#include "app/command_line.h"

#include <charconv>

namespace game {

// Written by hand: the parser below never reads this text, so a new flag, limit or default has to
// be changed in both places.
std::string usage() {
  return "usage: game [--headless | --offscreen] [--size WxH] [--data-dir DIR] [--seed N]\n"
         "            [--scene PATH] [--script FILE] [--scenes-dir DIR]\n"
         "            [--ads fill|nofill|slow] [--ad-latency S] [--ad-tags FILE]\n"
         "            [--reduced-motion] [--high-contrast] [--help]\n"
         "  Without --headless or --offscreen the game opens its window.\n"
         "  --headless        run without a window, reading console commands from\n"
         "                    standard input or --script (one per line, # comments)\n"
         "  --offscreen       like --headless, but also draw the game offscreen with the\n"
         "                    window's renderer (no display needed); adds the console\n"
         "                    commands screenshot, click, press, release, key, focus,\n"
         "                    audiodevice and close\n"
         "  --size WxH        window or offscreen size in pixels (default 360x640)\n"
         "  --data-dir DIR    keep the player's records in DIR (default $XDG_DATA_HOME/tapsum)\n"
         "  --seed N          seed the random numbers (default: from the system)\n"
         "  --scene PATH      start at scene PATH, such as \"Scenes/EasyScene\"\n"
         "  --script FILE     headless or offscreen: read commands from FILE and stop at\n"
         "                    the first error\n"
         "  --scenes-dir DIR  read scene files from DIR\n"
         "  --ads fill|nofill|slow\n"
         "                    house adverts for this run, over settings.json's \"fill\":\n"
         "                    every request fills, none fills, or they fill slowly\n"
         "  --ad-latency S    seconds of game time until an advert request answers, over\n"
         "                    settings.json's \"latency\"; with neither, 1 s (8 s for slow)\n"
         "  --ad-tags FILE    take the adverts of the units FILE names from an ad server\n"
         "                    that speaks VAST: a JSON object like settings.json's\n"
         "                    \"adTags\" ({\"video\": URL, ...}), over settings.json's\n"
         "  --reduced-motion  hold the solved mark still instead of playing its clip\n"
         "  --high-contrast   draw the scenes in black, white and yellow\n"
         "  --help            show this text\n"
         "  The window draws with SDL's software renderer; SDL_RENDER_DRIVER=opengl (or\n"
         "  another SDL render driver) draws it with the graphics card instead.\n";
}

// Goes through the arguments once, from left to right. A flag given twice keeps its last value,
// and --help does not end the loop, so a bad flag after it still fails.
Result<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string scenesDir) {
  CommandLine o;
  o.session.scenesDir = std::move(scenesDir);
  for (std::size_t i = 0; i < args.size(); ++i) {
    // A reference to this element, not to position i: it still names the flag after value() has
    // moved i on to the argument.
    const std::string& flag = args[i];
    // The argument after the flag; null when there is none.
    auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
    const Failure noValue = fail(flag + " needs a value");
    if (flag == "--headless") {
      o.headless = true;
    } else if (flag == "--offscreen") {
      o.offscreen = true;
    } else if (flag == "--reduced-motion") {
      o.session.reducedMotion = true;
    } else if (flag == "--high-contrast") {
      o.session.highContrast = true;
    } else if (flag == "--size") {
      const std::string* given = value();
      // Only a missing argument ends here. The next word is taken whatever it looks like: "--scene
      // --seed" makes "--seed" the scene.
      if (!given) return noValue;
      const std::string& text = *given;
      std::size_t x = text.find('x');
      int w = 0, h = 0;
      bool good = x != std::string::npos;
      if (good) {
        // Each half must be a number to its very end. For "720x1280", x is 3, the first read stops
        // there with 720 and the second stops at the end with 1280. "720x1280px" stops early at
        // the p and is refused.
        auto [e1, c1] = std::from_chars(text.data(), text.data() + x, w);
        auto [e2, c2] = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
        good = c1 == std::errc() && e1 == text.data() + x && c2 == std::errc() && e2 == text.data() + text.size();
      }
      // The limits themselves are accepted. A minus sign parses, so "-5x200" gets as far as this
      // test and fails on the width.
      if (!good || w < 90 || h < 160 || w > 8192 || h > 8192) {
        return fail("--size needs WIDTHxHEIGHT in pixels from 90x160 to 8192x8192, such as 720x1280, not \"" + text +
                    "\"");
      }
      o.width = w;
      o.height = h;
    } else if (flag == "--help" || flag == "-h") {
      o.help = true;
    } else if (flag == "--data-dir") {
      const std::string* given = value();
      if (!given) return noValue;
      o.session.dataDir = *given;
      // Returning here drops o together with the empty folder just stored in it.
      if (o.session.dataDir->empty()) return fail("--data-dir needs a folder, not an empty text");
    } else if (flag == "--seed") {
      const std::string* given = value();
      if (!given) return noValue;
      o.session.seed = parseSeed(*given);
      if (!o.session.seed) return fail("--seed needs " + std::string(kSeedTakes) + ", not \"" + *given + "\"");
    } else if (flag == "--scene") {
      const std::string* given = value();
      if (!given) return noValue;
      o.session.scene = *given;
    } else if (flag == "--script") {
      const std::string* given = value();
      if (!given) return noValue;
      o.script = *given;
    } else if (flag == "--scenes-dir") {
      const std::string* given = value();
      if (!given) return noValue;
      o.session.scenesDir = *given;
    } else if (flag == "--ads") {
      const std::string* given = value();
      if (!given) return noValue;
      const std::string& mode = *given;
      // Compared letter for letter, so "Fill" is refused.
      if (mode != "fill" && mode != "nofill" && mode != "slow") {
        return fail("--ads needs fill, nofill or slow, not \"" + mode + "\"");
      }
      o.session.ads = mode;
    } else if (flag == "--ad-latency") {
      const std::string* given = value();
      if (!given) return noValue;
      o.session.adLatency = parseAdLatency(*given);
      if (!o.session.adLatency) {
        return fail("--ad-latency needs " + std::string(kAdLatencyTakes) + ", not \"" + *given + "\"");
      }
    } else if (flag == "--ad-tags") {
      const std::string* given = value();
      if (!given) return noValue;
      if (given->empty()) return fail("--ad-tags needs a file, not an empty text");
      o.session.adTags = *given;
    } else {
      // Plain words end here too, since every argument must be a flag or the value of one.
      return fail("unknown flag \"" + flag + "\" (see game --help)");
    }
  }
  // Checked once all flags are known, so either order is caught. This holds beside --help as well:
  // the three together give this failure, not the help text.
  if (o.headless && o.offscreen) return fail("--headless and --offscreen do not go together; pick one");
  // The window reads no commands: a script there would be skipped unseen.
  if (o.script && !o.headless && !o.offscreen) {
    return fail("--script needs --headless or --offscreen, which read console commands");
  }
  return o;
}

}  // namespace game
