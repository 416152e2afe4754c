#pragma once
// One video file decoded in order with FFmpeg's libraries: its pictures as
// RGBA frames with their times, its sound resampled to mono 16-bit samples
// for the sound device. It blocks while it reads (an http creative reads
// from the network), so the window runs it on a thread of its own.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/result.h"

namespace game {

struct VideoFrame {
  double seconds = 0;  // when it shows, from the video's start
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows without padding
};

class VideoDecoder {
 public:
  // Opens a file: or http(s) URI. `cancel` (which must outlive the decoder)
  // ends a read in progress as soon as it is set. Sound is resampled to
  // `sampleRate`, or dropped when it is 0.
  static Result<std::unique_ptr<VideoDecoder>> open(const std::string& uri, int sampleRate,
                                                    const std::atomic<bool>& cancel);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Decodes up to the next picture into `frame` (reusing its pixels), adding
  // the sound decoded on the way to `sound`. False at the end of the video,
  // or when it cannot be read on.
  bool next(VideoFrame& frame, std::vector<std::int16_t>& sound);
  // Whether the end came from a fault rather than the video's end, and which.
  const std::string& fault() const { return fault_; }

 private:
  struct Parts;
  explicit VideoDecoder(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
  std::string fault_;
};

}  // namespace game
