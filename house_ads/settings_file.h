#pragma once
// settings.json beside the scenes: the three ad unit identifiers, and how our
// house ad network behaves (fill, latency, countdowns).
#include <filesystem>
#include <stdexcept>

#include "platform/settings.h"
#include "house_ads/house_ads.h"

namespace game {

class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SettingsFile {
  GameSettings game;
  HouseAdsConfig houseAds;
};

// Reads and checks the file. Throws SettingsError with one line naming the
// file, the setting and what is wrong.
SettingsFile readSettingsFile(const std::filesystem::path& file);
// The same checks on a file's text; `shown` names the file in messages.
SettingsFile parseSettings(std::string_view text, const std::string& shown);

}  // namespace game
