#pragma once
// The preference store as a file: every record in memory, saved as one JSON
// object to `prefs.json` in the player's data folder. Saves are atomic
// (temp file, fsync, rename), so a crash leaves either the old or the new
// complete file on disk.
#include <filesystem>
#include <span>
#include <string>

#include "records/prefs_records.h"
#include "records/saved_prefs.h"

namespace game {

class PrefsFileStore final : public SavedPrefs {
 public:
  // Reads `file` if it exists. A missing file is a first launch. A file that
  // cannot be used (unreadable, not JSON, not an object, larger than 1 MiB)
  // is renamed aside to `<file>.bad-<unix time>`, the store starts empty and
  // one warning goes to `warn`. Never throws for a bad file.
  PrefsFileStore(std::filesystem::path file, std::span<const KnownKey> known, WarningSink warn);
  PrefsFileStore(const PrefsFileStore&) = delete;
  PrefsFileStore& operator=(const PrefsFileStore&) = delete;

 private:
  void load();
  void putAside(const std::string& why);
  std::string write(const std::string& text) override;

  std::filesystem::path file_;
};

// The player's data folder: $XDG_DATA_HOME/tapsum, else ~/.local/share/tapsum.
std::filesystem::path defaultDataDir();

}  // namespace game
