#pragma once
// The preference store as a file: every record in memory, saved as one JSON
// object to `prefs.json` in the player's data folder. Saves are atomic
// (temp file, fsync, rename), so a crash leaves either the old or the new
// complete file on disk.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "runtime/prefs_records.h"
#include "runtime/saved_prefs.h"

namespace game {

class PrefsFileStore final : public SavedPrefs {
 public:
  // Reads `file` if it exists. A missing file is a first launch. A file that
  // cannot be used (unreadable, not JSON, not an object, larger than 1 MiB)
  // is renamed aside to `<file>.bad-<unix time>`, the store starts empty and
  // one warning goes to `warn`. Never throws for a bad file.
  PrefsFileStore(std::filesystem::path file, std::span<const KnownKey> known, WarningSink warn);
  ~PrefsFileStore() override;
  PrefsFileStore(const PrefsFileStore&) = delete;
  PrefsFileStore& operator=(const PrefsFileStore&) = delete;

  std::int32_t getInt(std::string_view key, std::int32_t fallback) const override;
  bool has(std::string_view key) const override;
  void setInt(std::string_view key, std::int32_t value) override;
  void setText(std::string_view key, std::string_view value) override;

  // True when a write changed a record since the last successful save.
  bool dirty() const;
  // Writes the file atomically when dirty. On failure (full disk, read-only
  // folder) warns once, keeps the records in memory and stays dirty, so a
  // later save may still succeed. Returns whether the file is up to date.
  bool saveIfDirty() override;

  // The stored value of `key` as text (an integer in decimal), or nullopt
  // when there is no record; for the headless console.
  std::optional<std::string> describe(std::string_view key) const override;

 private:
  struct Impl;
  Impl* impl_;
};

// The player's data folder: $XDG_DATA_HOME/tapsum, else ~/.local/share/tapsum.
std::filesystem::path defaultDataDir();

}  // namespace game
