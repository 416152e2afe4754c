#pragma once
// The decoders of ad servers' creatives: FFmpeg for videos, SDL2_image (and
// libcurl to fetch them) for banner images. The game holds them in a module
// of their own that the window loads the first time a creative shows, so a
// window that shows none maps none of their libraries.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontends/sdl/video_decoder.h"
#include "platform/result.h"

namespace game {

class SampleQueue;

// Banner images, each decoded once into a texture kept per URI.
class ImageSource {
 public:
  struct Image {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };
  virtual ~ImageSource() = default;

  // The image at `uri`, its load started the first time it is asked for.
  // Null while it loads and when it cannot be shown.
  virtual const Image* get(const std::string& uri) = 0;
  // Images that arrived since the last call (the picture changes), and
  // those that turned out not to show, as (uri, why), each told once.
  virtual bool takeArrived() = 0;
  virtual std::vector<std::pair<std::string, std::string>> takeFailures() = 0;
};

// One video's pictures and sound (VideoPlayer tells how it plays).
class VideoSource {
 public:
  enum class Timing { Streaming, Exact };
  virtual ~VideoSource() = default;

  virtual const std::string& uri() const = 0;
  virtual void setMuted(bool muted) = 0;
  virtual const VideoFrame* frameAt(double seconds) = 0;
  virtual std::optional<std::string> failure() const = 0;
};

class MediaDecoders {
 public:
  virtual ~MediaDecoders() = default;
  virtual std::unique_ptr<ImageSource> images(SDL_Renderer* renderer, bool waitForLoads) = 0;
  // `sound` and `sampleRate` as VideoPlayer takes them.
  virtual std::unique_ptr<VideoSource> video(std::string uri, VideoSource::Timing timing, SampleQueue* sound,
                                             int sampleRate) = 0;
};

// The decoders: in the game's window, loaded the first time they are asked
// for; in the tests and tools, linked in. A failure names the module and why.
Result<MediaDecoders*> mediaDecoders();

inline constexpr const char* kMediaModuleFile = "tapsum-media.so";
inline constexpr const char* kMediaModuleEntry = "tapsum_media_decoders";
using GetMediaDecoders = MediaDecoders* (*)();

}  // namespace game

// The decoders the media module holds, made once.
extern "C" game::MediaDecoders* tapsum_media_decoders();
