#include "frontends/web/web_audio.h"

#include <emscripten.h>

// The page owns the audio context (it may only start after a user gesture).
EM_JS(void, tapsum_audio_play, (const char* clip, int clipLen), {
  if (window.tapsumPage) window.tapsumPage.playClip(UTF8ToString(clip, clipLen));
});

EM_JS(void, tapsum_audio_pause, (int paused), {
  if (window.tapsumPage) window.tapsumPage.pauseAudio(paused !== 0);
});

namespace game {

void WebAudio::setPaused(bool paused) {
  paused_ = paused;
  tapsum_audio_pause(paused ? 1 : 0);
}

void WebAudio::play(std::string_view clip) {
  if (paused_) return;
  tapsum_audio_play(clip.data(), static_cast<int>(clip.size()));
}

}  // namespace game
