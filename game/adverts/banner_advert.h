#pragma once
// The banner along the bottom of the screen, requested when its scene
// starts. Scenes name it "Reklam".
#include <memory>

#include "platform/ad_sdk.h"
#include "platform/component.h"

namespace game {

class BannerAdvert final : public Component {
 public:
  using Component::Component;

  void start() override;
  bool wantsUpdate() const override { return false; }
  HandlerTable handlers() const override;

  void ShowBanner();

 private:
  void RequestBanner();

  // Dropped with the component, so every scene start does not leave one more
  // banner view behind.
  std::unique_ptr<BannerView> bannerView;
};

}  // namespace game
