#pragma once
// settings.json beside the scenes: the three ad unit identifiers, and how our
// house ad network behaves (fill, latency, countdowns).
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/scene_source.h"
#include "house_ads/house_ads.h"
#include "platform/result.h"
#include "platform/settings.h"

namespace game {

// Ad tags of an ad server that speaks VAST, one per unit; a unit without
// one keeps the house network.
struct AdTags {
  std::string banner, video, interstitial;
  double timeoutSeconds = 5;  // for a tag and all its wrappers
  bool any() const { return !banner.empty() || !video.empty() || !interstitial.empty(); }
};

// The most a settings file or an ad tags file may hold.
inline constexpr std::size_t kMaxSettingsBytes = 64u << 10;

struct SettingsFile {
  GameSettings game;
  HouseAdsConfig houseAds;
  AdTags adTags;
};

// Reads and checks the file, or fails with one line naming the file, the
// setting and what is wrong.
Result<SettingsFile> readSettingsFile(const std::filesystem::path& file);
// The same for the settings.json that `scenes` holds.
Result<SettingsFile> readSettingsFile(const SceneSource& scenes);
// The same checks on a file's text; `shown` names the file in messages.
Result<SettingsFile> parseSettings(std::string_view text, const std::string& shown);
// A file of ad tags alone (--ad-tags): the object settings.json holds as "adTags".
Result<AdTags> readAdTagsFile(const std::filesystem::path& file);
// The same checks on such a file's text (the page fetches it); `shown` names it.
Result<AdTags> parseAdTags(std::string_view text, const std::string& shown);

}  // namespace game
