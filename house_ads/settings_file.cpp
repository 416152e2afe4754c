#include "house_ads/settings_file.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/folder_scene_source.h"
#include "house_ads/ad_unit_id.h"
#include "platform/numbers.h"
#include "platform/text_position.h"
#include "platform/web_url.h"

namespace game {

namespace {

using nlohmann::json;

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

// The ad tags object; `prefix` is how its settings are named in messages
// ("adTags." in settings.json, nothing in a file of its own).
Result<AdTags> adTags(const json& block, const std::string& prefix, const std::string& file) {
  if (!block.is_object()) return problem(file, "setting \"" + prefix + "\" must be a JSON object");
  AdTags tags;
  const std::pair<const char*, std::string*> units[] = {{"banner", &tags.banner},
                                                        {"video", &tags.video},
                                                        {"interstitial", &tags.interstitial}};
  for (auto k = block.begin(); k != block.end(); ++k) {
    const std::string& key = k.key();
    const std::string name = prefix + key;
    if (key == "timeoutSeconds") {
      if (!k->is_number() || !(k->get<double>() > 0 && k->get<double>() <= 60)) {
        return problem(file, "setting \"" + name + "\" must be a number of seconds above 0, at most 60");
      }
      tags.timeoutSeconds = k->get<double>();
      continue;
    }
    auto unit = std::find_if(std::begin(units), std::end(units), [&](auto& u) { return key == u.first; });
    if (unit == std::end(units)) {
      return problem(file, "unknown setting \"" + name + "\" (known: banner, video, interstitial, timeoutSeconds)");
    }
    if (!k->is_string()) return problem(file, "setting \"" + name + "\" must be a text (an ad tag URL)");
    std::string url = k->get<std::string>();
    if (!isWebUrl(url)) {
      std::string what = "setting \"" + name;
      what += "\" \"" + url;
      what += "\" is not an http or https URL";
      return problem(file, what);
    }
    *unit->second = std::move(url);
  }
  return tags;
}

Result<json> parseJson(std::string_view text, const std::string& shown) {
  // The parser takes a NUL byte for the end of the text and would quietly
  // ignore whatever follows it.
  if (std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    return problem(shown, "not valid JSON (a NUL byte at " + textPosition(text, nul) + ")");
  }
  try {
    return json::parse(text);
  } catch (const json::exception& e) {  // a syntax error, or a number beyond a double
    return problem(shown, "not valid JSON (" + std::string(e.what()) + ")");
  }
}

}  // namespace

Result<SettingsFile> parseSettings(std::string_view text, const std::string& shown) {
  Result<json> parsed = parseJson(text, shown);
  if (!parsed) return fail(parsed.error());
  const json& doc = *parsed;
  if (!doc.is_object()) return problem(shown, "must be a JSON object of settings");
  for (auto k = doc.begin(); k != doc.end(); ++k) {
    const std::string& key = k.key();
    if (key != "bannerId" && key != "videoId" && key != "interstitialId" && key != "houseAds" && key != "adTags") {
      return problem(shown,
                     "unknown setting \"" + key + "\" (known: bannerId, videoId, interstitialId, houseAds, adTags)");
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
  if (auto tags = doc.find("adTags"); tags != doc.end()) {
    Result<AdTags> read = adTags(*tags, "adTags.", shown);
    if (!read) return fail(read.error());
    out.adTags = std::move(read).value();
  }
  return out;
}

namespace {

// The text of a small JSON file: the settings, or a run's ad tags. `noun`
// names the file in messages; `missing` says what its absence means.
Result<std::string> textOf(SceneFileText read, const std::string& shown, const std::string& noun,
                           const std::string& missing) {
  switch (read.status) {
    case SceneFileText::Status::Ok:
      break;
    case SceneFileText::Status::Missing:
      return problem(shown, "no " + noun + missing);
    case SceneFileText::Status::CannotSize:
      return problem(shown, "cannot read the " + noun + " (" + read.detail + ")");
    case SceneFileText::Status::TooLarge:
      return problem(shown, "the " + noun + " is larger than 64 KiB");
    case SceneFileText::Status::CannotOpen:
    case SceneFileText::Status::CannotRead:
      return problem(shown, "cannot read the " + noun);
  }
  return std::move(read.text);
}

Result<SettingsFile> settingsFrom(SceneFileText read, const std::string& shown) {
  Result<std::string> text = textOf(std::move(read), shown, "settings file", " (it holds the ad unit ids)");
  if (!text) return fail(text.error());
  return parseSettings(*text, shown);
}

}  // namespace

Result<SettingsFile> readSettingsFile(const std::filesystem::path& file) {
  return settingsFrom(readFileText(file, kMaxSettingsBytes), file.string());
}

Result<SettingsFile> readSettingsFile(const SceneSource& scenes) {
  constexpr std::string_view kFile = "settings.json";
  return settingsFrom(scenes.read(kFile, kMaxSettingsBytes), scenes.shown(kFile));
}

Result<AdTags> readAdTagsFile(const std::filesystem::path& file) {
  const std::string shown = file.string();
  Result<std::string> text = textOf(readFileText(file, kMaxSettingsBytes), shown, "ad tags file", "");
  if (!text) return fail(text.error());
  return parseAdTags(*text, shown);
}

Result<AdTags> parseAdTags(std::string_view text, const std::string& shown) {
  Result<json> parsed = parseJson(text, shown);
  if (!parsed) return fail(parsed.error());
  if (!parsed->is_object()) return problem(shown, "must be a JSON object of ad tags");
  return adTags(*parsed, "", shown);
}

}  // namespace game
