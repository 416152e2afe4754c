/*
 * Converts numbers to and from text; parsing reports bad input as an empty optional rather than
 * throwing.
 */
#include "platform/numbers.h"

#include <charconv>
#include <cstdio>

namespace game {

namespace {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

std::optional<std::int32_t> parseInt(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // from_chars takes a minus but not a plus; a second sign stays invalid.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  std::int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  // Both checks are needed: "2147483648" sets ec, while "12a" parses as 12 and only leaves `end`
  // short of the text.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string_view formatInt(std::int32_t value, IntText& buffer) {
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  (void)ec;  // 12 characters always hold a 32-bit value
  // No terminator is written, so the view's length matters, and it is valid only while `buffer`
  // lives unchanged.
  return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
}

std::string formatShort(double value) {
  char buffer[32];
  // 1234567 becomes "1.23457e+06"; even with sign and three-digit exponent the text fits 32 bytes.
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

}  // namespace game
