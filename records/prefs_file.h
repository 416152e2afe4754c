#pragma once
// The records as a file: one JSON text in `prefs.json` in the player's data
// folder. Saves are atomic (temp file, fsync, rename, folder fsync), so a
// crash leaves either the old or the new complete file on disk.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "records/records_storage.h"

namespace game {

class PrefsFile final : public RecordsStorage {
 public:
  // Removes the temp files of games killed while saving to `file`.
  explicit PrefsFile(std::filesystem::path file);

  const std::string& where() const override { return where_; }
  // Refuses what is not a regular file or is larger than 1 MiB, unread.
  Result<std::optional<std::string>> read() override;
  Result<void> write(std::string_view text) override;
  // Renames the file to `<file>.bad-<unix time>` (then `-1`, `-2`, ...),
  // never over an earlier one.
  PutAside putAside(std::string_view why, std::optional<std::string_view> text) override;

 private:
  std::filesystem::path file_;
  std::string where_;
};

// The player's data folder: $XDG_DATA_HOME/tapsum, else ~/.local/share/tapsum.
std::filesystem::path defaultDataDir();

}  // namespace game
