#pragma once
// The preference records in memory and their JSON text: one object, keys to
// values. Every store keeps its records here and only decides where the text
// lives (a file on the desktop, local storage in the browser).
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace game {

enum class RecordKind { Integer, Text };

// A key the game knows and the kind of value it holds. A stored value of the
// wrong kind under a known key reads as absent; keys the game does not know
// are kept untouched and written back on the next save.
struct KnownKey {
  std::string_view key;
  RecordKind kind;
};

using WarningSink = std::function<void(std::string_view message)>;

// Anything bigger is not a prefs text we wrote; stores refuse it unread.
inline constexpr std::size_t kMaxPrefsBytes = 1u << 20;

class PrefsRecords {
 public:
  explicit PrefsRecords(std::span<const KnownKey> known);
  ~PrefsRecords();
  PrefsRecords(const PrefsRecords&) = delete;
  PrefsRecords& operator=(const PrefsRecords&) = delete;

  // Takes the records from a stored text. When the text cannot be used
  // (empty, not JSON, not an object, nested absurdly deep) the records stay
  // as they were and the answer says what is wrong, as in "is not valid
  // JSON (parse error at byte 7)". Never throws for bad text.
  std::optional<std::string> parse(std::string_view text);
  // The stored text: keys sorted, two-space indent, a final newline.
  std::string serialise() const;

  std::int32_t getInt(std::string_view key, std::int32_t fallback) const;
  bool has(std::string_view key) const;
  // Both return whether the record changed; writing the stored value again
  // is a lookup and a compare, nothing allocated.
  bool setInt(std::string_view key, std::int32_t value);
  bool setText(std::string_view key, std::string_view value);
  // The value as text (an integer in decimal), or nullopt when absent.
  std::optional<std::string> describe(std::string_view key) const;

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace game
