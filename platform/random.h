#pragma once
#include <cstdint>

namespace game {

// The shared pseudo-random source. Game code never seeds it.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A uniformly distributed integer from the half-open range [low, high).
  // Requires low < high.
  virtual std::int32_t range(std::int32_t low, std::int32_t high) = 0;
};

}  // namespace game
