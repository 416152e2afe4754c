/*
 * Holds the game's texts, one table per language, and works out which language to use from locale
 * settings or a browser's list. Reading goes through the languages in kLanguages order and parses
 * each catalogue into the table at the same position, so that order links codes, tables and the
 * chosen index. Lookups then try the chosen language, the first language and last the caller's own
 * fallback.
 */
#include "text/text_catalogue.h"

#include <algorithm>
#include <cctype>

#include "engine/scene_source.h"
#include "json/json_parser.h"
#include "platform/text_position.h"

namespace game {

namespace {

// 256 << 10 is 262144 bytes; the TooLarge message in read() spells out this limit, so change both
// together.
constexpr std::size_t kMaxCatalogueBytes = 256u << 10;

// The language part of a locale or a browser tag ("tr_TR.UTF-8", "tr-TR"),
// lower-cased.
std::string primaryLanguage(std::string_view tag) {
  std::string out;
  for (char c : tag) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    // The cast matters because tolower is undefined for a negative char, which a non-ASCII byte
    // can be.
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

bool set(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

// Returns the view from kLanguages, not the argument, so the result outlives the temporary strings
// callers pass in.
std::optional<std::string_view> knownLanguage(std::string_view code) {
  for (std::string_view known : kLanguages) {
    if (known == code) return known;
  }
  return std::nullopt;
}

std::string_view languageOfLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  // Only the first variable that is set and not empty counts: an unknown language in lcAll gives
  // English even if lang names a known one.
  const char* locale = set(lcAll) ? lcAll : set(lcMessages) ? lcMessages : set(lang) ? lang : nullptr;
  if (!locale) return kEnglish;
  return knownLanguage(primaryLanguage(locale)).value_or(kEnglish);
}

std::string_view languageOfBrowser(std::string_view tags) {
  while (!tags.empty()) {
    std::size_t comma = tags.find(',');
    // Without a comma, find gives npos and substr takes the whole rest.
    std::string_view tag = tags.substr(0, comma);
    while (!tag.empty() && tag.front() == ' ') tag.remove_prefix(1);
    if (auto known = knownLanguage(primaryLanguage(tag))) return *known;
    if (comma == std::string_view::npos) break;
    tags.remove_prefix(comma + 1);
  }
  return kEnglish;
}

std::optional<std::size_t> TextCatalogue::indexOf(std::string_view code) {
  auto it = std::find(kLanguages.begin(), kLanguages.end(), code);
  if (it == kLanguages.end()) return std::nullopt;
  return static_cast<std::size_t>(it - kLanguages.begin());
}

Result<TextCatalogue> TextCatalogue::read(const SceneSource& scenes) {
  TextCatalogue catalogue;
  for (std::string_view code : kLanguages) {
    const std::string file = "Text/" + std::string(code) + ".json";
    const std::string shown = scenes.shown(file);
    SceneFileText read = scenes.read(file, kMaxCatalogueBytes);
    switch (read.status) {
      case SceneFileText::Status::Ok:
        break;
      case SceneFileText::Status::Missing:
        // A missing file leaves that language's table empty, so get() falls through to the first
        // language; every other failure ends the whole read.
        continue;
      case SceneFileText::Status::CannotSize:
        return fail(shown + ": cannot read the text catalogue (" + read.detail + ")");
      case SceneFileText::Status::TooLarge:
        return fail(shown + ": the text catalogue is larger than 256 KiB");
      case SceneFileText::Status::CannotOpen:
      case SceneFileText::Status::CannotRead:
        return fail(shown + ": cannot read the text catalogue");
    }
    if (Result<void> parsed = catalogue.parse(code, read.text, shown); !parsed) return fail(parsed.error());
  }
  return catalogue;
}

Result<void> TextCatalogue::parse(std::string_view code, std::string_view text, const std::string& file) {
  std::optional<std::size_t> index = indexOf(code);
  if (!index) return fail(file + ": \"" + std::string(code) + "\" is not a language the game has");
  // The parser takes a NUL byte for the end of the text.
  if (std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    return fail(file + ": not valid JSON (a NUL byte at " + textPosition(text, nul) + ")");
  }
  JsonResult doc = parseJson(text);
  if (!doc) return fail(file + ": not valid JSON (" + doc.error().what + ")");
  if (!doc->isObject()) return fail(file + ": must be a JSON object from text keys to texts");
  // Filled apart and moved in only at the end, so a bad entry halfway leaves the language's
  // earlier table untouched.
  Table table;
  for (const JsonMember& m : doc->members()) {
    if (m.key.empty()) return fail(file + ": a text key is empty");
    if (!m.value.isString() || m.value.asString().empty()) {
      return fail(file + ": \"" + m.key + "\" must be a text that is not empty");
    }
    // Should a key come twice, emplace keeps the first text.
    table.emplace(m.key, m.value.asString());
  }
  tables_[*index] = std::move(table);
  return {};
}

// The view points into the table or at the caller's fallback, so it must not outlive either.
std::string_view TextCatalogue::get(std::string_view key, std::string_view fallback) const {
  for (std::size_t i : {chosen_, std::size_t{0}}) {
    if (auto it = tables_[i].find(key); it != tables_[i].end()) return it->second;
  }
  return fallback;
}

// Takes exact codes only: "tr-TR" is refused, and a refused code leaves the earlier choice in
// place.
bool TextCatalogue::choose(std::string_view code) {
  std::optional<std::size_t> index = indexOf(code);
  if (!index) return false;
  chosen_ = *index;
  return true;
}

std::vector<std::string> TextCatalogue::keys(std::string_view code) const {
  std::vector<std::string> out;
  if (std::optional<std::size_t> index = indexOf(code)) {
    for (const auto& entry : tables_[*index]) out.push_back(entry.first);
  }
  return out;
}

// Unlike get(), looks in the one language only, so a gap in its table shows as nullopt.
std::optional<std::string_view> TextCatalogue::find(std::string_view code, std::string_view key) const {
  std::optional<std::size_t> index = indexOf(code);
  if (!index) return std::nullopt;
  auto it = tables_[*index].find(key);
  if (it == tables_[*index].end()) return std::nullopt;
  return it->second;
}

}  // namespace game
