#pragma once

#include <cstdint>

namespace engine {

// A seeded random source (xoshiro256**). The same seed gives the same sequence on
// every machine, which headless replays and tests rely on.
class Random {
  public:
    explicit Random(uint64_t seed = 0x1a2b3c4d5e6f7788ULL) { reseed(seed); }

    void reseed(uint64_t seed);
    uint64_t nextU64();
    // Whole number in [minInclusive, maxExclusive); returns minInclusive for an empty range.
    int range(int minInclusive, int maxExclusive);
    // Real number in [min, max].
    float range(float min, float max);
    double value01();  // [0, 1)

  private:
    uint64_t state_[4];
};

}  // namespace engine
