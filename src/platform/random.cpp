/*
 * Expands a 64-bit seed into four words of generator state and turns that stream into bounded ints
 * and floats. Range and Value draw through Next, so an extra draw shifts the results that follow.
 */
#include "platform/random.h"

namespace mu {

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
inline uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
  seed_ = seed;
  uint64_t x = seed;
  // One-to-one mixing of four different counter values leaves at most one word zero; an all-zero
  // state would make Next return zero forever.
  for (auto& s : s_) s = SplitMix(x);
}

// xoshiro256**: fast, small state, good statistics.
uint64_t Random::Next() {
  uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first, since INT_MIN to INT_MAX would overflow int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps the draw uniform for every span.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do { r = Next(); } while (r >= limit);
  return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float Random::Value() {
  // 24 random bits over [0, 2^24], both ends reachable.
  uint64_t r = Next() >> 39;  // 25 bits: 0 .. 2^25-1
  uint32_t v = static_cast<uint32_t>(r % ((1u << 24) + 1));
  return static_cast<float>(v) / static_cast<float>(1u << 24);
}

float Random::Range(float minInclusive, float maxInclusive) {
  float v = minInclusive + (maxInclusive - minInclusive) * Value();
  // Rounding can overshoot the maximum; reversed bounds skip the clamp.
  if (minInclusive <= maxInclusive) {
    if (v > maxInclusive) v = maxInclusive;
  }
  return v;
}

}  // namespace mu
