#pragma once
// A preference store that keeps its records somewhere lasting: the file
// store on the desktop, local storage in the browser. The records live in
// memory; the session saves them after every step; the console reads them
// back. Each store only says where the text goes and how it was read.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/prefs.h"
#include "records/prefs_records.h"

namespace game {

class SavedPrefs : public PreferenceStore {
 public:
  using PreferenceStore::getInt;
  std::int32_t getInt(std::string_view key, std::int32_t fallback) const final;
  bool has(std::string_view key) const final;
  // Writing the value a record already holds costs a lookup and a compare:
  // the tier record is written every frame.
  void setInt(std::string_view key, std::int32_t value) final;
  void setText(std::string_view key, std::string_view value) final;

  // True when a write changed a record since the last successful save.
  bool dirty() const { return dirty_; }
  // Writes the records when they changed since the last successful save.
  // A failed save (full disk, read-only folder, storage switched off) warns
  // once, keeps them in memory and stays dirty, so a later save may still
  // succeed. Returns whether the stored copy is up to date.
  bool saveIfDirty();
  // The stored value of `key` as text (an integer in decimal), or nullopt
  // when there is no record.
  std::optional<std::string> describe(std::string_view key) const;

 protected:
  // `where` names the stored copy in warnings: a file, a storage key.
  SavedPrefs(std::string where, std::span<const KnownKey> known, WarningSink warn);

  PrefsRecords& records() { return records_; }
  // One warning line, to the sink or else to stderr.
  void say(const std::string& message) const;
  // What is stored could not be seen or kept aside: never write over it.
  // `why` goes into the warning of every refused save.
  void blockSaves(std::string why);
  // Puts the text where the records last; empty on success, else what failed.
  virtual std::string write(const std::string& text) = 0;

 private:
  std::string where_;
  PrefsRecords records_;
  WarningSink warn_;
  bool dirty_ = false;
  // Set after a failed save, so a run of failures warns only once.
  bool failing_ = false;
  std::optional<std::string> blocked_;
};

}  // namespace game
