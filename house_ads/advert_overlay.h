#pragma once
// What the house network has on screen: banners along the bottom of the
// canvas and the full-screen advert with its countdown. The view draws it.
#include <span>
#include <string_view>

#include "platform/geometry.h"

namespace game {

struct BannerOverlay {
  Rect rect;               // 320x50, centred at the bottom of the canvas
  std::string_view label;  // the advert's line of text; empty for our default
};

struct FullScreenOverlay {
  enum class Kind : unsigned char { RewardedVideo, Interstitial };
  Kind kind = Kind::Interstitial;
  int secondsLeft = 0;    // countdown shown until it may be closed
  bool closable = false;  // the close control shows
};

struct AdvertView {
  std::span<const BannerOverlay> banners;
  const FullScreenOverlay* fullScreen = nullptr;
};

}  // namespace game
