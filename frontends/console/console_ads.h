#pragma once
// Console commands of the house ad network: "ads" answers
// "ok banner=STATE video=STATE interstitials=N", where a STATE is none,
// loading, loaded, failed or showing; "ad-close" closes the full-screen
// advert that is showing.
namespace game {

class Console;
class GameSession;

void addAdsCommands(Console& console, GameSession& session);

}  // namespace game
