#include "game/adverts/advert_components.h"

#include "game/adverts/banner_component.h"
#include "game/adverts/interstitial_component.h"
#include "game/adverts/rewarded_video_component.h"
#include "platform/component_registry.h"

namespace game {

void registerAdComponents(ComponentRegistry& registry) {
  registry.add<Reklam>("Reklam");
  registry.add<Videoreklam>("Videoreklam");
  registry.add<gecisreklam>("gecisreklam");
}

}  // namespace game
