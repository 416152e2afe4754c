// The console's view of the house ad network.
#include "frontends/console/console_ads.h"

#include <string>

#include "frontends/console/console.h"
#include "session/game_session.h"

namespace game {

void addAdsCommands(Console& console, GameSession& session) {
  console.add("ads", [&session](std::string_view) {
    const HouseAds& ads = session.ads();
    return Console::ok("banner=" + std::string(HouseAds::stateName(ads.bannerState())) +
                       " video=" + std::string(HouseAds::stateName(ads.videoState())) +
                       " interstitials=" + std::to_string(ads.interstitialCount()));
  });
  console.add("ad-close", [&session](std::string_view) {
    return session.ads().close() ? Console::ok() : Console::error("no advert is showing");
  });
}

}  // namespace game
