#pragma once
// The game's settings: the one configuration that is not fixed in the code or
// the scenes, the ad unit identifiers of the three advert components.
#include <string>

namespace game {

struct GameSettings {
  std::string bannerId;
  std::string videoId;
  std::string interstitialId;
};

}  // namespace game
