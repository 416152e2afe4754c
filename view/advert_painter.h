#pragma once
// Draws the house network's adverts over the scene: banners along the bottom
// of the canvas and the full-screen advert with its countdown and close
// control, and maps where they take taps. The network says what shows; this
// only draws it.
#include <string_view>

#include "house_ads/advert_overlay.h"
#include "platform/texts.h"
#include "view/draw_list.h"
#include "view/hit_map.h"

namespace game {

// The region path of the full-screen advert's close control.
inline constexpr std::string_view kAdvertClosePath = "advert/close";

// The line of text a banner shows, in the player's language.
std::string_view bannerText(const BannerOverlay& banner, const Texts& texts);

// Their texts come from `texts`, in the player's language.
void paintAdvertOverlay(const AdvertView& view, const Texts& texts, DrawList& out);
// Adds the adverts' regions over the scene's: they block what is under them,
// an ad server's adverts take a tap as a click, and the close control closes.
void mapAdvertOverlay(const AdvertView& view, HitMap& out);

}  // namespace game
