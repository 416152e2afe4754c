#pragma once
// The way on: once a level is solved its continue panel offers the control
// bound to this handler, which takes the keyboard focus as it appears.
#include <string_view>

namespace game {

inline constexpr std::string_view kContinueHandler = "cntbutton";

}  // namespace game
