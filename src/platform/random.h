#pragma once
// The game's one seeded random source. Integer ranges exclude the upper bound, float ranges
// include both ends.
#include <cstdint>

namespace mu {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t seed() const { return seed_; }
  // Uniform integer in [minInclusive, maxExclusive); returns min when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Uniform float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  // Uniform float in [0, 1].
  float Value();
  // Raw 64 random bits.
  uint64_t Next();

 private:
  uint64_t s_[4];
  uint64_t seed_ = 1;
};

}  // namespace mu
