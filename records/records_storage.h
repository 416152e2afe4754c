#pragma once
// Where the player's records last between runs: a file on the desktop, the
// browser's local storage. The store keeps the records and the rules for
// saving them; a storage only moves their text.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace game {

// The one size limit of a records text, for reading and for writing alike:
// anything bigger is not a text we wrote, and is never written either, so a
// save can never leave a copy the next launch refuses.
inline constexpr std::size_t kMaxPrefsBytes = 1u << 20;

// What a storage found where the records last.
struct Stored {
  enum class Kind {
    Nothing,   // nothing stored yet: a first launch
    Text,      // `text` holds the stored text
    Unusable,  // something is there that is no records text of ours: `why`
  };
  Kind kind = Kind::Nothing;
  std::string text;
  // What is wrong with an unusable copy, worded to follow its name: "is not
  // a regular file".
  std::string why;
};

// What became of a stored copy the records could not come from.
struct PutAside {
  // Worded to follow the copy's name and why it was unusable: "kept it
  // aside as prefs.json.bad-1700000000", "could not move it aside (...)".
  std::string outcome;
  // Set when the copy is still where saves go: why every save is refused.
  std::optional<std::string> blocked;
};

class RecordsStorage {
 public:
  virtual ~RecordsStorage() = default;

  // Names the stored copy in warnings: the file's path, the storage key.
  virtual const std::string& where() const = 0;
  // The stored copy as a warning names it first: "preferences file <path>".
  virtual std::string title() const = 0;
  // What is stored now. Fails when a copy is there but could not be read
  // (permission, I/O error), worded to follow its name: "could not be opened
  // (Permission denied)". Such a copy may well be whole: it is left as it is.
  virtual Result<Stored> read() = 0;
  // Replaces the stored text, or says what failed.
  virtual Result<void> write(std::string_view text) = 0;
  // Holds off every other game on the same stored copy until unlock(), so a
  // save reads, merges and writes in turn. Waits a few tens of milliseconds
  // at most, then fails saying who holds it; a storage that needs no lock
  // always succeeds.
  virtual Result<void> lock() = 0;
  virtual void unlock() = 0;
  // Moves a copy that was read but cannot be used out of the way of the
  // next save and keeps it for a bug report; `copy` is what read() found.
  virtual PutAside putAside(const Stored& copy) = 0;
};

}  // namespace game
