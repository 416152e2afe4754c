#pragma once
// Sound through the page's Web Audio: the click is synthesised there, no
// asset files. The global pause silences it and lasts across scenes.
#include "platform/audio.h"

namespace game {

class WebAudio final : public AudioSystem {
 public:
  void setPaused(bool paused) override;
  bool paused() const override { return paused_; }
  void play(std::string_view clip) override;

 private:
  bool paused_ = false;
};

}  // namespace game
