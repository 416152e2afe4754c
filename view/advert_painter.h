#pragma once
// Draws the house network's adverts over the scene: banners along the bottom
// of the canvas and the full-screen advert with its countdown and close
// control. The network says what shows; this only draws it.
#include <string_view>

#include "house_ads/advert_overlay.h"
#include "view/draw_list.h"

namespace game {

// The region path of the full-screen advert's close control.
inline constexpr std::string_view kAdvertClosePath = "advert/close";

void paintAdvertOverlay(const AdvertView& view, DrawList& out);

}  // namespace game
