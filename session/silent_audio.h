#pragma once
// Audio without a device: nothing is heard, the global pause is only kept.
// What the game started is counted by CountedAudio in front of it, as in
// front of a real device.
#include <string_view>

#include "platform/audio.h"

namespace game {

class SilentAudio final : public AudioSystem {
 public:
  void setPaused(bool paused) override { paused_ = paused; }
  bool paused() const override { return paused_; }
  void play(std::string_view) override {}

 private:
  bool paused_ = false;
};

}  // namespace game
