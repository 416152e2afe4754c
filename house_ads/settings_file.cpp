#include "house_ads/settings_file.h"

#include <nlohmann/json.hpp>

#include "engine/folder_scene_source.h"
#include "house_ads/ad_unit_id.h"
#include "platform/numbers.h"
#include "platform/text_position.h"

namespace game {

namespace {

using nlohmann::json;

constexpr std::size_t kMaxSettingsBytes = 64u << 10;

Failure problem(const std::string& file, const std::string& what) { return fail(file + ": " + what); }

Result<std::string> unitId(const json& doc, const char* key, const std::string& file) {
  auto it = doc.find(key);
  if (it == doc.end()) return problem(file, std::string("setting \"") + key + "\" is missing");
  if (!it->is_string()) return problem(file, std::string("setting \"") + key + "\" must be a text");
  std::string id = it->get<std::string>();
  if (Result<void> checked = checkAdUnitId(id); !checked) {
    return problem(file, std::string("setting \"") + key + "\" \"" + id + "\" " + checked.error());
  }
  return id;
}

Result<double> seconds(const json& block, const char* key, double low, double high, double fallback,
                       const std::string& file) {
  auto it = block.find(key);
  if (it == block.end()) return fallback;
  if (!it->is_number() || !(it->get<double>() >= low && it->get<double>() <= high)) {
    return problem(file, std::string("setting \"houseAds.") + key + "\" must be a number of seconds from " +
                             formatShort(low) + " to " + formatShort(high));
  }
  return it->get<double>();
}

Result<HouseAdsConfig> houseAds(const json& doc, const std::string& file) {
  HouseAdsConfig config;
  auto it = doc.find("houseAds");
  if (it == doc.end()) return config;
  if (!it->is_object()) return problem(file, "setting \"houseAds\" must be a JSON object");
  const json& block = *it;
  for (auto k = block.begin(); k != block.end(); ++k) {
    const std::string& key = k.key();
    if (key != "fill" && key != "latency" && key != "videoSeconds" && key != "interstitialSeconds") {
      return problem(file, "unknown setting \"houseAds." + key +
                               "\" (known: fill, latency, videoSeconds, interstitialSeconds)");
    }
  }
  if (auto f = block.find("fill"); f != block.end()) {
    auto fill = f->is_string() ? parseAdFill(f->get<std::string>()) : std::nullopt;
    if (!fill) return problem(file, "setting \"houseAds.fill\" must be \"fill\", \"nofill\" or \"slow\"");
    config.fill = *fill;
  }
  if (block.contains("latency")) {
    Result<double> latency = seconds(block, "latency", 0, 3600, 0, file);
    if (!latency) return fail(latency.error());
    config.latency = *latency;
  }
  for (auto [key, value] : {std::pair{"videoSeconds", &config.videoSeconds},
                            std::pair{"interstitialSeconds", &config.interstitialSeconds}}) {
    Result<double> read = seconds(block, key, 0, 600, *value, file);
    if (!read) return fail(read.error());
    *value = *read;
  }
  return config;
}

}  // namespace

Result<SettingsFile> parseSettings(std::string_view text, const std::string& shown) {
  // The parser takes a NUL byte for the end of the text and would quietly
  // ignore whatever follows it.
  if (std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    return problem(shown, "not valid JSON (a NUL byte at " + textPosition(text, nul) + ")");
  }
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {  // a syntax error, or a number beyond a double
    return problem(shown, "not valid JSON (" + std::string(e.what()) + ")");
  }
  if (!doc.is_object()) return problem(shown, "must be a JSON object of settings");
  for (auto k = doc.begin(); k != doc.end(); ++k) {
    const std::string& key = k.key();
    if (key != "bannerId" && key != "videoId" && key != "interstitialId" && key != "houseAds") {
      return problem(shown, "unknown setting \"" + key + "\" (known: bannerId, videoId, interstitialId, houseAds)");
    }
  }

  SettingsFile out;
  for (auto [key, id] : {std::pair{"bannerId", &out.game.bannerId}, std::pair{"videoId", &out.game.videoId},
                         std::pair{"interstitialId", &out.game.interstitialId}}) {
    Result<std::string> read = unitId(doc, key, shown);
    if (!read) return fail(read.error());
    *id = std::move(read).value();
  }

  // The three units belong to one account, and each is a unit of its own.
  const std::pair<const char*, const std::string*> others[] = {{"videoId", &out.game.videoId},
                                                               {"interstitialId", &out.game.interstitialId}};
  for (auto [key, id] : others) {
    if (adAccountOf(*id) != adAccountOf(out.game.bannerId)) {
      return problem(shown, std::string("setting \"") + key + "\" has the account number " +
                                std::string(adAccountOf(*id)) + ", but bannerId has " +
                                std::string(adAccountOf(out.game.bannerId)) + "; the three ids share one account");
    }
  }
  if (adUnitOf(out.game.bannerId) == adUnitOf(out.game.videoId) ||
      adUnitOf(out.game.bannerId) == adUnitOf(out.game.interstitialId) ||
      adUnitOf(out.game.videoId) == adUnitOf(out.game.interstitialId)) {
    return problem(shown, "settings \"bannerId\", \"videoId\" and \"interstitialId\" must name three different units");
  }
  Result<HouseAdsConfig> config = houseAds(doc, shown);
  if (!config) return fail(config.error());
  out.houseAds = *config;
  return out;
}

namespace {

Result<SettingsFile> settingsFrom(const SceneFileText& read, const std::string& shown) {
  switch (read.status) {
    case SceneFileText::Status::Ok:
      break;
    case SceneFileText::Status::Missing:
      return problem(shown, "no settings file (it holds the ad unit ids)");
    case SceneFileText::Status::CannotSize:
      return problem(shown, "cannot read the settings file (" + read.detail + ")");
    case SceneFileText::Status::TooLarge:
      return problem(shown, "the settings file is larger than 64 KiB");
    case SceneFileText::Status::CannotOpen:
    case SceneFileText::Status::CannotRead:
      return problem(shown, "cannot read the settings file");
  }
  return parseSettings(read.text, shown);
}

}  // namespace

Result<SettingsFile> readSettingsFile(const std::filesystem::path& file) {
  return settingsFrom(readFileText(file, kMaxSettingsBytes), file.string());
}

Result<SettingsFile> readSettingsFile(const SceneSource& scenes) {
  constexpr std::string_view kFile = "settings.json";
  return settingsFrom(scenes.read(kFile, kMaxSettingsBytes), scenes.shown(kFile));
}

}  // namespace game
