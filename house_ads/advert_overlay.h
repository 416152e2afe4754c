#pragma once
// What the house network has on screen: banners along the bottom of the
// canvas and the full-screen advert with its countdown. The view draws it.
#include <span>
#include <string_view>

#include "platform/geometry.h"

namespace game {

// A creative an ad server sent, for the frontend to play or show in the
// advert's place. Empty for a house advert, which the view paints itself.
struct AdvertMedia {
  std::string_view uri;   // the media file or image (http, https or file URL)
  std::string_view type;  // its MIME type: "video/mp4", "image/png", ...
  double seconds = 0;     // how far a video has played, in game time
  bool muted = false;     // the game is muted: the video plays silently

  bool empty() const { return uri.empty(); }
};

struct BannerOverlay {
  Rect rect;               // 320x50, centred at the bottom of the canvas
  std::string_view label;  // the advert's line of text; empty for our default
  AdvertMedia media;       // an image from an ad server, drawn over the slot
  // The catalogue key of a house advert's label, shown in the player's
  // language; empty for a label shown as it is.
  std::string_view labelKey = {};
};

struct FullScreenOverlay {
  enum class Kind : unsigned char { RewardedVideo, Interstitial };
  Kind kind = Kind::Interstitial;
  int secondsLeft = 0;    // countdown shown until it may be closed
  bool closable = false;  // the close control shows
  AdvertMedia media;      // a video from an ad server, played under the countdown
};

struct AdvertView {
  std::span<const BannerOverlay> banners;
  const FullScreenOverlay* fullScreen = nullptr;
};

}  // namespace game
