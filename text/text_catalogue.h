#pragma once
// The per-language catalogues of shown texts: scenes/Text/<code>.json, each a
// JSON object from key to text ({"menu.easy": "Easy", ...}). English is the
// default and what a missing translation falls back to; which language a
// run starts in comes from the stored choice, else the locale or the
// browser's languages.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "platform/texts.h"

namespace game {

class SceneSource;

inline constexpr std::string_view kEnglish = "en";
inline constexpr std::string_view kTurkish = "tr";
inline constexpr std::array<std::string_view, 2> kLanguages{kEnglish, kTurkish};

// `code` when it names a language the game has, else nullopt.
std::optional<std::string_view> knownLanguage(std::string_view code);

// The language a POSIX locale asks for: the first set (non-empty) of LC_ALL,
// LC_MESSAGES and LANG decides; "tr_TR.UTF-8" or "tr" is Turkish, anything
// else (C, POSIX, en_GB, de_DE) English. Null stands for unset.
std::string_view languageOfLocale(const char* lcAll, const char* lcMessages, const char* lang);

// The first of a browser's languages (its tags best first, comma-separated,
// such as "tr-TR,en-US") that the game has; English when none is.
std::string_view languageOfBrowser(std::string_view tags);

class TextCatalogue final : public Texts {
 public:
  // No catalogue: every text shows its English.
  TextCatalogue() = default;

  // Reads Text/<code>.json from the scenes for every language. A missing
  // file leaves its language empty; a file that is no JSON object of
  // non-empty texts fails, naming the file and the key.
  static Result<TextCatalogue> read(const SceneSource& scenes);
  // Parses one language's catalogue; `file` names it in messages.
  Result<void> parse(std::string_view code, std::string_view text, const std::string& file);

  std::string_view get(std::string_view key, std::string_view fallback) const override;
  using Texts::get;
  std::string_view language() const override { return kLanguages[chosen_]; }
  // Shows texts in `code` from now on; false (and nothing changes) for a
  // language the game does not have.
  bool choose(std::string_view code);

  // One language's keys, sorted.
  std::vector<std::string> keys(std::string_view code) const;
  // One language's text under `key`, or nullopt.
  std::optional<std::string_view> find(std::string_view code, std::string_view key) const;

 private:
  using Table = std::map<std::string, std::string, std::less<>>;
  static std::optional<std::size_t> indexOf(std::string_view code);

  std::array<Table, kLanguages.size()> tables_;
  std::size_t chosen_ = 0;
};

}  // namespace game
