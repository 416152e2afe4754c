/*
 * Reads the records text from one key and moves an unusable one to a free name beside it.
 */
#include "records/local_storage.h"

namespace game {

Result<Stored> LocalStorage::read() {
  Result<std::optional<std::string>> text = texts_.get(key_);
  if (!text) return fail(text.error());
  if (!text->has_value()) return Stored{};
  return Stored{Stored::Kind::Text, std::move(**text), {}};
}

// Keeps the player's unusable text for a bug report instead of losing it.
PutAside LocalStorage::putAside(const Stored& copy) {
  // With key "k" at second 1700 the names tried are k.bad-1700, then k.bad-1700-1 and so on up to
  // -999.
  std::string base = key_ + ".bad-" + std::to_string(texts_.now());
  std::string target = base;
  for (int n = 1; texts_.has(target) && n < 1000; ++n) target = base + "-" + std::to_string(n);
  Result<void> kept = texts_.has(target) ? Result<void>(fail("every name is taken")) : texts_.set(target, copy.text);
  if (kept) {
    // Removed only once the copy is stored, so a failed copy leaves the original in place.
    texts_.remove(key_);
    return {"kept it aside as " + target, std::nullopt};
  }
  return {"could not keep it aside (" + kept.error() + ")", "the unusable text there could not be kept aside"};
}

}  // namespace game
