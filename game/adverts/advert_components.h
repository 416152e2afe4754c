#pragma once
// The advert components by the names the scenes use.
namespace game {

class ComponentRegistry;

// Registers "Reklam" (banner), "Videoreklam" (rewarded video) and
// "gecisreklam" (interstitial).
void registerAdComponents(ComponentRegistry& registry);

}  // namespace game
