/*
 * Keeps preferences in memory over one text storage entry, which is read once in the constructor.
 * Setters touch only memory and set dirty_; saveIfDirty() later writes the serialised records as
 * one text. Loading decides whether saving is allowed: after a failed read, or an unusable text
 * that could not be copied elsewhere, saveBlocked_ is set and saving changed records returns
 * false.
 */
#include "runtime/text_storage_prefs.h"

#include <iostream>
#include <utility>

namespace game {

TextStoragePrefs::TextStoragePrefs(TextStorage& storage, std::string key, std::span<const KnownKey> known,
                                   WarningSink warn)
    : storage_(storage), key_(std::move(key)), records_(known), warn_(std::move(warn)) {
  // Runs in the body because load() parses into records_ and may warn through warn_, so both must
  // be constructed first.
  load();
}

void TextStoragePrefs::say(const std::string& message) const {
  if (warn_) {
    warn_(message);
  } else {
    std::cerr << message << '\n';
  }
}

void TextStoragePrefs::load() {
  std::string text;
  switch (storage_.read(key_, text)) {
    case TextStorage::Read::Missing:
      return;
    case TextStorage::Read::Failed:
      // Whatever is there stays unseen, so it is never written over.
      saveBlocked_ = true;
      blockedWhy_ = "the stored text could not be read";
      say("warning: stored preferences " + key_ + " could not be read; started from defaults and will not save");
      return;
    case TextStorage::Read::Found:
      break;
  }
  // A text of exactly kMaxPrefsBytes is still parsed; a larger one never reaches the parser.
  if (text.size() > kMaxPrefsBytes) return putAside("is larger than 1 MiB", text);
  if (auto why = records_.parse(text)) putAside(*why, text);
}

// Keeps the player's unusable text for a bug report instead of losing it.
void TextStoragePrefs::putAside(std::string_view why, const std::string& text) {
  std::string prefix = "warning: stored preferences " + key_ + " " + std::string(why);
  std::string base = key_ + ".bad-" + std::to_string(storage_.now());
  std::string target = base;
  // With key_ "prefs" and now() at 1000, the names tried are prefs.bad-1000, prefs.bad-1000-1 and
  // so on to prefs.bad-1000-999, so a second text put aside in the same second gets its own name.
  for (int n = 1; storage_.exists(target) && n < 1000; ++n) target = base + "-" + std::to_string(n);
  std::string error = storage_.exists(target) ? "every name is taken" : storage_.write(target, text);
  if (error.empty()) {
    storage_.remove(key_);
    say(prefix + "; kept it aside as " + target + " and started from defaults");
    return;
  }
  // The original is still under key_, where a save would overwrite it. The reason must be
  // non-empty, since saveIfDirty() takes an empty error for success.
  saveBlocked_ = true;
  blockedWhy_ = "the unusable text there could not be kept aside";
  say(prefix + "; could not keep it aside (" + error + "), so started from defaults and will not save over it");
}

std::int32_t TextStoragePrefs::getInt(std::string_view key, std::int32_t fallback) const {
  return records_.getInt(key, fallback);
}

bool TextStoragePrefs::has(std::string_view key) const { return records_.has(key); }

void TextStoragePrefs::setInt(std::string_view key, std::int32_t value) {
  if (records_.setInt(key, value)) dirty_ = true;
}

void TextStoragePrefs::setText(std::string_view key, std::string_view value) {
  if (records_.setText(key, value)) dirty_ = true;
}

bool TextStoragePrefs::saveIfDirty() {
  if (!dirty_) return true;
  // When blocked, the records are neither serialised nor written.
  std::string error =
      saveBlocked_ ? blockedWhy_ : storage_.write(key_, records_.serialise());
  if (!error.empty()) {
    if (!failing_) {
      say("warning: could not save preferences to " + key_ + " (" + error +
          "); keeping them in memory and trying again later");
    }
    failing_ = true;
    return false;
  }
  failing_ = false;
  // Cleared only after a successful write, so the next call after a failure tries again even if no
  // setter ran in between.
  dirty_ = false;
  return true;
}

std::optional<std::string> TextStoragePrefs::describe(std::string_view key) const { return records_.describe(key); }

}  // namespace game
