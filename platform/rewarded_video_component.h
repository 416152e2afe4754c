#pragma once
// The kind of component level controllers look for on the object named
// "VideoReklam": it holds the rewarded-video handle the hints ask and show.
#include "platform/ad_sdk.h"
#include "platform/component.h"

namespace game {

class RewardedVideoComponent : public Component {
 public:
  using Component::Component;
  // The SDK's process-wide handle, taken when the component starts; null
  // before that.
  RewardedVideo* rewardBasedVideo = nullptr;
};

}  // namespace game
