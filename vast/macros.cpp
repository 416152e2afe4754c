/*
 * Fills the bracketed macros in ad URLs. macroValuesNow() takes one snapshot of the values, to
 * which the caller may add an error code, and expandMacros() copies a URL while replacing the
 * names it knows.
 */
#include "vast/macros.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>

namespace game::vast {

namespace {

// Keeps letters, digits and - _ . ~ and writes other bytes as % and two hex digits: ':' is 0x3A
// and becomes "%3A". The unsigned cast keeps bytes above 127 from giving a negative index into
// kHex.
std::string urlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

}  // namespace

MacroValues macroValuesNow(std::string unitId) {
  static thread_local std::mt19937 digits{std::random_device{}()};
  // Eight digits and the terminator; the modulo and the zero padding keep the length fixed, so 42
  // gives "00000042".
  char buster[9];
  std::snprintf(buster, sizeof buster, "%08u", static_cast<unsigned>(digits() % 100'000'000u));
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return MacroValues{.cacheBusting = buster, .timestamp = stamp, .unitId = std::move(unitId), .errorCode = {}};
}

std::string expandMacros(std::string_view url, const MacroValues& values) {
  std::string out;
  out.reserve(url.size());
  for (std::size_t i = 0; i < url.size();) {
    // A '[' with no ']' after it is copied as an ordinary character.
    std::size_t close = url[i] == '[' ? url.find(']', i) : std::string_view::npos;
    if (close == std::string_view::npos) {
      out += url[i++];
      continue;
    }
    std::string_view name = url.substr(i + 1, close - i - 1);
    if (name == "CACHEBUSTING") {
      out += values.cacheBusting;
    } else if (name == "TIMESTAMP") {
      out += urlEncode(values.timestamp);
    } else if (name == "TAPSUM_UNIT_ID") {
      out += urlEncode(values.unitId);
    } else if (name == "ERRORCODE" && values.errorCode) {
      out += std::to_string(*values.errorCode);
    } else {
      out += url.substr(i, close - i + 1);  // a macro we do not fill stays as it was
    }
    // Goes on after the bracket, so inserted text is never expanded again.
    i = close + 1;
  }
  return out;
}

}  // namespace game::vast
