// Draws the game's icon into PNGs for the desktop's icon theme, at build
// time: draw_icons SCENES_DIR OUT_DIR NAME SIZE... writes
// OUT_DIR/SIZExSIZE/apps/NAME.png for each SIZE.
#include <SDL.h>

#include <charconv>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "frontends/sdl/app_icon.h"
#include "frontends/sdl/png_file.h"

namespace {

// Returns the exit status as well as printing, so main can report and stop in one statement.
int fail(const std::string& message) {
  std::cerr << "draw_icons: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // The program's own name counts, so five means at least one SIZE.
  if (argc < 5) return fail("usage: draw_icons SCENES_DIR OUT_DIR NAME SIZE...");
  try {
    const std::string scenes = argv[1];
    const std::filesystem::path out = argv[2];
    const std::string name = argv[3];
    for (int i = 4; i < argc; ++i) {
      std::string_view arg = argv[i];
      int size = 0;
      auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), size);
      // Both parse tests are needed: "48px" reads as 48 without an error but stops at the p. Sizes
      // are checked one at a time, so icons already written stay when a later size is refused.
      if (ec != std::errc() || end != arg.data() + arg.size() || size < 8 || size > 1024) {
        return fail("an icon size is a whole number of pixels from 8 to 1024, not \"" + std::string(arg) + "\"");
      }
      game::Result<game::AppIcon> icon = game::AppIcon::draw(scenes, size);
      if (!icon) return fail(icon.error());
      std::string side = std::to_string(size);
      side += 'x';
      side += std::to_string(size);
      // Size 48 goes to OUT_DIR/48x48/apps.
      const std::filesystem::path dir = out / side / "apps";
      std::error_code made;
      // With an error code this reports instead of throwing, and a folder that already exists is
      // no error, so a repeated run passes.
      std::filesystem::create_directories(dir, made);
      if (made) return fail("cannot make " + dir.string() + " (" + made.message() + ")");
      if (game::Result<void> written = game::writePng(dir / (name + ".png"), size, size, icon->rgba); !written) {
        return fail(written.error());
      }
    }
    SDL_Quit();
    return 0;
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}
