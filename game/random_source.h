// The platform's uniform random source: single-precision values in [0, 1).
#pragma once

#include <cstdint>
#include <random>

namespace drel {

class RandomSource {
 public:
  // Starts from fresh entropy, so two runs do not replay the same spins.
  RandomSource();
  // A fixed start, for reproducible benchmarks and tests.
  explicit RandomSource(std::uint64_t seed);

  float Next();

 private:
  std::mt19937_64 engine_;
};

}  // namespace drel
