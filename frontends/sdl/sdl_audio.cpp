#include "frontends/sdl/sdl_audio.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "frontends/sdl/click_clip.h"
#include "platform/audio.h"
#include "platform/warnings.h"

namespace game {

SdlAudio::SdlAudio(Warnings& warnings, Start when) : warnings_(warnings) {
  if (when == Start::Now) start();
}

void SdlAudio::start() {
  if (started_) return;
  started_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    warnings_.warn(std::string("no sound: ") + SDL_GetError());
    return;
  }
  available_ = openDevice();
  if (!available_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::openDevice() {
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  // Closing the device waits for its thread to play out about two buffers,
  // and the window's close waits for that: 256 samples (6 ms) keep the close
  // prompt and still feed the click without gaps.
  want.samples = 256;
  want.callback = &SdlAudio::mix;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    warnings_.warn(std::string("no sound: ") + SDL_GetError());
    return false;
  }
  if (clips_[0].samples.empty() || have.freq != freq_) {
    clips_ = {Clip{clips::kClick, synthesiseClick(have.freq)}, Clip{clips::kPick, synthesisePick(have.freq)},
              Clip{clips::kMatch, synthesiseMatch(have.freq)}};
  }
  freq_ = have.freq;
  SDL_PauseAudioDevice(device_, paused_ ? 1 : 0);
  return true;
}

SdlAudio::~SdlAudio() {
  if (device_) SDL_CloseAudioDevice(device_);
  if (available_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::rest() {
  if (!device_) return true;
  SDL_LockAudioDevice(device_);
  // A click started while paused waits, as the paused device holds it, and
  // the device it opens again carries on with it.
  const bool sounding = !paused_ && (anyVoice() || video_.size() > 0);
  SDL_UnlockAudioDevice(device_);
  if (sounding) return false;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  return true;
}

bool SdlAudio::anyVoice() const {
  return std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; });
}

bool SdlAudio::awake() {
  if (device_) return true;
  // A device that cannot be opened again (unplugged while resting) leaves
  // the game silent from then on, warned once.
  if (available_) available_ = openDevice();
  return available_;
}

void SdlAudio::setPaused(bool paused) {
  paused_ = paused;
  if (!paused && !device_ && anyVoice()) awake();  // held clicks play now
  if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudio::play(std::string_view clip) {
  if (!awake()) return;
  std::size_t index = 0;
  for (std::size_t i = 0; i < clips_.size(); ++i) {
    if (clips_[i].name == clip) index = i;
  }
  SDL_LockAudioDevice(device_);
  auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.active; });
  if (free == voices_.end()) free = voices_.begin();  // a burst of taps: restart the oldest slot
  *free = Voice{.at = 0, .clip = index, .active = true};
  SDL_UnlockAudioDevice(device_);
}

SampleQueue* SdlAudio::videoSound() { return awake() ? &video_ : nullptr; }

std::string_view SdlAudio::deviceState() const {
  if (!available_) return "none";
  if (!device_) return paused_ ? "paused" : "playing";
  return SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PAUSED ? "paused" : "playing";
}

void SdlAudio::mix(void* self, Uint8* stream, int bytes) {
  auto& audio = *static_cast<SdlAudio*>(self);
  auto* out = reinterpret_cast<std::int16_t*>(stream);
  const std::size_t count = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
  std::memset(stream, 0, static_cast<std::size_t>(bytes));
  for (Voice& v : audio.voices_) {
    if (!v.active) continue;
    const std::vector<std::int16_t>& clip = audio.clips_[v.clip].samples;
    for (std::size_t i = 0; i < count && v.at < clip.size(); ++i, ++v.at) {
      int sum = out[i] + clip[v.at];
      out[i] = static_cast<std::int16_t>(std::clamp(sum, -32768, 32767));
    }
    if (v.at >= clip.size()) v.active = false;
  }
  audio.video_.mixInto({out, count});
}

}  // namespace game
