#pragma once
// The six preference records, spelled as stored. No other key is used.
#include <array>
#include <string_view>

namespace game::records {

inline constexpr std::string_view kMuted = "MUTED";           // 1 when muted, else 0
inline constexpr std::string_view kTierRecord = "hangisahne";  // present once a tier's first level ran
inline constexpr std::string_view kEasyScore = "skor";
inline constexpr std::string_view kMediumScore = "skorb";
inline constexpr std::string_view kHardScore = "skore";
inline constexpr std::string_view kSoHardScore = "skora";

// Which keys hold integers and which text, for the file store.
struct KeyKind {
  std::string_view key;
  bool isText;
};
inline constexpr std::array<KeyKind, 6> kAll{{
    {kMuted, false},
    {kTierRecord, true},
    {kEasyScore, false},
    {kMediumScore, false},
    {kHardScore, false},
    {kSoHardScore, false},
}};

}  // namespace game::records
