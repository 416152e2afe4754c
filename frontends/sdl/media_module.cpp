// The entry of the module that holds the creatives' decoders.
#include "frontends/sdl/image_cache.h"
#include "frontends/sdl/media_decoders.h"
#include "frontends/sdl/video_player.h"

namespace {

// Holds no state: each call makes a new object that the caller owns, so one instance can serve
// every caller.
class LinkedDecoders final : public game::MediaDecoders {
 public:
  std::unique_ptr<game::ImageSource> images(SDL_Renderer* renderer, bool waitForLoads) override {
    return std::make_unique<game::ImageCache>(renderer, waitForLoads);
  }
  std::unique_ptr<game::VideoSource> video(std::string uri, game::VideoSource::Timing timing, game::SampleQueue* sound,
                                           int sampleRate) override {
    return std::make_unique<game::VideoPlayer>(std::move(uri), timing, sound, sampleRate);
  }
};

}  // namespace

extern "C" game::MediaDecoders* tapsum_media_decoders() {
  // Built on the first call and returned again by later ones; callers borrow the pointer and must
  // not delete it.
  static LinkedDecoders decoders;
  return &decoders;
}
