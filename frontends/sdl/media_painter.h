#pragma once
// Draws an ad server's creative where the draw list has a Media command:
// a video's current picture through one streaming texture, or a banner
// image, fitted into the command's rect with its proportions kept. What
// cannot play is drawn as nothing (the box beneath shows) and told once.
#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "frontends/sdl/media_decoders.h"
#include "house_ads/advert_overlay.h"

namespace game {

class SdlAudio;
class Warnings;

class MediaPainter {
 public:
  // Told once for each creative that cannot be shown: its URI and why.
  using Failed = std::function<void(const std::string& uri, const std::string& why)>;

  explicit MediaPainter(SDL_Renderer* renderer);
  ~MediaPainter();
  MediaPainter(const MediaPainter&) = delete;
  MediaPainter& operator=(const MediaPainter&) = delete;

  // Exact (offscreen): videos decode to the time drawn and images load
  // before they are drawn, so each picture is the same every run.
  void setExact(bool exact);
  // Where a video's sound plays; without it videos play silently.
  void setSound(SdlAudio* sound) { sound_ = sound; }
  void onFailed(Failed failed) { failed_ = std::move(failed); }
  // Where it says, once, that no creative can show (the decoders did not load).
  void setWarnings(Warnings* warnings) { warnings_ = warnings; }

  // Draws `media` into `rect` (output pixels).
  void draw(const AdvertMedia& media, const SDL_FRect& rect);
  // After a frame's commands: a video not drawn in it has ended.
  void endFrame();
  // Whether something arrived since the last frame that changes the
  // picture (an image that was loading).
  bool changed();

 private:
  void drawVideo(const AdvertMedia& media, const SDL_FRect& rect);
  void drawTexture(SDL_Texture* texture, int width, int height, const SDL_FRect& rect);
  void dropVideo();
  // The decoders, loaded for the first creative drawn. Null when they
  // cannot be: `uri` then fails as a creative that does not decode.
  MediaDecoders* decoders(const std::string& uri);

  SDL_Renderer* renderer_;
  bool exact_ = false;
  SdlAudio* sound_ = nullptr;
  Failed failed_;
  Warnings* warnings_ = nullptr;
  MediaDecoders* decoders_ = nullptr;
  std::optional<std::string> noDecoders_;  // why the decoders did not load
  std::set<std::string> told_;             // creatives whose failure was reported once for all
  std::unique_ptr<ImageSource> images_;    // made with the first image
  std::unique_ptr<VideoSource> video_;
  SampleQueue* videoSound_ = nullptr;
  bool videoDrawn_ = false;   // in this frame
  bool videoFailed_ = false;  // reported; the player stays, so it is not tried again each frame
  SDL_Texture* frameTexture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  double uploadedSeconds_ = -1;  // the time of the frame in the texture
};

}  // namespace game
