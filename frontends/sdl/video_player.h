#pragma once
// Plays one ad server's video for the window: pictures to show at the
// advert's time and its sound into the device. Streaming, a thread opens
// and decodes it a few frames ahead, so a frame never waits on the network;
// Exact (offscreen), it decodes on the caller's thread to the time asked,
// so a screenshot is the same every run.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "frontends/sdl/media_decoders.h"
#include "frontends/sdl/video_decoder.h"

namespace game {

class SampleQueue;

class VideoPlayer final : public VideoSource {
 public:
  // Starts playing `uri`. Its sound goes to `sound` at `sampleRate` (none
  // when `sound` is null); both must outlive the player.
  VideoPlayer(std::string uri, Timing timing, SampleQueue* sound, int sampleRate);
  ~VideoPlayer() override;
  VideoPlayer(const VideoPlayer&) = delete;
  VideoPlayer& operator=(const VideoPlayer&) = delete;

  const std::string& uri() const override { return uri_; }
  // While muted its sound is decoded and dropped.
  void setMuted(bool muted) override;

  // The picture to show `seconds` into the video: the last one whose time
  // is at most that (the last of all once it has ended). Null before the
  // first is decoded, and when the video cannot play.
  const VideoFrame* frameAt(double seconds) override;
  // Why the video cannot play (it cannot be opened, or has no picture that
  // decodes); nullopt while it plays or may yet.
  std::optional<std::string> failure() const override;

 private:
  static constexpr std::size_t kQueued = 3;  // frames decoded ahead

  void decodeAhead();  // the streaming thread
  // Opens the decoder; false (failure kept) when it cannot.
  bool openDecoder();
  // Decodes the next picture into `frame`; false at the end.
  bool decodeNext(VideoFrame& frame);
  void fail(std::string why);
  const VideoFrame* exactFrameAt(double seconds);

  const std::string uri_;
  const Timing timing_;
  SampleQueue* sound_;
  const int sampleRate_;
  std::atomic<bool> muted_{false};
  std::atomic<bool> cancel_{false};
  std::unique_ptr<VideoDecoder> decoder_;
  std::vector<std::int16_t> samples_;
  bool decodedAny_ = false;

  mutable std::mutex mutex_;
  std::condition_variable room_;   // the thread waits for a free place in the queue
  std::deque<VideoFrame> queue_;   // decoded, not yet shown
  std::vector<VideoFrame> spare_;  // shown frames whose pixels the thread reuses
  std::optional<std::string> failure_;

  std::optional<VideoFrame> shown_;  // the caller's side
  std::optional<VideoFrame> ahead_;  // Exact: decoded past the time asked
  bool ended_ = false;               // Exact: the decoder is done
  std::thread thread_;
};

}  // namespace game
