/*
 * Steps a 64-bit state linearly and scrambles each old state into 32 bits, which range() narrows
 * to its bounds.
 */
#include "session/random_source.h"

#include <random>

namespace game {

// The increment must be odd for the state to run through its full period.
PcgRandom::PcgRandom(std::uint64_t seed, std::uint64_t stream) : inc_((stream << 1u) | 1u) {
  next();
  state_ += seed;
  next();
}

std::uint32_t PcgRandom::next() {
  std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  // The mask turns a left shift of 32, undefined when rot is 0, into 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

std::int32_t PcgRandom::range(std::int32_t low, std::int32_t high) {
  if (high <= low) return low;
  // `high` itself is excluded. A span of 10 gives threshold 6, leaving 4294967290 values, a
  // multiple of 10.
  std::uint32_t span = static_cast<std::uint32_t>(high) - static_cast<std::uint32_t>(low);
  // Reject the few values that would make the low results likelier.
  std::uint32_t threshold = (0u - span) % span;
  std::uint32_t r;
  do {
    r = next();
  } while (r < threshold);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(low) + r % span);
}

std::uint64_t PcgRandom::entropySeed() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) | device();
}

}  // namespace game
