#pragma once
// The game's pseudo-random source: PCG32 with unbiased bounded draws, so a
// given seed gives the same numbers on every compiler and library.
#include <cstdint>

#include "platform/random.h"

namespace game {

class PcgRandom final : public RandomSource {
 public:
  explicit PcgRandom(std::uint64_t seed) : PcgRandom(seed, seed) {}
  // One of PCG's streams: a seed's numbers differ from stream to stream.
  PcgRandom(std::uint64_t seed, std::uint64_t stream);
  std::int32_t range(std::int32_t low, std::int32_t high) override;
  std::uint32_t next();

  // A seed from the system's entropy, for launches without --seed.
  static std::uint64_t entropySeed();

 private:
  std::uint64_t state_ = 0;
  std::uint64_t inc_ = 0;
};

}  // namespace game
