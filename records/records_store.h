#pragma once
// The player's records: every record in memory, saved as one JSON object
// (keys sorted, two-space indent, a final newline) to a storage that says
// where the text lasts. The session saves after every step; the console
// reads records back. Games sharing one stored copy merge it per key: a save
// writes the records this game changed over what is stored now, so each
// keeps its own changes and none writes back a record it did not change.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/prefs.h"
#include "platform/record_keys.h"
#include "platform/warnings.h"
#include "records/records_storage.h"

namespace game {

class RecordsStore final : public PreferenceStore {
 public:
  // Reads the stored copy. Nothing stored is a first launch. A copy that
  // cannot be used (not JSON, not an object, nested absurdly deep, larger
  // than 1 MiB) is put aside by the storage, the records start from defaults
  // and one warning goes to `warnings`, which must outlive the store. A copy
  // that cannot be read at all is left as it is, with one warning, and
  // nothing is saved over it. Never throws for bad stored data.
  RecordsStore(std::unique_ptr<RecordsStorage> storage, std::span<const records::RecordKey> keys, Warnings& warnings);
  ~RecordsStore() override;
  RecordsStore(const RecordsStore&) = delete;
  RecordsStore& operator=(const RecordsStore&) = delete;

  using PreferenceStore::getInt;
  std::int32_t getInt(std::string_view key, std::int32_t fallback) const override;
  bool has(std::string_view key) const override;
  // Writing the value a record already holds costs a lookup and a compare,
  // nothing allocated: the tier record is written every frame.
  void setInt(std::string_view key, std::int32_t value) override;
  void setText(std::string_view key, std::string_view value) override;

  // True when a write changed a record since the last successful save.
  bool dirty() const { return dirty_; }
  // Saves the records when they changed since the last successful save: in
  // turn with other games (the storage's lock), over what is stored now
  // (read again, put aside when it has become unusable), and never larger
  // than a launch reads. A failed save (full disk, read-only folder, storage
  // switched off, another game's save holding the lock) warns once, keeps
  // them in memory and stays dirty, so a later save may still succeed.
  // Returns whether the stored copy is up to date.
  bool saveIfDirty();
  // Takes the records another game saved, but for those this game changed
  // since; a stored copy that cannot be used now is left to the next save.
  void refresh();
  // The stored value of `key` as text (an integer in decimal), or nullopt
  // when there is no record.
  std::optional<std::string> describe(std::string_view key) const;
  // The text a save writes now.
  std::string text() const;

 private:
  struct Records;

  enum class Moment { Launch, Save };

  void load();
  // Takes the records of a stored copy; puts an unusable one aside with one
  // warning, and fails when it could not be.
  Result<void> take(const Stored& found, Moment when);
  Result<void> save();

  std::unique_ptr<RecordsStorage> storage_;
  std::unique_ptr<Records> records_;
  Warnings& warnings_;
  bool dirty_ = false;
  // Set after a failed save, so a run of failures warns only once.
  bool failing_ = false;
  // Set when what is stored could neither be used nor put aside: never
  // write over it. The reason goes into the warning of a refused save.
  std::optional<std::string> blocked_;
};

}  // namespace game
