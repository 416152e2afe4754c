/*
 * Begins loading the SDK's rewarded video as soon as the component starts, and plays it when
 * ShowAds is called by name.
 */
#include "game/adverts/rewarded_video_component.h"

#include "platform/engine.h"
#include "platform/settings.h"

namespace game {

void Videoreklam::start() {
  AdSdk& ads = engine().ads();
  ads.initialize([](const AdInitStatus&) {});
  rewardBasedVideo = &ads.rewardedVideo();
  RequestRewardBasedVideo();
}

void Videoreklam::RequestRewardBasedVideo() {
  AdRequest request = engine().ads().buildRequest();
  rewardBasedVideo->load(request, engine().settings().videoId);
}

void Videoreklam::ShowAds() {
  // The pointer is set in start, so a call before that is ignored.
  if (rewardBasedVideo) rewardBasedVideo->show();
}

HandlerTable Videoreklam::handlers() const {
  static const HandlerEntry table[] = {
      {"ShowAds", [](Component& c, int) { static_cast<Videoreklam&>(c).ShowAds(); }},
  };
  return table;
}

}  // namespace game
