// The console's view of the house ad network.
#include "frontends/console/console_ads.h"

#include <string>

#include "frontends/console/console.h"
#include "session/game_session.h"

namespace game {

// The handlers hold the session by reference, so it must outlive the console they are added to.
void addAdsCommands(Console& console, GameSession& session) {
  console.add("ads", [&session](std::string_view) {
    const GameSession::AdvertStatus ads = session.advertStatus();
    return Console::ok("banner=" + std::string(HouseAds::stateName(ads.banner)) +
                       " video=" + std::string(HouseAds::stateName(ads.video)) +
                       " interstitials=" + std::to_string(ads.interstitials));
  });
  console.add("ad-close", [&session](std::string_view) {
    return session.closeAdvert() ? Console::ok() : Console::error("no advert is showing");
  });
  console.add("ad-click", [&session](std::string_view) {
    // The session decides what was clicked: its text follows "opened " on success, and its own
    // error message is passed on otherwise.
    Result<std::string> opened = session.clickAdvert();
    return opened ? Console::ok("opened " + *opened) : Console::error(opened.error());
  });
  console.add("ad-wait", [&session](std::string_view) {
    // The message below spells out this limit by hand, so change both together. The command blocks
    // the console while it waits.
    constexpr double kLongestWait = 10;
    return session.awaitAdServer(kLongestWait) ? Console::ok()
                                               : Console::error("the ad server did not answer within 10 s");
  });
}

}  // namespace game
