#pragma once
// The records as a file: one JSON text in `prefs.json` in the player's data
// folder. Saves are atomic (temp file, fsync, rename, folder fsync), so a
// crash leaves either the old or the new complete file on disk. Games on one
// folder take turns through `prefs.json.lock` beside it.
#include <filesystem>
#include <string>
#include <string_view>

#include "records/file_system.h"
#include "records/records_storage.h"

namespace game {

class PrefsFile final : public RecordsStorage {
 public:
  // Removes the temp files of games killed while saving to `file`. `fs`
  // must outlive the file.
  explicit PrefsFile(std::filesystem::path file, FileSystem& fs = FileSystem::real());
  ~PrefsFile() override;
  PrefsFile(const PrefsFile&) = delete;
  PrefsFile& operator=(const PrefsFile&) = delete;

  const std::string& where() const override { return where_; }
  std::string title() const override { return "preferences file " + where_; }
  // What is not a regular file, or is larger than 1 MiB, is unusable and
  // left unread.
  Result<Stored> read() override;
  Result<void> write(std::string_view text) override;
  // An flock on the lock file, polled for at most kLockWait.
  Result<void> lock() override;
  void unlock() override;
  // Renames the file to `<file>.bad-<unix time>` (then `-1`, `-2`, ...),
  // never over an earlier one.
  PutAside putAside(const Stored& copy) override;

 private:
  Result<void> openLock();

  std::filesystem::path file_;
  std::string where_;
  std::string lockPath_;
  FileSystem& fs_;
  // Open from the first save on, so a save costs no extra open.
  int lockFd_ = -1;
};

// The player's data folder: $XDG_DATA_HOME/tapsum, else ~/.local/share/tapsum.
std::filesystem::path defaultDataDir();

}  // namespace game
