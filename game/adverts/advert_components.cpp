/*
 * Ties the names the scenes use for adverts to the classes that carry them out, so the registry
 * can create each one by name.
 */
#include "game/adverts/advert_components.h"

#include "game/adverts/banner_advert.h"
#include "game/adverts/interstitial_advert.h"
#include "game/adverts/rewarded_video_advert.h"
#include "platform/component_registry.h"

namespace game {

void registerAdComponents(ComponentRegistry& registry) {
  registry.add<BannerAdvert>("Reklam");
  registry.add<RewardedVideoAdvert>("Videoreklam");
  registry.add<InterstitialAdvert>("gecisreklam");
}

}  // namespace game
