#pragma once
// Where the house network gets the adverts of units that have an ad tag.
// The network keeps its own handles, overlay and events; an ad server only
// answers requests (an advert, or none) and hears what the player saw.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace game {

// An advert an ad server sent for one request.
class ServedAdvert {
 public:
  virtual ~ServedAdvert() = default;
  virtual std::string_view uri() const = 0;   // the video or image to show
  virtual std::string_view type() const = 0;  // its MIME type
  virtual double seconds() const = 0;         // a video's length; 0 for an image
  // Seconds until an interstitial video may be closed; nullopt: at its end.
  virtual std::optional<double> skipAfter() const = 0;

  virtual void shown() = 0;
  virtual void played(double seconds) = 0;
  virtual void muted(bool muted) = 0;
  virtual void closed() = 0;
  // The frontend could not show the video or image; said once is enough.
  virtual void failed() = 0;
  // A tap on the advert: the URL opened, or why none was.
  virtual Result<std::string> clicked() = 0;
};

class AdServer {
 public:
  virtual ~AdServer() = default;
  enum class Slot : unsigned char { Banner, Video, Interstitial };
  // True when the slot's adverts come from this server.
  virtual bool serves(Slot slot) const = 0;
  // `answer` runs once, from deliver(), with the advert or null (no fill).
  using Answer = std::function<void(std::unique_ptr<ServedAdvert>)>;
  virtual void request(Slot slot, std::string_view unitId, Answer answer) = 0;
  // Hands over the answers that have arrived; the network calls it from its tick.
  virtual void deliver() = 0;
  // True while a request has not answered yet.
  virtual bool waiting() const = 0;
};

}  // namespace game
