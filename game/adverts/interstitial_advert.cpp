/*
 * Holds one interstitial at a time: start creates it, and closing it runs Request again, so the
 * next show finds a new one.
 */
#include "game/adverts/interstitial_advert.h"

#include "platform/engine.h"
#include "platform/settings.h"

namespace game {

InterstitialAdvert::InterstitialAdvert(const ComponentContext& context)
    : Component(context), idAndroid(context.engine.settings().interstitialId) {}

void InterstitialAdvert::start() { Request(); }

void InterstitialAdvert::Request() {
  inter = engine().ads().createInterstitial(idAndroid);
  // Each new interstitial needs its own handler, or the chain of replacements would end after one
  // close.
  inter->onClosed([this](const Interstitial& sender, const AdEventArgs& e) { InterstitialClosed(sender, e); });
}

void InterstitialAdvert::InterstitialClosed(const Interstitial&, const AdEventArgs&) { Request(); }

void InterstitialAdvert::show() {
  if (inter) inter->show();
}

HandlerTable InterstitialAdvert::handlers() const {
  static constexpr HandlerEntry table[] = {publish<&InterstitialAdvert::show>("show")};
  return table;
}

}  // namespace game
