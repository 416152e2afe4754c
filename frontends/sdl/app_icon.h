#pragma once
// The game's icon, drawn by the window's own renderer from the icon scene
// (scenes/Icons/AppIcon.json: a 360x360 picture at the canvas's top left),
// as the page's icons are: the window shows it, and the build draws the
// installed icons with it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/result.h"

namespace game {

struct AppIcon {
  int size = 0;
  std::vector<std::uint8_t> rgba;  // size rows of size pixels, 4 bytes each, top row first

  // Draws the icon `size` pixels square from the scenes in `scenesDir`; a
  // failure names the scene file and what is wrong, or what SDL could not do.
  static Result<AppIcon> draw(const std::string& scenesDir, int size);
};

}  // namespace game
