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

struct SettingsFile {
  GameSettings game;
  HouseAdsConfig houseAds;
};

// Reads and checks the file, or fails with one line naming the file, the
// setting and what is wrong.
Result<SettingsFile> readSettingsFile(const std::filesystem::path& file);
// The same for the settings.json that `scenes` holds.
Result<SettingsFile> readSettingsFile(const SceneSource& scenes);
// The same checks on a file's text; `shown` names the file in messages.
Result<SettingsFile> parseSettings(std::string_view text, const std::string& shown);

}  // namespace game
