#pragma once
// Which of a Linear's media files this platform plays best.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "vast/vast_document.h"

namespace game::vast {

struct PlayerAbilities {
  std::vector<std::string> types{"video/mp4", "video/webm"};  // what the frontend decodes
  std::vector<std::string> imageTypes{"image/png", "image/jpeg", "image/gif"};
  int width = 360;  // the advert's place in pixels: the portrait canvas, scaled
  int height = 640;
  int maxBitrate = 4000;  // kbit/s a phone-sized screen has any use for
};

// The progressive http(s) file of a playable type whose size is closest to
// the screen's, preferring a bitrate within the limit; nullopt when none plays.
std::optional<MediaFile> chooseMediaFile(std::span<const MediaFile> files, const PlayerAbilities& player);
// The first http(s) image of a type the frontend shows; nullopt when none.
std::optional<StaticImage> chooseImage(std::span<const StaticImage> images, const PlayerAbilities& player);

}  // namespace game::vast
