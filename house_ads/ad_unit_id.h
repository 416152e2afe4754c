#pragma once
// The text form of our house ad network's unit identifiers:
// "tapsum-hse-" + a 16-digit account number + "/" + a 10-digit unit number,
// 38 characters in all.
#include <string>
#include <string_view>

#include "platform/result.h"

namespace game {

inline constexpr std::string_view kAdUnitPrefix = "tapsum-hse-";
inline constexpr std::size_t kAdAccountDigits = 16;
inline constexpr std::size_t kAdUnitDigits = 10;
inline constexpr std::size_t kAdUnitIdLength = kAdUnitPrefix.size() + kAdAccountDigits + 1 + kAdUnitDigits;

// Whether `id` is well formed; the failure says what is wrong in words a
// person can act on.
Result<void> checkAdUnitId(std::string_view id);

// The account and unit numbers of a well-formed id.
std::string_view adAccountOf(std::string_view id);
std::string_view adUnitOf(std::string_view id);

}  // namespace game
