/*
 * Takes the SDK's rewarded video at start and begins loading it at once, so that it has time to
 * arrive before ShowAds is called.
 */
#include "game/adverts/rewarded_video_advert.h"

#include "platform/engine.h"
#include "platform/settings.h"

namespace game {

void RewardedVideoAdvert::start() {
  AdSdk& ads = engine().ads();
  ads.initialize([](const AdInitStatus&) {});
  // Points at the SDK's own object and must be set before the request, which dereferences it.
  rewardBasedVideo = &ads.rewardedVideo();
  RequestRewardBasedVideo();
}

void RewardedVideoAdvert::RequestRewardBasedVideo() {
  AdRequest request = engine().ads().buildRequest();
  rewardBasedVideo->load(request, engine().settings().videoId);
}

void RewardedVideoAdvert::ShowAds() {
  if (rewardBasedVideo) rewardBasedVideo->show();
}

HandlerTable RewardedVideoAdvert::handlers() const {
  static constexpr HandlerEntry table[] = {publish<&RewardedVideoAdvert::ShowAds>("ShowAds")};
  return table;
}

}  // namespace game
