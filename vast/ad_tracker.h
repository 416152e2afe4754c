#pragma once
// Tells the ad server what the player saw of a resolved advert: the
// impressions and creativeView when it shows, start and the quartiles and
// complete as a video plays, mute and unmute, skip or closeLinear when the
// player leaves a video early, and ClickTracking on a click. Each event is
// sent once (mute and unmute at each change).
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/fetcher.h"
#include "platform/result.h"
#include "vast/tag_resolver.h"

namespace game::vast {

class AdTracker {
 public:
  AdTracker(Fetcher& fetcher, ResolvedAd ad, std::string unitId);

  const ResolvedAd& ad() const { return ad_; }
  void shown();
  // The video has played `seconds` so far.
  void played(double seconds);
  void muted(bool muted);
  // The player closed the advert (at any point).
  void closed();
  // The player could not show the creative: the Error URLs hear `code`, once.
  void failed(int code);
  // The player tapped the advert: the click tracking goes out, and the
  // click-through to open comes back (or why there is none to open).
  Result<std::string> clicked();

 private:
  void event(std::string_view name, bool once = true);

  Fetcher& fetcher_;
  ResolvedAd ad_;
  std::string unitId_;
  std::set<std::string, std::less<>> sent_;
  double played_ = 0;
  std::optional<bool> muted_;
  bool clickSent_ = false;
  bool failedSent_ = false;
};

}  // namespace game::vast
