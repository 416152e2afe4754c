#pragma once
// The audio system: sound sources play clips through it, and its global
// listener pause silences everything and stays in force across scenes.
#include <string_view>

namespace game {

// The clips the game plays, by name; each frontend makes its own sound for
// each (the menu's click, a candidate picked, the board solved).
namespace clips {
inline constexpr std::string_view kClick = "click";
inline constexpr std::string_view kPick = "pick";
inline constexpr std::string_view kMatch = "match";
}  // namespace clips

class AudioSystem {
 public:
  virtual ~AudioSystem() = default;
  virtual void setPaused(bool paused) = 0;
  virtual bool paused() const = 0;
  // Starts the named clip. While paused nothing is heard.
  virtual void play(std::string_view clip) = 0;
};

}  // namespace game
