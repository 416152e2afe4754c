/*
 * Holds preference records in memory and decides when they go to lasting storage. The setters mark
 * the store dirty only when records_ reports a change, and saveIfDirty() hands the serialised text
 * to the derived class's write(), clearing the mark on success. After blockSaves(), saveIfDirty()
 * uses the stored reason as its error and no longer calls write().
 */
#include "records/saved_prefs.h"

#include <iostream>
#include <utility>

namespace game {

SavedPrefs::SavedPrefs(std::string where, std::span<const KnownKey> known, WarningSink warn)
    : where_(std::move(where)), records_(known), warn_(std::move(warn)) {}

std::int32_t SavedPrefs::getInt(std::string_view key, std::int32_t fallback) const {
  return records_.getInt(key, fallback);
}

bool SavedPrefs::has(std::string_view key) const { return records_.has(key); }

void SavedPrefs::setInt(std::string_view key, std::int32_t value) {
  if (records_.setInt(key, value)) dirty_ = true;
}

void SavedPrefs::setText(std::string_view key, std::string_view value) {
  if (records_.setText(key, value)) dirty_ = true;
}

std::optional<std::string> SavedPrefs::describe(std::string_view key) const { return records_.describe(key); }

void SavedPrefs::say(const std::string& message) const {
  if (warn_) {
    warn_(message);
  } else {
    std::cerr << message << '\n';
  }
}

// The reason must not be empty: saveIfDirty() reads an empty string as success and would clear
// dirty_ with nothing written.
void SavedPrefs::blockSaves(std::string why) { blocked_ = std::move(why); }

bool SavedPrefs::saveIfDirty() {
  if (!dirty_) return true;
  std::string error = blocked_ ? *blocked_ : write(records_.serialise());
  if (!error.empty()) {
    if (!failing_) {
      say("warning: could not save preferences to " + where_ + " (" + error +
          "); keeping them in memory and trying again later");
    }
    failing_ = true;
    return false;
  }
  // Rearms the warning: fail, fail, succeed, fail gives two warnings.
  failing_ = false;
  dirty_ = false;
  return true;
}

}  // namespace game
