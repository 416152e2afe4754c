#pragma once
// Keeps an interstitial ready for its unit, and replaces it by a fresh one
// each time the player closes it. Scenes name it "gecisreklam".
#include <memory>
#include <string>

#include "platform/ad_sdk.h"
#include "platform/component.h"

namespace game {

class InterstitialAdvert final : public Component {
 public:
  explicit InterstitialAdvert(const ComponentContext& context);

  void start() override;
  bool wantsUpdate() const override { return false; }
  HandlerTable handlers() const override;

  void show();

 private:
  void Request();
  void InterstitialClosed(const Interstitial& sender, const AdEventArgs& e);

  // Replacing it destroys the previous one, which also drops any event still
  // owed to it; so repeated closes leave nothing behind.
  std::unique_ptr<Interstitial> inter;
  std::string idAndroid;
};

}  // namespace game
