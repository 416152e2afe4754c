#pragma once
// The game's click, made at start rather than read from a file: a short
// wooden tap, a falling tone over a burst of noise, both dying away fast.
#include <cstdint>
#include <vector>

namespace game {

std::vector<std::int16_t> synthesiseClick(int sampleRate);

}  // namespace game
