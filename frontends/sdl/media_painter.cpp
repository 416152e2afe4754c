/*
 * Turns the media drawn in a frame into texture copies, getting images by URI from one source and
 * a video's picture from one player. draw() picks the path by MIME type and creates the source it
 * needs on first use. endFrame() must follow the draws of each frame, since it drops a video that
 * was not drawn and passes on image failures. The set of told URIs is shared by image failures and
 * by decoders that did not load, so neither repeats.
 */
#include "frontends/sdl/media_painter.h"

#include <algorithm>

#include "frontends/sdl/media_uri.h"
#include "frontends/sdl/sample_queue.h"
#include "frontends/sdl/sdl_audio.h"
#include "platform/warnings.h"

namespace game {

namespace {

// Said once when no creative can show; the reason follows.
constexpr char kNoDecodersWarning[] = "warning: the ad servers' creatives cannot show: ";

}  // namespace

MediaPainter::MediaPainter(SDL_Renderer* renderer) : renderer_(renderer) {}

MediaPainter::~MediaPainter() {
  dropVideo();
  if (frameTexture_) SDL_DestroyTexture(frameTexture_);
}

void MediaPainter::setExact(bool exact) {
  // Setting the same mode again must not restart the video or throw away loaded images.
  if (exact == exact_) return;
  exact_ = exact;
  dropVideo();
  images_.reset();  // made again, as exact, with the next image
}

MediaDecoders* MediaPainter::decoders(const std::string& uri) {
  // Either outcome is kept, so a failed load is neither tried nor warned about again on later
  // frames.
  if (!decoders_ && !noDecoders_) {
    if (auto loaded = mediaDecoders()) {
      decoders_ = *loaded;
    } else {
      noDecoders_ = loaded.error();
      if (warnings_) warnings_->warn(kNoDecodersWarning + *noDecoders_);
    }
  }
  // The insert comes first, so a URI counts as told even while no listener is set.
  if (!decoders_ && told_.insert(uri).second && failed_) failed_(uri, *noDecoders_);
  return decoders_;
}

void MediaPainter::draw(const AdvertMedia& media, const SDL_FRect& rect) {
  if (media.empty()) return;
  if (!isImageType(media.type)) {
    drawVideo(media, rect);
    return;
  }
  const std::string uri(media.uri);
  if (!images_) {
    MediaDecoders* made = decoders(uri);
    if (!made) return;
    images_ = made->images(renderer_, exact_);
  }
  if (const ImageSource::Image* image = images_->get(uri)) {
    drawTexture(image->texture, image->width, image->height, rect);
  }
}

void MediaPainter::drawVideo(const AdvertMedia& media, const SDL_FRect& rect) {
  // Set before anything can fail, so endFrame() keeps a failed player and its flag instead of
  // starting it anew on the next frame.
  videoDrawn_ = true;
  if (!video_ || video_->uri() != media.uri) {
    // One video at a time: another creative replaces the one playing.
    dropVideo();
    MediaDecoders* made = decoders(std::string(media.uri));
    if (!made) return;
    videoSound_ = sound_ ? sound_->videoSound() : nullptr;
    video_ = made->video(std::string(media.uri), exact_ ? VideoSource::Timing::Exact : VideoSource::Timing::Streaming,
                         videoSound_, sound_ ? sound_->sampleRate() : 0);
  }
  video_->setMuted(media.muted);
  if (videoFailed_) return;
  const VideoFrame* frame = video_->frameAt(media.seconds);
  if (auto why = video_->failure()) {
    videoFailed_ = true;
    if (failed_) failed_(video_->uri(), *why);
    return;
  }
  if (!frame) return;
  // The texture is reused, across videos too, until a frame of another size comes.
  if (!frameTexture_ || textureWidth_ != frame->width || textureHeight_ != frame->height) {
    if (frameTexture_) SDL_DestroyTexture(frameTexture_);
    frameTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, frame->width,
                                      frame->height);
    if (!frameTexture_) return;
    SDL_SetTextureScaleMode(frameTexture_, SDL_ScaleModeLinear);
    textureWidth_ = frame->width;
    textureHeight_ = frame->height;
    uploadedSeconds_ = -1;
  }
  // A video may be drawn more often than its picture changes; the frame's time tells whether the
  // pixels need copying again.
  if (frame->seconds != uploadedSeconds_) {
    SDL_UpdateTexture(frameTexture_, nullptr, frame->rgba.data(), frame->width * 4);
    uploadedSeconds_ = frame->seconds;
  }
  drawTexture(frameTexture_, frame->width, frame->height, rect);
}

void MediaPainter::drawTexture(SDL_Texture* texture, int width, int height, const SDL_FRect& rect) {
  if (width <= 0 || height <= 0) return;
  // Letterboxed: all of the picture shows, centred, its proportions kept.
  const float scale = std::min(rect.w / static_cast<float>(width), rect.h / static_cast<float>(height));
  const float w = static_cast<float>(width) * scale, h = static_cast<float>(height) * scale;
  // A 200x100 picture in a 100x100 rect gets scale 0.5, so it is 100x50 and sits 25 pixels down.
  SDL_FRect dest{rect.x + (rect.w - w) / 2, rect.y + (rect.h - h) / 2, w, h};
  SDL_RenderCopyF(renderer_, texture, nullptr, &dest);
}

void MediaPainter::endFrame() {
  if (!videoDrawn_) dropVideo();  // the advert has ended
  videoDrawn_ = false;
  if (!images_) return;
  for (const auto& [uri, why] : images_->takeFailures()) {
    if (told_.insert(uri).second && failed_) failed_(uri, why);
  }
}

void MediaPainter::dropVideo() {
  // The source goes before its queue is cleared, so what it pushed until then is cleared too. The
  // queue belongs to the SdlAudio, which must therefore outlive the video.
  video_.reset();
  if (videoSound_) videoSound_->clear();
  videoSound_ = nullptr;
  videoFailed_ = false;
  // The texture stays, so without this a next video of the same size and first frame time would
  // show the old picture.
  uploadedSeconds_ = -1;
}

bool MediaPainter::changed() { return images_ && images_->takeArrived(); }

}  // namespace game
