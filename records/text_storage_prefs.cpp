/*
 * Loads the records from one key of a text storage at construction and writes them back there when
 * the base class saves. A text that is too large or fails to parse is moved to a free side key. If
 * it cannot be read or moved, saves are blocked so that the stored text survives.
 */
#include "records/text_storage_prefs.h"

#include <utility>

namespace game {

// The base gets its own copy of key to name the storage in warnings. Bases are initialised before
// members, so the move into key_ comes after that copy.
TextStoragePrefs::TextStoragePrefs(TextStorage& storage, std::string key, std::span<const KnownKey> known,
                                   WarningSink warn)
    : SavedPrefs(key, known, std::move(warn)), storage_(storage), key_(std::move(key)) {
  load();
}

void TextStoragePrefs::load() {
  std::string text;
  switch (storage_.read(key_, text)) {
    case TextStorage::Read::Missing:
      return;
    case TextStorage::Read::Failed:
      // Whatever is there stays unseen, so it is never written over.
      blockSaves("the stored text could not be read");
      say("warning: stored preferences " + key_ + " could not be read; started from defaults and will not save");
      return;
    case TextStorage::Read::Found:
      break;
  }
  if (text.size() > kMaxPrefsBytes) return putAside("is larger than 1 MiB", text);
  if (auto why = records().parse(text)) putAside(*why, text);
}

// Keeps the player's unusable text for a bug report instead of losing it.
void TextStoragePrefs::putAside(std::string_view why, const std::string& text) {
  std::string prefix = "warning: stored preferences " + key_ + " " + std::string(why);
  std::string base = key_ + ".bad-" + std::to_string(storage_.now());
  std::string target = base;
  // Tries base, then base-1 up to base-999. The loop can also stop at the limit with the last name
  // taken, hence the second exists() check before writing.
  for (int n = 1; storage_.exists(target) && n < 1000; ++n) target = base + "-" + std::to_string(n);
  std::string error = storage_.exists(target) ? "every name is taken" : storage_.write(target, text);
  if (error.empty()) {
    // Removed only after the copy is written, so a failed write leaves the original under key_.
    storage_.remove(key_);
    say(prefix + "; kept it aside as " + target + " and started from defaults");
    return;
  }
  blockSaves("the unusable text there could not be kept aside");
  say(prefix + "; could not keep it aside (" + error + "), so started from defaults and will not save over it");
}

std::string TextStoragePrefs::write(const std::string& text) { return storage_.write(key_, text); }

}  // namespace game
