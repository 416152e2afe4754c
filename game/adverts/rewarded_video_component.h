#pragma once
// `Videoreklam`: prepares the rewarded video that the level's hints show. It
// sits on the object named "VideoReklam", where the level controller finds it.
#include "platform/ad_components.h"

namespace game {

class Videoreklam final : public RewardedVideoComponent {
 public:
  using RewardedVideoComponent::RewardedVideoComponent;

  void start() override;
  bool wantsUpdate() const override { return false; }
  HandlerTable handlers() const override;

  void ShowAds();

 private:
  void RequestRewardBasedVideo();
};

}  // namespace game
