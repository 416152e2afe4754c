/*
 * Checks an ad unit id one rule at a time, so the failure names the first rule broken, and cuts
 * out its two numbers.
 */
#include "house_ads/ad_unit_id.h"

#include <algorithm>

namespace game {

namespace {

bool allDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Index 27: 11 prefix characters plus 16 digits. The unit number starts at 28.
constexpr std::size_t kSlashAt = kAdUnitPrefix.size() + kAdAccountDigits;

}  // namespace

Result<void> checkAdUnitId(std::string_view id) {
  const std::string form = " (the form is \"" + std::string(kAdUnitPrefix) +
                           "\", a 16-digit account number, \"/\" and a 10-digit unit number)";
  if (id.empty()) return fail("is empty" + form);
  if (id.substr(0, kAdUnitPrefix.size()) != kAdUnitPrefix) {
    return fail("must start with \"" + std::string(kAdUnitPrefix) + "\", the prefix of our house ad network" + form);
  }
  // Comes before the slices and the index below, which need the full length to stay in range;
  // allDigits would also accept an empty slice.
  if (id.size() != kAdUnitIdLength) {
    return fail("must be " + std::to_string(kAdUnitIdLength) + " characters long, not " + std::to_string(id.size()) +
                form);
  }
  if (!allDigits(id.substr(kAdUnitPrefix.size(), kAdAccountDigits))) {
    return fail("must have a 16-digit account number after \"" + std::string(kAdUnitPrefix) + "\"" + form);
  }
  if (id[kSlashAt] != '/') return fail("must have \"/\" after the account number" + form);
  if (!allDigits(id.substr(kSlashAt + 1))) return fail("must end in a 10-digit unit number" + form);
  return {};
}

// Both return views into the caller's text and check nothing, so the id must have passed
// checkAdUnitId; with fewer than 28 characters, adUnitOf's substr throws.
std::string_view adAccountOf(std::string_view id) { return id.substr(kAdUnitPrefix.size(), kAdAccountDigits); }
std::string_view adUnitOf(std::string_view id) { return id.substr(kSlashAt + 1); }

}  // namespace game
