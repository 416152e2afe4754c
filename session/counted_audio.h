#pragma once
// The session's audio: everything goes on to the device (or the silent sink),
// and the clips the game started are counted on the way, paused or not, so
// the console tells the same on every device.
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/audio.h"

namespace game {

class CountedAudio final : public AudioSystem {
 public:
  explicit CountedAudio(std::unique_ptr<AudioSystem> device) : device_(std::move(device)) {}

  void setPaused(bool paused) override { device_->setPaused(paused); }
  bool paused() const override { return device_->paused(); }
  void play(std::string_view clip) override {
    ++started_;
    device_->play(clip);
  }
  std::uint64_t started() const { return started_; }

 private:
  std::unique_ptr<AudioSystem> device_;
  std::uint64_t started_ = 0;
};

}  // namespace game
