#pragma once
// The texts the game shows, in the player's language. Scene objects name
// theirs with an optional "textKey" (their "text" is the English); code
// names its texts with a TextKey (platform/text_keys.h) that carries the
// English beside the key. A text the chosen language lacks shows in English.
#include <string_view>

namespace game {

struct TextKey {
  std::string_view key;      // as the catalogues spell it, e.g. "advert.rewardEarned"
  std::string_view english;  // shown when no catalogue has the key
};

class Texts {
 public:
  virtual ~Texts() = default;
  // The text under `key` in the chosen language, else in English, else
  // `fallback`. The view stays good for the whole run.
  virtual std::string_view get(std::string_view key, std::string_view fallback) const = 0;
  std::string_view get(const TextKey& text) const { return get(text.key, text.english); }
  // The chosen language's code: "en" or "tr".
  virtual std::string_view language() const = 0;
};

}  // namespace game
