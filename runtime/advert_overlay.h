#pragma once
// The adverts drawn over the scene: banners along the bottom of the canvas
// and the full-screen advert with its countdown and close control. The ad
// network says what shows; this only draws it.
#include <span>
#include <string_view>

#include "runtime/draw_list.h"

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

// What the canvas asks of the ad network each frame.
class AdvertSource {
 public:
  virtual ~AdvertSource() = default;
  virtual AdvertView adverts() const = 0;
  virtual void closeFullScreen() = 0;
};

// The region path of the full-screen advert's close control.
inline constexpr std::string_view kAdvertClosePath = "advert/close";

void paintAdvertOverlay(const AdvertView& view, DrawList& out);

}  // namespace game
