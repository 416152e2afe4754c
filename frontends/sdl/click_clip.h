#pragma once
// The game's clips, made at start rather than read from files: the click, a
// short wooden tap (a falling tone over a burst of noise, both dying away
// fast); the pick, a soft rising blip; the match, two bright notes a fifth
// apart.
#include <cstdint>
#include <vector>

namespace game {

std::vector<std::int16_t> synthesiseClick(int sampleRate);
std::vector<std::int16_t> synthesisePick(int sampleRate);
std::vector<std::int16_t> synthesiseMatch(int sampleRate);

}  // namespace game
