#pragma once
// Prepares the rewarded video that the level's hints show. Scenes name it
// "Videoreklam"; it sits on the object named "VideoReklam", where the level
// controller finds it.
#include "platform/rewarded_video_component.h"

namespace game {

class RewardedVideoAdvert final : public RewardedVideoComponent {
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
