/*
 * Answers advert requests by resolving the slot's ad tag through the fetcher. A resolved ad comes
 * back wrapped in an object that owns its tracker, so what the player sees, mutes, closes or
 * clicks goes to that ad's tracker. Resolving ends in a callback, and a count of unanswered
 * requests tells callers whether to keep delivering.
 */
#include "session/vast_ad_server.h"

#include <memory>

#include "vast/ad_tracker.h"
#include "vast/tag_resolver.h"

namespace game {

namespace {

class ServedVast final : public ServedAdvert {
 public:
  ServedVast(Fetcher& fetcher, UrlOpener& opener, vast::ResolvedAd ad, std::string unitId)
      : tracker_(fetcher, std::move(ad), std::move(unitId)), opener_(opener) {}

  std::string_view uri() const override { return tracker_.ad().uri; }
  std::string_view type() const override { return tracker_.ad().type; }
  // An ad that is not a video reports 0 whatever length it resolved with.
  double seconds() const override { return tracker_.ad().video ? tracker_.ad().seconds : 0; }
  std::optional<double> skipAfter() const override { return tracker_.ad().skipAfter; }
  void shown() override { tracker_.shown(); }
  void played(double seconds) override { tracker_.played(seconds); }
  void muted(bool muted) override { tracker_.muted(muted); }
  void closed() override { tracker_.closed(); }
  void failed() override { tracker_.failed(vast::kCannotPlay); }
  Result<std::string> clicked() override {
    Result<std::string> url = tracker_.clicked();
    // The opener runs only when the tracker yields a click-through; otherwise its error goes back
    // to the caller.
    if (url) opener_.open(*url);
    return url;
  }

 private:
  vast::AdTracker tracker_;
  UrlOpener& opener_;
};

}  // namespace

VastAdServer::VastAdServer(AdTags tags, Fetcher& fetcher, UrlOpener& opener, vast::PlayerAbilities player)
    : tags_(std::move(tags)), fetcher_(fetcher), opener_(opener), player_(std::move(player)) {}

const std::string& VastAdServer::tagOf(Slot slot) const {
  switch (slot) {
    case Slot::Banner:
      return tags_.banner;
    case Slot::Video:
      return tags_.video;
    case Slot::Interstitial:
      return tags_.interstitial;
  }
  return tags_.banner;
}

void VastAdServer::request(Slot slot, std::string_view unitId, Answer answer) {
  // Counted before resolving starts, so a callback run within the call cannot take the unsigned
  // count below zero.
  ++waiting_;
  vast::TagRequest request{.tagUrl = tagOf(slot),
                           .video = slot != Slot::Banner,
                           .unitId = std::string(unitId),
                           .timeLimit = tags_.timeoutSeconds,
                           .player = player_};
  std::string unit(unitId);
  // The callback holds `this`, so the server must still exist when the answer arrives; the unit's
  // name is copied because the caller's view may be gone by then.
  vast::resolveTag(fetcher_, std::move(request),
                   [this, answer = std::move(answer), unit](vast::Outcome<vast::ResolvedAd> resolved) {
                     // Lowered before answering, so an answer that checks waiting() no longer
                     // finds its own request.
                     --waiting_;
                     // Any failure is a no fill, as the house network's.
                     if (!resolved) {
                       answer(nullptr);
                       return;
                     }
                     answer(std::make_unique<ServedVast>(fetcher_, opener_, std::move(resolved.value()), unit));
                   });
}

}  // namespace game
