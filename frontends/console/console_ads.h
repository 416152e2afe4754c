#pragma once
// Console commands of the house ad network: "ads" answers
// "ok banner=STATE video=STATE interstitials=N", where a STATE is none,
// loading, loaded, failed or showing; "ad-close" closes the full-screen
// advert that is showing; "ad-click" taps it outside its close control, or
// with none an ad server's banner ("ok opened URL" for an ad server's
// advert); "ad-wait" waits (in real time, at most 10 s) until the ad server
// has answered every request.
namespace game {

class Console;
class GameSession;

void addAdsCommands(Console& console, GameSession& session);

}  // namespace game
