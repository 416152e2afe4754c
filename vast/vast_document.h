#pragma once
// A VAST response (versions 2.0 to 4.2) as the client uses it: each Ad's
// InLine or Wrapper with its beacons, the Linear creative and the images a
// banner can show. Everything else in the document is skipped.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace game::vast {

// The standard's error numbers that this client reports to [ERRORCODE].
enum ErrorCode : int {
  kXmlParseError = 100,
  kSchemaError = 101,  // a required part is missing or unreadable
  kVersionNotSupported = 102,
  kTraffickingError = 200,  // no creative of the kind the slot shows
  kWrapperError = 300,
  kWrapperTimeout = 301,
  kWrapperLimit = 302,
  kNoAdAfterWrappers = 303,
  kNoSupportedMedia = 403,
  kCannotPlay = 405,  // the player had the media file but could not show it
  kUndefinedError = 900,
};

struct VastFailure {
  int code = kUndefinedError;
  std::string why;  // one line for a person
};

// A value, or the VAST error that stopped it.
template <class T>
class Outcome {
 public:
  Outcome(T value) : state_(std::move(value)) {}                // NOLINT(google-explicit-constructor)
  Outcome(VastFailure failure) : state_(std::move(failure)) {}  // NOLINT(google-explicit-constructor)
  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(state_); }
  const T& value() const { return std::get<0>(state_); }
  const VastFailure& failure() const { return std::get<1>(state_); }

 private:
  std::variant<T, VastFailure> state_;
};

struct Tracking {
  std::string event;  // "start", "firstQuartile", "skip", ...
  std::string url;
};

struct MediaFile {
  std::string url;
  std::string type;      // MIME type
  std::string delivery;  // "progressive" or "streaming"
  int width = 0;
  int height = 0;
  int bitrate = 0;  // kbit/s; 0 when not given
};

struct SkipOffset {
  double value = 0;
  bool percent = false;  // value is a percentage of the duration
  double seconds(double duration) const { return percent ? duration * value / 100 : value; }
};

struct Linear {
  double seconds = 0;
  std::optional<SkipOffset> skipOffset;
  std::vector<MediaFile> mediaFiles;
  std::vector<Tracking> tracking;
  std::string clickThrough;
  std::vector<std::string> clickTracking;
};

// A NonLinear's or a Companion's StaticResource image.
struct StaticImage {
  std::string url;
  std::string type;  // creativeType
  int width = 0;
  int height = 0;
  std::vector<Tracking> tracking;
  std::string clickThrough;
  std::vector<std::string> clickTracking;
};

struct AdEntry {
  bool wrapper = false;
  std::string tagUri;  // a Wrapper's VASTAdTagURI
  bool followAdditionalWrappers = true;
  bool fallbackOnNoAd = true;
  std::vector<std::string> impressions;
  std::vector<std::string> errors;
  // An InLine's creative; a Wrapper's carries only tracking and ClickTracking.
  std::optional<Linear> linear;
  std::vector<StaticImage> images;
};

struct Document {
  std::string version;
  std::vector<AdEntry> ads;
  std::vector<std::string> errors;  // the VAST element's own, for a response with no ad
};

inline constexpr std::size_t kMaxResponseBytes = 256u << 10;
inline constexpr int kMaxElementDepth = 32;

// Parses a response; malformed XML or a DOCTYPE is 100, a version outside
// 2.0-4.2 is 102.
Outcome<Document> parseVast(std::string_view text);

// "HH:MM:SS" or "HH:MM:SS.mmm" in seconds; nullopt when it is neither.
std::optional<double> parseVastTime(std::string_view text);

}  // namespace game::vast
