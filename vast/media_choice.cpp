#include "vast/media_choice.h"

#include <algorithm>
#include <cmath>

#include "platform/web_url.h"

namespace game::vast {

namespace {

bool playable(const MediaFile& file, const PlayerAbilities& player) {
  // Streaming delivery needs a manifest player, which no frontend has.
  if (!file.delivery.empty() && file.delivery != "progressive") return false;
  if (!isWebUrl(file.url)) return false;
  return std::find(player.types.begin(), player.types.end(), file.type) != player.types.end();
}

// Lower is better: how far the file's size is from the screen's, by area
// ratio, with a penalty for a bitrate the screen cannot use.
double misfit(const MediaFile& file, const PlayerAbilities& player) {
  double size = 4;  // a file without a size is taken as a poor fit, not the worst
  if (file.width > 0 && file.height > 0) {
    size = std::abs(
        std::log(static_cast<double>(file.width) * file.height / (static_cast<double>(player.width) * player.height)));
  }
  double rate = file.bitrate > player.maxBitrate ? 10 + std::log(static_cast<double>(file.bitrate) / player.maxBitrate)
                                                 : 0;
  return size + rate;
}

}  // namespace

std::optional<MediaFile> chooseMediaFile(std::span<const MediaFile> files, const PlayerAbilities& player) {
  const MediaFile* best = nullptr;
  for (const MediaFile& file : files) {
    if (!playable(file, player)) continue;
    // Ties go to the earlier file, as the ad server listed it.
    if (!best || misfit(file, player) < misfit(*best, player)) best = &file;
  }
  if (!best) return std::nullopt;
  return *best;
}

std::optional<StaticImage> chooseImage(std::span<const StaticImage> images, const PlayerAbilities& player) {
  for (const StaticImage& image : images) {
    if (isWebUrl(image.url) &&
        std::find(player.imageTypes.begin(), player.imageTypes.end(), image.type) != player.imageTypes.end()) {
      return image;
    }
  }
  return std::nullopt;
}

}  // namespace game::vast
