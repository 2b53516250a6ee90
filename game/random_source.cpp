// Uniform floats from a 64-bit Mersenne Twister.
#include "game/random_source.h"

#include <chrono>

namespace drel {
namespace {

std::uint64_t FreshSeed() {
  std::random_device device;
  const auto clock = static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
  // Mixed with the clock in case random_device is deterministic on some platform.
  return (static_cast<std::uint64_t>(device()) << 32) ^ device() ^ clock;
}

}  // namespace

RandomSource::RandomSource() : engine_(FreshSeed()) {}

RandomSource::RandomSource(std::uint64_t seed) : engine_(seed) {}

float RandomSource::Next() {
  // 24 random bits fill a float's mantissa exactly; narrowing a double could round up to 1.0.
  constexpr float kScale = 1.0f / 16777216.0f;
  return static_cast<float>(engine_() >> 40) * kScale;
}

}  // namespace drel
