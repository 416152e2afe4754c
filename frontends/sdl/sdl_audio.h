#pragma once
// Sound through an SDL audio device: the synthesised click and the global
// pause, which pauses the device itself so nothing at all is heard. Without
// a device (none here, or SDL cannot open one) the game plays on silently.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/audio.h"

namespace game {

class Warnings;

class SdlAudio final : public AudioSystem {
 public:
  // Opens the default output device; `warnings` hears once why there is no sound.
  explicit SdlAudio(Warnings& warnings);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void setPaused(bool paused) override;
  bool paused() const override { return paused_; }
  void play(std::string_view clip) override;

  // What the device is doing: "paused", "playing", or "none" without one.
  std::string_view deviceState() const;

 private:
  static void mix(void* self, Uint8* stream, int bytes);

  struct Voice {
    std::size_t at = 0;
    bool active = false;
  };
  SDL_AudioDeviceID device_ = 0;
  std::vector<std::int16_t> click_;
  std::array<Voice, 8> voices_{};  // touched by the device thread under its lock
  bool paused_ = false;
};

}  // namespace game
