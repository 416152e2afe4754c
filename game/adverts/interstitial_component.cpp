/*
 * Creates an interstitial at start and another whenever the current one reports that it was
 * closed, with show as the handler scenes can call.
 */
#include "game/adverts/interstitial_component.h"

#include "platform/engine.h"
#include "platform/settings.h"

namespace game {

gecisreklam::gecisreklam(const ComponentContext& context)
    : Component(context), idAndroid(context.engine.settings().interstitialId) {}

void gecisreklam::start() { Request(); }

void gecisreklam::Request() {
  inter = engine().ads().createInterstitial(idAndroid);
  // Registered anew on each object, since the handler belongs to that interstitial and not to this
  // component.
  inter->onClosed([this](const Interstitial& sender, const AdEventArgs& e) { InterstitialClosed(sender, e); });
}

void gecisreklam::InterstitialClosed(const Interstitial&, const AdEventArgs&) { Request(); }

void gecisreklam::show() {
  if (inter) inter->show();
}

HandlerTable gecisreklam::handlers() const {
  static const HandlerEntry table[] = {
      {"show", [](Component& c, int) { static_cast<gecisreklam&>(c).show(); }},
  };
  return table;
}

}  // namespace game
