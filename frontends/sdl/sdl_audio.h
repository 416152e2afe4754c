#pragma once
// Sound through an SDL audio device: the synthesised clips and the global
// pause, which pauses the device itself so nothing at all is heard. Without
// a device (none here, or SDL cannot open one) the game plays on silently.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "frontends/sdl/sample_queue.h"
#include "platform/audio.h"

namespace game {

class Warnings;

class SdlAudio final : public AudioSystem {
 public:
  // Now: starts SDL's sound and opens the default output device at once.
  // Later: at start(), so a window's first pictures need not wait for it;
  // until then the game is silent (a click is lost, a pause is kept).
  enum class Start { Now, Later };
  // `warnings` hears once why there is no sound, and must outlive this.
  explicit SdlAudio(Warnings& warnings, Start when = Start::Now);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Starts the sound, once; a later call does nothing.
  void start();

  void setPaused(bool paused) override;
  bool paused() const override { return paused_; }
  void play(std::string_view clip) override;

  // What the device is doing: "paused", "playing", or "none" without one.
  // A resting device tells what it will do when it plays again.
  std::string_view deviceState() const;

  // Lets the device go unless a sound is playing (then false), so its
  // thread stops waking; the next click opens it again. Closing waits for
  // the thread to play out its buffers, so call this when a frame's delay
  // cannot show (the window is about to sleep).
  bool rest();

  // Where a video's sound goes: mono samples at sampleRate(), mixed in as
  // they come. Opens a resting device; nullptr without one.
  SampleQueue* videoSound();
  int sampleRate() const { return freq_; }

 private:
  static void mix(void* self, Uint8* stream, int bytes);
  // Opens the output device; false (warned) when there is none.
  bool openDevice();
  // Opens the device again after a rest; false when there is none.
  bool awake();
  bool anyVoice() const;

  struct Voice {
    std::size_t at = 0;
    std::size_t clip = 0;  // index into clips_
    bool active = false;
  };
  // The clips by name, made for the device's rate; the first, the click,
  // also stands for a name the game does not know.
  struct Clip {
    std::string_view name;
    std::vector<std::int16_t> samples;
  };
  Warnings& warnings_;
  bool started_ = false;
  bool available_ = false;  // SDL's audio started and a device opened once
  SDL_AudioDeviceID device_ = 0;
  std::array<Clip, 3> clips_{};
  int freq_ = 0;
  std::array<Voice, 8> voices_{};  // touched by the device thread under its lock
  SampleQueue video_{48000};       // about a second of a video's sound
  bool paused_ = false;
};

}  // namespace game
