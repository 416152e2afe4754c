#pragma once
// The way back: a scene's control bound to this handler takes the player to
// the menu, and Escape or a phone's Back key use it.
#include <string_view>

namespace game {

inline constexpr std::string_view kBackHandler = "Menu";

}  // namespace game
