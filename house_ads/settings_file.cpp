/*
 * Turns JSON text into checked ad unit ids, house network options and ad tags, handing each out
 * only when the whole document has passed. File entry points first fetch the text with a size
 * limit, then join the same path as callers that already hold it: parse to a JSON tree, refuse
 * unknown keys, then check each value. Steps return a Result, and the first failure ends the run,
 * so a caller sees one problem at a time. A message gets its file name where the problem is found
 * and travels up unchanged from there. Nothing is kept between calls.
 */
#include "house_ads/settings_file.h"

#include <algorithm>

#include "engine/folder_scene_source.h"
#include "house_ads/ad_unit_id.h"
#include "json/json_parser.h"
#include "platform/numbers.h"
#include "platform/text_position.h"
#include "platform/web_url.h"

namespace game {

namespace {

// Puts the file name in front, so it is used once per message, where the problem arises. Callers
// passing an error on use plain fail(), since a second call here would name the file twice.
Failure problem(const std::string& file, const std::string& what) { return fail(file + ": " + what); }

// Reads a required id: absence is an error here, unlike in seconds(), which has a fallback. The
// error from checkAdUnitId() is appended straight after the quoted id, so it has to read on as the
// rest of that sentence.
Result<std::string> unitId(const JsonValue& doc, const char* key, const std::string& file) {
  const JsonValue* it = doc.find(key);
  if (!it) return problem(file, std::string("setting \"") + key + "\" is missing");
  if (!it->isString()) return problem(file, std::string("setting \"") + key + "\" must be a text");
  std::string id = it->asString();
  if (Result<void> checked = checkAdUnitId(id); !checked) {
    return problem(file, std::string("setting \"") + key + "\" \"" + id + "\" " + checked.error());
  }
  return id;
}

// Reads an optional number from the houseAds block, with both bounds allowed. An absent key yields
// `fallback` without a range check, so the caller must pass one that is acceptable as it is.
Result<double> seconds(const JsonValue& block, const char* key, double low, double high, double fallback,
                       const std::string& file) {
  const JsonValue* it = block.find(key);
  if (!it) return fallback;
  // The range test is written as a negated "inside" so that a NaN, for which every comparison is
  // false, would be refused too.
  if (!it->isNumber() || !(it->asDouble() >= low && it->asDouble() <= high)) {
    return problem(file, std::string("setting \"houseAds.") + key + "\" must be a number of seconds from " +
                             formatShort(low) + " to " + formatShort(high));
  }
  return it->asDouble();
}

Result<HouseAdsConfig> houseAds(const JsonValue& doc, const std::string& file) {
  HouseAdsConfig config;
  const JsonValue* it = doc.find("houseAds");
  if (!it) return config;
  if (!it->isObject()) return problem(file, "setting \"houseAds\" must be a JSON object");
  const JsonValue& block = *it;
  // Keys are checked before any value is read, so a misspelt one is reported instead of quietly
  // leaving its default in force.
  for (const JsonMember& k : block.members()) {
    const std::string& key = k.key;
    if (key != "fill" && key != "latency" && key != "videoSeconds" && key != "interstitialSeconds") {
      return problem(file, "unknown setting \"houseAds." + key +
                               "\" (known: fill, latency, videoSeconds, interstitialSeconds)");
    }
  }
  // A value that isn't a text becomes nullopt as well, so a wrong type and an unknown word share
  // one message.
  if (const JsonValue* f = block.find("fill")) {
    auto fill = f->isString() ? parseAdFill(f->asString()) : std::nullopt;
    if (!fill) return problem(file, "setting \"houseAds.fill\" must be \"fill\", \"nofill\" or \"slow\"");
    config.fill = *fill;
  }
  // Latency is set only when the key is present, because an unset one lets answerAfter() choose by
  // fill. With "slow" alone an answer takes 8 s; with "slow" and a latency of 2 it takes 2 s. The
  // fallback of 0 is therefore never used.
  if (block.find("latency")) {
    Result<double> latency = seconds(block, "latency", 0, 3600, 0, file);
    if (!latency) return fail(latency.error());
    config.latency = *latency;
  }
  // Each pointer serves as both source and target: the field's default goes in as the fallback and
  // the result is written back, so absent keys keep 5 s and 3 s.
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
Result<AdTags> adTags(const JsonValue& block, const std::string& prefix, const std::string& file) {
  if (!block.isObject()) return problem(file, "setting \"" + prefix + "\" must be a JSON object");
  AdTags tags;
  // Maps each key to the field it fills. A further unit needs a row here and its name in the
  // "known" message below.
  const std::pair<const char*, std::string*> units[] = {{"banner", &tags.banner},
                                                        {"video", &tags.video},
                                                        {"interstitial", &tags.interstitial}};
  for (const JsonMember& k : block.members()) {
    const std::string& key = k.key;
    const std::string name = prefix + key;
    if (key == "timeoutSeconds") {
      // Zero is refused while 60 itself is allowed, unlike the ranges in seconds(), which include
      // both ends.
      if (!k.value.isNumber() || !(k.value.asDouble() > 0 && k.value.asDouble() <= 60)) {
        return problem(file, "setting \"" + name + "\" must be a number of seconds above 0, at most 60");
      }
      tags.timeoutSeconds = k.value.asDouble();
      continue;
    }
    auto unit = std::find_if(std::begin(units), std::end(units), [&](auto& u) { return key == u.first; });
    if (unit == std::end(units)) {
      return problem(file, "unknown setting \"" + name + "\" (known: banner, video, interstitial, timeoutSeconds)");
    }
    if (!k.value.isString()) return problem(file, "setting \"" + name + "\" must be a text (an ad tag URL)");
    std::string url = k.value.asString();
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

Result<JsonValue> parseDocument(std::string_view text, const std::string& shown) {
  // The parser takes a NUL byte for the end of the text and would quietly
  // ignore whatever follows it.
  if (std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    return problem(shown, "not valid JSON (a NUL byte at " + textPosition(text, nul) + ")");
  }
  JsonResult doc = parseJson(text);  // a syntax error, or a number beyond a double
  if (!doc) return problem(shown, "not valid JSON (" + doc.error().what + ")");
  return std::move(doc).value();
}

}  // namespace

// The ids come first and are required; houseAds and adTags are optional and keep their defaults
// when absent. The comparisons between ids rely on each one having passed checkAdUnitId() already.
Result<SettingsFile> parseSettings(std::string_view text, const std::string& shown) {
  Result<JsonValue> parsed = parseDocument(text, shown);
  if (!parsed) return fail(parsed.error());
  const JsonValue& doc = *parsed;
  if (!doc.isObject()) return problem(shown, "must be a JSON object of settings");
  for (const JsonMember& k : doc.members()) {
    const std::string& key = k.key;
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
  // Comparing the other two with bannerId is enough: if both match it, they match each other.
  for (auto [key, id] : others) {
    if (adAccountOf(*id) != adAccountOf(out.game.bannerId)) {
      return problem(shown, std::string("setting \"") + key + "\" has the account number " +
                                std::string(adAccountOf(*id)) + ", but bannerId has " +
                                std::string(adAccountOf(out.game.bannerId)) + "; the three ids share one account");
    }
  }
  // Being different doesn't carry over in that way, so all three pairs are compared. Units 1, 2
  // and 2 pass the first two tests and fail only on the third.
  if (adUnitOf(out.game.bannerId) == adUnitOf(out.game.videoId) ||
      adUnitOf(out.game.bannerId) == adUnitOf(out.game.interstitialId) ||
      adUnitOf(out.game.videoId) == adUnitOf(out.game.interstitialId)) {
    return problem(shown, "settings \"bannerId\", \"videoId\" and \"interstitialId\" must name three different units");
  }
  Result<HouseAdsConfig> config = houseAds(doc, shown);
  if (!config) return fail(config.error());
  out.houseAds = *config;
  if (const JsonValue* tags = doc.find("adTags")) {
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
  // Only Ok may reach the return below. A new status without a case of its own would get there too
  // and pass its text off as a successful read.
  switch (read.status) {
    case SceneFileText::Status::Ok:
      break;
    case SceneFileText::Status::Missing:
      return problem(shown, "no " + noun + missing);
    case SceneFileText::Status::CannotSize:
      return problem(shown, "cannot read the " + noun + " (" + read.detail + ")");
    case SceneFileText::Status::TooLarge:
      // The size is spelled out by hand from kMaxSettingsBytes (64 << 10 = 65536 bytes), so the
      // two must change together.
      return problem(shown, "the " + noun + " is larger than 64 KiB");
    case SceneFileText::Status::CannotOpen:
    case SceneFileText::Status::CannotRead:
      return problem(shown, "cannot read the " + noun);
  }
  return std::move(read.text);
}

// The shared end of both readSettingsFile() overloads, which differ just in where the text comes
// from and how the file is named in messages.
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
  Result<JsonValue> parsed = parseDocument(text, shown);
  if (!parsed) return fail(parsed.error());
  // Checked here although adTags() tests it too: with the empty prefix, its message would name a
  // setting "". The same prefix makes later messages say "banner" where settings.json gives
  // "adTags.banner".
  if (!parsed->isObject()) return problem(shown, "must be a JSON object of ad tags");
  return adTags(*parsed, "", shown);
}

}  // namespace game
