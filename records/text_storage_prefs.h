#pragma once
// The preference store over a key-value text storage, such as the browser's
// local storage: all records as one JSON text under one key, with the file
// store's rules. A stored text that cannot be used is copied aside under
// `<key>.bad-<time>`, the records start from defaults, one warning goes out;
// a failed write warns once and keeps the records in memory.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "records/prefs_records.h"
#include "records/saved_prefs.h"

namespace game {

// Where the text lives. Every call may fail (storage switched off, full).
class TextStorage {
 public:
  virtual ~TextStorage() = default;
  enum class Read { Found, Missing, Failed };
  virtual Read read(std::string_view key, std::string& out) = 0;
  // Empty on success, else what failed.
  virtual std::string write(std::string_view key, std::string_view text) = 0;
  virtual bool exists(std::string_view key) = 0;
  virtual void remove(std::string_view key) = 0;
  // Seconds since the epoch, for naming a text kept aside.
  virtual std::int64_t now() = 0;
};

class TextStoragePrefs final : public SavedPrefs {
 public:
  TextStoragePrefs(TextStorage& storage, std::string key, std::span<const KnownKey> known, WarningSink warn);

 private:
  void load();
  void putAside(std::string_view why, const std::string& text);
  std::string write(const std::string& text) override;

  TextStorage& storage_;
  std::string key_;
};

}  // namespace game
