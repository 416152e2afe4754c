/*
 * Decodes a video and picks the picture due at a given time, in one of two ways. Streaming, a
 * thread fills queue_ and frameAt takes due frames out, handing used ones back through spare_;
 * mutex_ guards both, and failure_. Exact, no thread starts and the caller decodes as far as it
 * needs.
 */
#include "frontends/sdl/video_player.h"

#include <utility>

#include "frontends/sdl/sample_queue.h"

namespace game {

VideoPlayer::VideoPlayer(std::string uri, Timing timing, SampleQueue* sound, int sampleRate)
    : uri_(std::move(uri)), timing_(timing), sound_(sound), sampleRate_(sound ? sampleRate : 0) {
  if (timing_ == Timing::Streaming) thread_ = std::thread(&VideoPlayer::decodeAhead, this);
}

VideoPlayer::~VideoPlayer() {
  {
    // Set under the lock: otherwise the thread could test cancel_, miss the notify and then sleep,
    // and join would never return.
    std::lock_guard lock(mutex_);
    cancel_ = true;  // also ends a network read in progress
  }
  room_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void VideoPlayer::setMuted(bool muted) {
  // What was queued for the device before the mute is not heard either.
  if (!muted_.exchange(muted) && muted && sound_) sound_->clear();
}

std::optional<std::string> VideoPlayer::failure() const {
  std::lock_guard lock(mutex_);
  return failure_;
}

void VideoPlayer::fail(std::string why) {
  std::lock_guard lock(mutex_);
  failure_ = std::move(why);
}

bool VideoPlayer::openDecoder() {
  auto opened = VideoDecoder::open(uri_, sampleRate_, cancel_);
  if (!opened) {
    if (!cancel_) fail(opened.error());
    return false;
  }
  decoder_ = std::move(*opened);
  return true;
}

bool VideoPlayer::decodeNext(VideoFrame& frame) {
  samples_.clear();
  const bool got = decoder_->next(frame, samples_);
  // Done even when no picture came: sound read after the last picture is still played.
  if (sound_ && !muted_ && !samples_.empty()) sound_->push(samples_);
  if (got) {
    decodedAny_ = true;
  } else if (!decodedAny_ && !cancel_) {
    // A picture that decoded once stays up: a fault later only ends the video early.
    const std::string& fault = decoder_->fault();
    fail("cannot play " + uri_ + ": " + (fault.empty() ? std::string("no picture in it decodes") : fault));
  }
  return got;
}

void VideoPlayer::decodeAhead() {
  if (!openDecoder()) return;
  for (;;) {
    VideoFrame frame;
    {
      std::unique_lock lock(mutex_);
      // Only this thread adds frames, so the place found here is still free at the push, after
      // decoding without the lock.
      room_.wait(lock, [this] { return cancel_ || queue_.size() < kQueued; });
      if (cancel_) return;
      if (!spare_.empty()) {
        frame = std::move(spare_.back());
        spare_.pop_back();
      }
    }
    if (!decodeNext(frame)) break;
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(frame));
  }
  decoder_.reset();  // the video has ended: its buffers go
}

const VideoFrame* VideoPlayer::frameAt(double seconds) {
  if (timing_ == Timing::Exact) return exactFrameAt(seconds);
  bool took = false;
  {
    std::lock_guard lock(mutex_);
    // With frames at 0, 0.04 and 0.08, asking for 0.05 passes over the first, shows the second and
    // leaves the third queued.
    while (!queue_.empty() && queue_.front().seconds <= seconds) {
      if (shown_) spare_.push_back(std::move(*shown_));
      shown_ = std::move(queue_.front());
      queue_.pop_front();
      took = true;
    }
  }
  if (took) room_.notify_one();
  return shown_ ? &*shown_ : nullptr;
}

const VideoFrame* VideoPlayer::exactFrameAt(double seconds) {
  if (shown_ && seconds < shown_->seconds) {
    // Back in time (the advert shown again): from the start.
    decoder_.reset();
    shown_.reset();
    ahead_.reset();
    ended_ = false;
  }
  // A failed open counts as the end, so later calls do not try again.
  if (!decoder_ && !ended_ && !openDecoder()) ended_ = true;
  while (!ended_) {
    if (!ahead_) {
      VideoFrame frame;
      if (!decodeNext(frame)) {
        ended_ = true;
        decoder_.reset();
        break;
      }
      ahead_ = std::move(frame);
    }
    // It stays in ahead_ for a later call, as the decoder only goes forward.
    if (ahead_->seconds > seconds) break;
    shown_ = std::move(ahead_);
    // A moved-from optional still holds a value; without the reset the loop would take the emptied
    // frame for the next one.
    ahead_.reset();
  }
  return shown_ ? &*shown_ : nullptr;
}

}  // namespace game
