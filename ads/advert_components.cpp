/*
 * Registers three advert component types in the given registry, each under a string spelled
 * exactly like its class name.
 */
#include "ads/advert_components.h"

#include "ads/banner_component.h"
#include "ads/interstitial_component.h"
#include "ads/rewarded_video_component.h"
#include "platform/component_registry.h"

namespace game {

void registerAdComponents(ComponentRegistry& registry) {
  registry.add<Reklam>("Reklam");
  registry.add<Videoreklam>("Videoreklam");
  registry.add<gecisreklam>("gecisreklam");
}

}  // namespace game
