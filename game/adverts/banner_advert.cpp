/*
 * Starts the ad SDK and loads a bottom banner when the component starts; after that the scene can
 * bring it up through the published handler ShowBanner.
 */
#include "game/adverts/banner_advert.h"

#include "platform/engine.h"
#include "platform/settings.h"

namespace game {

void BannerAdvert::start() {
  engine().ads().initialize([](const AdInitStatus&) {});
  RequestBanner();
}

void BannerAdvert::RequestBanner() {
  AdSdk& ads = engine().ads();
  bannerView = ads.createBanner(engine().settings().bannerId, kStandardBanner, AdPosition::Bottom);
  AdRequest request = ads.buildRequest();
  bannerView->load(request);
}

void BannerAdvert::ShowBanner() {
  // Null until start has run, so an early call does nothing.
  if (bannerView) bannerView->show();
}

HandlerTable BannerAdvert::handlers() const {
  static constexpr HandlerEntry table[] = {publish<&BannerAdvert::ShowBanner>("ShowBanner")};
  return table;
}

}  // namespace game
