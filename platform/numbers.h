#pragma once
// Integer text conversion as the game shows and reads numbers.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// Strict decimal parse: optional surrounding white space, an optional sign,
// one or more digits, and a value that fits 32 bits. Anything else fails.
std::optional<std::int32_t> parseInt(std::string_view text);

// Decimal text of `value`, with a minus sign before negatives, written into
// a buffer the caller owns so formatting never allocates.
using IntText = std::array<char, 12>;
std::string_view formatInt(std::int32_t value, IntText& buffer);

// `value` as a stream writes it by default: six significant digits, "%g".
std::string formatShort(double value);

// 32-bit wrapping arithmetic: computed in unsigned, never signed overflow.
constexpr std::int32_t wrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t wrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t wrapMul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
// Truncates toward zero; a divisor of 0 gives 0, and INT32_MIN / -1 wraps
// to INT32_MIN instead of trapping.
constexpr std::int32_t wrapDiv(std::int32_t a, std::int32_t b) {
  if (b == 0) return 0;
  if (b == -1) return wrapSub(0, a);
  return a / b;
}

}  // namespace game
