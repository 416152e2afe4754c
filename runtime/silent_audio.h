#pragma once
// Audio without a device: nothing is heard, but what was started is counted,
// so headless runs and tests can see the click and the pause.
#include <cstdint>
#include <string_view>

#include "platform/audio.h"

namespace game {

class SilentAudio final : public AudioSystem {
 public:
  void setPaused(bool paused) override { paused_ = paused; }
  bool paused() const override { return paused_; }
  void play(std::string_view clip) override {
    (void)clip;
    ++started_;
  }
  std::uint64_t started() const { return started_; }

 private:
  bool paused_ = false;
  std::uint64_t started_ = 0;
};

}  // namespace game
