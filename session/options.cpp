/*
 * Turns a run's seed and advert latency from text into numbers, giving nullopt for trailing
 * characters or a value out of range.
 */
#include "session/options.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace game {

std::optional<std::uint64_t> parseSeed(std::string_view text) {
  std::uint64_t seed = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return seed;
}

std::optional<double> parseAdLatency(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const std::string given(text);  // strtod reads up to a terminating zero
  char* end = nullptr;
  const double seconds = std::strtod(given.c_str(), &end);
  // Negating the whole range test also refuses "nan", which strtod accepts but which fails both
  // comparisons.
  if (*end != '\0' || !(seconds >= 0 && seconds <= 3600)) return std::nullopt;
  return seconds;
}

}  // namespace game
