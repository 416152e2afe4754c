#pragma once
// The macros the client fills in tag and beacon URLs, fresh for each request.
// Nothing here identifies the player: a random cache buster, the time, the
// error code, and our ad unit id only where a tag asks for [TAPSUM_UNIT_ID].
#include <optional>
#include <string>
#include <string_view>

namespace game::vast {

struct MacroValues {
  std::string cacheBusting;  // 8 random digits
  std::string timestamp;     // ISO 8601, UTC
  std::string unitId;        // our ad unit id
  std::optional<int> errorCode;
};

// Values for a request made now. The digits come from the system, never from
// the game's seeded random numbers, so a --seed run draws what it always did.
MacroValues macroValuesNow(std::string unitId);

// `url` with [ERRORCODE], [CACHEBUSTING], [TIMESTAMP] and [TAPSUM_UNIT_ID]
// replaced by their values, URL-encoded; [ERRORCODE] stays when there is none.
std::string expandMacros(std::string_view url, const MacroValues& values);

}  // namespace game::vast
