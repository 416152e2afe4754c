/*
 * Creates and loads a standard banner at the bottom of the screen once the ad SDK has been told to
 * start, and shows it on request.
 */
#include "game/adverts/banner_component.h"

#include "platform/engine.h"
#include "platform/settings.h"

namespace game {

void Reklam::start() {
  engine().ads().initialize([](const AdInitStatus&) {});
  RequestBanner();
}

void Reklam::RequestBanner() {
  AdSdk& ads = engine().ads();
  bannerView = ads.createBanner(engine().settings().bannerId, kStandardBanner, AdPosition::Bottom);
  AdRequest request = ads.buildRequest();
  bannerView->load(request);
}

void Reklam::ShowBanner() {
  if (bannerView) bannerView->show();
}

HandlerTable Reklam::handlers() const {
  // The cast holds because only a Reklam hands out this table.
  static const HandlerEntry table[] = {
      {"ShowBanner", [](Component& c, int) { static_cast<Reklam&>(c).ShowBanner(); }},
  };
  return table;
}

}  // namespace game
