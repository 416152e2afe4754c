#pragma once
// The splash: the start scene's only controller, which passes straight on to
// the menu. Scenes name it "giris".
#include "platform/component.h"

namespace game {

class SplashController final : public Component {
 public:
  using Component::Component;
  // Asks for the menu on every frame; the first request ends the splash.
  void update() override;
  void describe(Description& out) const override;
};

}  // namespace game
