#pragma once
// Audio without a device: nothing is heard, but what was started is counted,
// so headless runs and tests can see the click and the pause. A clip started
// while paused counts too: the pause silences the listener, it does not stop
// the game from starting sources, and the count tells what the game did.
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
