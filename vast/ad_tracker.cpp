/*
 * Turns what the player reports about an advert into beacons to the ad's tracking URLs. Named
 * events go through event(), and sent_ remembers those already reported, so a player may repeat
 * its calls every frame. The methods depend on each other through that set: once "complete" is in
 * it, muted() and closed() send nothing more.
 */
#include "vast/ad_tracker.h"

#include <utility>
#include <vector>

#include "platform/web_url.h"

namespace game::vast {

AdTracker::AdTracker(Fetcher& fetcher, ResolvedAd ad, std::string unitId)
    : fetcher_(fetcher), ad_(std::move(ad)), unitId_(std::move(unitId)) {}

// With `once`, the name enters sent_ even when no tracking entry asks for it, so closed() knows a
// video completed whether or not the ad listens for that.
void AdTracker::event(std::string_view name, bool once) {
  if (once && !sent_.emplace(name).second) return;
  std::vector<std::string> urls;
  for (const Tracking& t : ad_.tracking) {
    if (t.event == name) urls.push_back(t.url);
  }
  sendBeacons(fetcher_, urls, unitId_);
}

void AdTracker::shown() {
  if (sent_.contains("impression")) return;
  sent_.emplace("impression");
  sendBeacons(fetcher_, ad_.impressions, unitId_);
  event("creativeView");
  if (ad_.video) event("start");
}

void AdTracker::played(double seconds) {
  if (!ad_.video || ad_.seconds <= 0) return;
  played_ = seconds;
  // The quartiles in order, each once, even when one frame passes several.
  static constexpr std::pair<double, std::string_view> kMarks[] = {{0.25, "firstQuartile"},
                                                                   {0.5, "midpoint"},
                                                                   {0.75, "thirdQuartile"},
                                                                   {1.0, "complete"}};
  // On a 20 s video, played(11) passes the marks at 5 and 10 and sends firstQuartile and midpoint.
  for (auto [share, name] : kMarks) {
    if (seconds >= ad_.seconds * share) event(name);
  }
}

// The first call only records the starting state; a beacon needs a change from a known one.
void AdTracker::muted(bool muted) {
  if (muted_ && *muted_ != muted && ad_.video && !sent_.contains("complete")) event(muted ? "mute" : "unmute", false);
  muted_ = muted;
}

void AdTracker::closed() {
  if (!ad_.video || sent_.contains("complete")) return;
  // Leaving once the skip control showed is a skip; before, a close.
  event(ad_.skipAfter && played_ >= *ad_.skipAfter ? "skip" : "closeLinear");
}

void AdTracker::failed(int code) {
  if (std::exchange(failedSent_, true)) return;
  sendBeacons(fetcher_, ad_.errors, unitId_, code);
}

// Repeated taps return the click-through again but send no second click tracking.
Result<std::string> AdTracker::clicked() {
  if (!clickSent_) {
    clickSent_ = true;
    sendBeacons(fetcher_, ad_.clickTracking, unitId_);
  }
  if (ad_.clickThrough.empty()) return fail("the advert has no click-through");
  if (!isWebUrl(ad_.clickThrough)) {
    return fail("the click-through \"" + ad_.clickThrough + "\" is not an http(s) URL; it was not opened");
  }
  return ad_.clickThrough;
}

}  // namespace game::vast
