#include "frontends/sdl/click_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game {

std::vector<std::int16_t> synthesiseClick(int sampleRate) {
  const int length = sampleRate * 45 / 1000;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(length));
  std::uint32_t noise = 0x2545f491u;  // fixed seed: every click sounds the same
  double phase = 0;
  for (int i = 0; i < length; ++i) {
    double t = static_cast<double>(i) / sampleRate;
    double frequency = 1800 - 900 * (t / 0.045);
    phase += 2 * 3.14159265358979 * frequency / sampleRate;
    noise ^= noise << 13;
    noise ^= noise >> 17;
    noise ^= noise << 5;
    double white = static_cast<double>(noise) / 4294967295.0 * 2 - 1;
    double tone = std::sin(phase) * std::exp(-t * 90);
    double burst = white * std::exp(-t * 400);
    double attack = std::min(1.0, t * sampleRate / 24);  // no pop at the start
    double v = (0.55 * tone + 0.3 * burst) * attack;
    samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 26000));
  }
  return samples;
}

}  // namespace game
