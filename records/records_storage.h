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

// Anything bigger is not a records text we wrote; it is refused unread.
inline constexpr std::size_t kMaxPrefsBytes = 1u << 20;

// What became of a stored copy the records could not come from.
struct PutAside {
  // The one warning the player gets about it.
  std::string warning;
  // Set when the copy is still where saves go: why every save is refused.
  std::optional<std::string> blocked;
};

class RecordsStorage {
 public:
  virtual ~RecordsStorage() = default;

  // Names the stored copy in warnings: the file's path, the storage key.
  virtual const std::string& where() const = 0;
  // The stored text, or nullopt when nothing is stored yet (a first launch).
  // Fails with what makes the stored copy unusable, worded to follow its
  // name: "could not be opened (Permission denied)".
  virtual Result<std::optional<std::string>> read() = 0;
  // Replaces the stored text, or says what failed.
  virtual Result<void> write(std::string_view text) = 0;
  // Moves an unusable stored copy out of the way of the next save and keeps
  // it for a bug report. `why` says what is wrong with it; `text` is the copy
  // as read, or nullopt when read() failed.
  virtual PutAside putAside(std::string_view why, std::optional<std::string_view> text) = 0;
};

}  // namespace game
