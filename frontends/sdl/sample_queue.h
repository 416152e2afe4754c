#pragma once
// Mono 16-bit samples passed from a decoder thread to the sound device's
// thread. It holds at most `capacity` samples: past that the oldest go, so a
// paused or missing device never stalls the decoder feeding it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>

namespace game {

class SampleQueue {
 public:
  explicit SampleQueue(std::size_t capacity) : capacity_(capacity) {}

  void push(std::span<const std::int16_t> samples) {
    std::lock_guard lock(mutex_);
    samples_.insert(samples_.end(), samples.begin(), samples.end());
    if (samples_.size() > capacity_) samples_.erase(samples_.begin(), samples_.end() - capacity_);
  }
  // Adds up to `out.size()` waiting samples into `out`, clamped; how many it added.
  std::size_t mixInto(std::span<std::int16_t> out) {
    std::lock_guard lock(mutex_);
    const std::size_t n = std::min(out.size(), samples_.size());
    for (std::size_t i = 0; i < n; ++i) {
      int sum = out[i] + samples_[i];
      out[i] = static_cast<std::int16_t>(std::clamp(sum, -32768, 32767));
    }
    samples_.erase(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    samples_.clear();
  }
  std::size_t size() const {
    std::lock_guard lock(mutex_);
    return samples_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::deque<std::int16_t> samples_;
  std::size_t capacity_;
};

}  // namespace game
