#pragma once
// The player's records: six keys, spelled as stored, each holding one kind of
// value, and the language choice beside them.
#include <array>
#include <string_view>

namespace game::records {

enum class RecordKind { Integer, Text };

// A stored value of the wrong kind under one of these keys is still a
// record (has() is true) but reads as the fallback; keys the game does not
// know are kept untouched and written back on save.
struct RecordKey {
  std::string_view name;
  RecordKind kind;
};

inline constexpr RecordKey kMuted{"MUTED", RecordKind::Integer};         // 1 when muted, else 0
inline constexpr RecordKey kTierRecord{"hangisahne", RecordKind::Text};  // present once a tier's first level ran
inline constexpr RecordKey kEasyScore{"skor", RecordKind::Integer};
inline constexpr RecordKey kMediumScore{"skorb", RecordKind::Integer};
inline constexpr RecordKey kHardScore{"skore", RecordKind::Integer};
inline constexpr RecordKey kSoHardScore{"skora", RecordKind::Integer};

inline constexpr std::array<RecordKey, 6> kAll{kMuted, kTierRecord, kEasyScore, kMediumScore, kHardScore, kSoHardScore};

// The language the player chose in the menu ("en", "tr"). Not one of the
// game's six: the dotted prefix is one no record of the game uses, and the
// store keeps it as it keeps any key it does not know.
inline constexpr RecordKey kLanguage{"tapsum.language", RecordKind::Text};

}  // namespace game::records
