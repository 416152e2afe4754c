// Slot texts: whatever a text element holds is read with parseInt. Any bytes
// must give a value or nothing, and the answer must match a plain reading of
// the rule: white space around, one optional sign, digits, within 32 bits.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/numbers.h"

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The rule read one character at a time, with the magnitude kept in 64 bits
// and capped, so any number of digits (or leading zeros) is judged right.
bool expected(std::string_view text, std::int32_t& value) {
  std::size_t b = 0, e = text.size();
  while (b < e && isSpace(text[b])) ++b;
  while (e > b && isSpace(text[e - 1])) --e;
  bool negative = false;
  if (b < e && (text[b] == '+' || text[b] == '-')) negative = text[b++] == '-';
  if (b == e) return false;
  std::int64_t magnitude = 0;
  for (std::size_t i = b; i < e; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > (std::int64_t{1} << 32)) magnitude = std::int64_t{1} << 32;
  }
  const std::int64_t signed_ = negative ? -magnitude : magnitude;
  if (signed_ < INT32_MIN || signed_ > INT32_MAX) return false;
  value = static_cast<std::int32_t>(signed_);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto got = game::parseInt(text);
  std::int32_t want = 0;
  const bool valid = expected(text, want);
  if (got.has_value() != valid || (valid && *got != want)) __builtin_trap();
  if (got) {
    // What the game shows of a value reads back as the same value.
    game::IntText buffer;
    const auto again = game::parseInt(game::formatInt(*got, buffer));
    if (!again || *again != *got) __builtin_trap();
  }
  return 0;
}
