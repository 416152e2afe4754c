#pragma once
// The session's audio: everything goes on to the device (or the silent sink),
// and the clips the game started are counted on the way, paused or not, so
// the console tells the same on every device. Each clip is also counted by
// name, and apart when the listener pause left it unheard.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio.h"

namespace game {

class CountedAudio final : public AudioSystem {
 public:
  struct Count {
    std::uint64_t started = 0;
    std::uint64_t heard = 0;  // started while sound played
  };

  explicit CountedAudio(std::unique_ptr<AudioSystem> device) : device_(std::move(device)) {}

  void setPaused(bool paused) override { device_->setPaused(paused); }
  bool paused() const override { return device_->paused(); }
  void play(std::string_view clip) override {
    ++started_;
    auto it = counts_.find(clip);
    if (it == counts_.end()) it = counts_.emplace(std::string(clip), Count{}).first;
    ++it->second.started;
    if (!device_->paused()) ++it->second.heard;
    device_->play(clip);
  }
  std::uint64_t started() const { return started_; }
  Count count(std::string_view clip) const {
    auto it = counts_.find(clip);
    return it == counts_.end() ? Count{} : it->second;
  }

 private:
  std::unique_ptr<AudioSystem> device_;
  std::uint64_t started_ = 0;
  std::map<std::string, Count, std::less<>> counts_;
};

}  // namespace game
