#include "frontends/sdl/click_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game {

namespace {

constexpr double kPi = 3.14159265358979;

std::int16_t sample(double v) { return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 26000)); }

// A sine note from `start` to `start + seconds` whose pitch glides from `from`
// to `to` Hz, with a quick attack and an exponential decay of `decay` per second.
void addNote(std::vector<std::int16_t>& out, int sampleRate, double start, double seconds, double from, double to,
             double decay, double gain) {
  const auto first = static_cast<std::size_t>(start * sampleRate);
  const auto count = static_cast<std::size_t>(seconds * sampleRate);
  if (out.size() < first + count) out.resize(first + count);
  double phase = 0;
  for (std::size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / sampleRate;
    phase += 2 * kPi * (from + (to - from) * t / seconds) / sampleRate;
    double attack = std::min(1.0, t * sampleRate / 48);  // no pop at the start
    double v = std::sin(phase) * std::exp(-t * decay) * attack * gain;
    out[first + i] = sample(out[first + i] / 26000.0 + v);
  }
}

}  // namespace

std::vector<std::int16_t> synthesiseClick(int sampleRate) {
  const int length = sampleRate * 45 / 1000;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(length));
  std::uint32_t noise = 0x2545f491u;  // fixed seed: every click sounds the same
  double phase = 0;
  for (int i = 0; i < length; ++i) {
    double t = static_cast<double>(i) / sampleRate;
    double frequency = 1800 - 900 * (t / 0.045);
    phase += 2 * kPi * frequency / sampleRate;
    noise ^= noise << 13;
    noise ^= noise >> 17;
    noise ^= noise << 5;
    double white = static_cast<double>(noise) / 4294967295.0 * 2 - 1;
    double tone = std::sin(phase) * std::exp(-t * 90);
    double burst = white * std::exp(-t * 400);
    double attack = std::min(1.0, t * sampleRate / 24);  // no pop at the start
    double v = (0.55 * tone + 0.3 * burst) * attack;
    samples[static_cast<std::size_t>(i)] = sample(v);
  }
  return samples;
}

std::vector<std::int16_t> synthesisePick(int sampleRate) {
  std::vector<std::int16_t> samples;
  addNote(samples, sampleRate, 0, 0.07, 660, 990, 45, 0.5);
  return samples;
}

std::vector<std::int16_t> synthesiseMatch(int sampleRate) {
  std::vector<std::int16_t> samples;
  addNote(samples, sampleRate, 0, 0.18, 784, 784, 14, 0.45);     // G5
  addNote(samples, sampleRate, 0.09, 0.32, 1175, 1175, 9, 0.4);  // D6
  return samples;
}

}  // namespace game
