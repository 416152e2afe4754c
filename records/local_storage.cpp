#include "records/local_storage.h"

namespace game {

// Keeps the player's unusable text for a bug report instead of losing it.
PutAside LocalStorage::putAside(std::string_view why, std::optional<std::string_view> text) {
  std::string prefix = "warning: stored preferences " + key_ + " " + std::string(why);
  // Whatever is there stays unseen, so it is never written over.
  if (!text) return {prefix + "; started from defaults and will not save", "the stored text could not be read"};
  std::string base = key_ + ".bad-" + std::to_string(texts_.now());
  std::string target = base;
  for (int n = 1; texts_.has(target) && n < 1000; ++n) target = base + "-" + std::to_string(n);
  Result<void> kept = texts_.has(target) ? Result<void>(fail("every name is taken")) : texts_.set(target, *text);
  if (kept) {
    texts_.remove(key_);
    return {prefix + "; kept it aside as " + target + " and started from defaults", std::nullopt};
  }
  return {prefix + "; could not keep it aside (" + kept.error() +
              "), so started from defaults and will not save over it",
          "the unusable text there could not be kept aside"};
}

}  // namespace game
