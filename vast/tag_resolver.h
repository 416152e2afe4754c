#pragma once
// Follows an ad tag to the advert it ends in: fetches the tag, follows
// Wrappers (at most five, never the same tag twice) and gathers each one's
// impressions, errors, tracking and click tracking into the InLine ad found
// at the end, then picks the media file or image this platform shows. On a
// failure every Error URL met on the way hears the code.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/fetcher.h"
#include "vast/macros.h"
#include "vast/media_choice.h"
#include "vast/vast_document.h"

namespace game::vast {

inline constexpr int kMaxWrappers = 5;

// The advert at the end of a tag, with what every wrapper asked to hear.
struct ResolvedAd {
  bool video = false;               // a Linear; else a banner image
  std::string uri;                  // the chosen media file or image
  std::string type;                 // its MIME type
  double seconds = 0;               // a video's duration
  std::optional<double> skipAfter;  // seconds until a video may be skipped
  std::vector<std::string> impressions;
  std::vector<std::string> errors;
  std::vector<Tracking> tracking;
  std::string clickThrough;
  std::vector<std::string> clickTracking;
};

struct TagRequest {
  std::string tagUrl;
  bool video = true;     // the slot plays a Linear (else shows an image)
  std::string unitId;    // for [TAPSUM_UNIT_ID]
  double timeLimit = 5;  // seconds for the tag and all its wrappers
  PlayerAbilities player;
};

using ResolveDone = std::function<void(Outcome<ResolvedAd>)>;

// Starts resolving; `done` runs once, from the fetcher's deliver(). The
// resolution keeps itself alive until then.
void resolveTag(Fetcher& fetcher, TagRequest request, ResolveDone done);

// Sends every URL in `urls` with its macros filled (and `errorCode`, if any).
void sendBeacons(Fetcher& fetcher, const std::vector<std::string>& urls, const std::string& unitId,
                 std::optional<int> errorCode = std::nullopt);

}  // namespace game::vast
