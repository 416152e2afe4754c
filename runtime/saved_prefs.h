#pragma once
// A preference store that keeps its records somewhere lasting: the file
// store on the desktop, local storage in the browser. The session saves it
// after every step; the console reads records back through it.
#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs.h"

namespace game {

class SavedPrefs : public PreferenceStore {
 public:
  // Writes the records when they changed since the last successful save.
  // A failed save warns once and keeps them in memory. Returns whether the
  // stored copy is up to date.
  virtual bool saveIfDirty() = 0;
  // The stored value of `key` as text (an integer in decimal), or nullopt
  // when there is no record.
  virtual std::optional<std::string> describe(std::string_view key) const = 0;
};

}  // namespace game
